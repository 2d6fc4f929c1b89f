# The layers check itself, run on small source trees of one file each: an include that points down passes, one
# that points up (or sideways into a layer not stood on) fails and names the file. Run by ctest as the test
# "layers_check":
#   cmake -DCHECK=<repo>/tools/check_layers.cmake -DWORK_DIR=<a scratch folder> -P tools/check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

# Each case: the file, the header it includes, and whether the check must refuse it.
set(cases
    "ui/main/Probe.cpp|ui/lists/GoalLists.h|pass"
    "ui/geometry/Probe.cpp|ui/grid/BoardView.h|fail"
    "ui/grid/Probe.cpp|ui/lists/GoalLists.h|pass"
    "ui/lists/Probe.cpp|ui/main/winMain.h|fail"
    "ui/lists/Probe.cpp|ui/grid/BoardView.h|fail"
    "ui/shared/Probe.h|ui/lists/ListFills.h|fail"
    "ui/categories/Probe.cpp|ui/shared/ListRows.h|pass"
    "ui/prefs/Probe.cpp|ui/main/winMain.h|fail"
    "print/Probe.cpp|ui/main/winMain.h|fail"
    "print/Probe.cpp|ui/shared/ViewInputs.h|pass"
    "platform/text/Probe.cpp|platform/print/DrawContext.h|fail"
    "platform/print/Probe.cpp|platform/text/TextLayout.h|pass"
    "store/Probe.cpp|ui/shared/ViewInputs.h|fail")

set(failures)
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  list(GET parts 2 expected)
  math(EXPR n "${n} + 1")
  set(tree "${WORK_DIR}/case${n}/src")
  file(REMOVE_RECURSE "${WORK_DIR}/case${n}")
  file(WRITE "${tree}/${file}" "#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "pass" AND NOT result EQUAL 0)
    list(APPEND failures "src/${file} including ${header} was refused:\n${err}")
  elseif(expected STREQUAL "fail")
    if(result EQUAL 0)
      list(APPEND failures "src/${file} including ${header} passed")
    elseif(NOT err MATCHES "src/${file} \\(.+\\) includes ${header}")
      list(APPEND failures "src/${file} including ${header} failed without naming it:\n${err}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The layers check is wrong:\n  ${text}")
endif()
message(STATUS "The layers check passes every downward include and refuses every upward one.")
