# cmake --install into a fresh prefix, then the Help commands run from that tree: a copy of test_help in its
# bin folder finds the manual and the pages where the installed program looks for them. Run by ctest as
# the test "install":
#   cmake -DBUILD_DIR=<build> -DTEST_HELP=<test_help> -P tools/check_install.cmake
cmake_minimum_required(VERSION 3.25)
set(prefix ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} OUTPUT_QUIET
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
foreach(file "bin/quillmarch" "share/quillmarch/Quillmarch User Manual.pdf" "share/quillmarch/Getting Started.html"
             "share/quillmarch/Report a Problem.html" "share/quillmarch/QM_print_logo.png")
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(COPY ${TEST_HELP} DESTINATION ${prefix}/bin)
get_filename_component(test_name ${TEST_HELP} NAME)
execute_process(COMMAND ${CMAKE_COMMAND} -E env QM_INSTALLED_PREFIX=${prefix} QT_QPA_PLATFORM=offscreen
                        ${prefix}/bin/${test_name} --gtest_filter=*InstalledTree* RESULT_VARIABLE ran
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
# A skip would pass as well: the case must have run.
if(NOT ran EQUAL 0 OR output MATCHES "SKIPPED" OR NOT output MATCHES "\\[  PASSED  \\] 1 test")
  message(FATAL_ERROR "the Help commands did not find the installed files (${ran})")
endif()
file(REMOVE_RECURSE ${prefix})
