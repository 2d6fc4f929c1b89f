# cmake --install into a fresh prefix, then what a desktop and a software centre read of it: the desktop entry
# (desktop-file-validate), the AppStream metadata (appstreamcli validate --no-net) and the icons at their sizes;
# and the Help commands run from that tree: a copy of test_help in its bin folder finds the manual and the
# pages where the installed program looks for them; tools/uninstall.sh then removes it all, and only the
# folders that are the program's own. A second install into a prefix with a space checks the entry's quoted
# Exec. Run by ctest as the test "install":
#   cmake -DBUILD_DIR=<build> -DTEST_HELP=<test_help> -DDESKTOP_ID=<id> -DVERSION=<version>
#         -P tools/check_install.cmake
cmake_minimum_required(VERSION 3.25)

foreach(tool desktop-file-validate appstreamcli)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is missing: ./test installs it (desktop-file-utils, appstream)")
  endif()
endforeach()

# Into a fresh prefix; with KEEP, over what is there.
function(install_into prefix)
  if(NOT "KEEP" IN_LIST ARGN)
    file(REMOVE_RECURSE "${prefix}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix "${prefix}" OUTPUT_QUIET
                  RESULT_VARIABLE installed)
  if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install --prefix \"${prefix}\" failed (${installed})")
  endif()
endfunction()

# Hints, warnings and infos fail the check as errors do: they are what a desktop or a software centre would
# stumble on. desktop-file-validate says nothing of a good entry; appstreamcli only that it was successful
# (with a count of its pedantic remarks, which it shows only when asked).
function(validate what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(STRIP "${out}" out)
  string(REGEX REPLACE "^[^A-Za-z]*Validation was successful[^\n]*$" "" rest "${out}")
  if(NOT status EQUAL 0 OR NOT rest STREQUAL "")
    message(FATAL_ERROR "${what} is not valid (${status}):\n${out}")
  endif()
endfunction()

function(expect_line file line)
  file(STRINGS "${file}" lines)
  if(NOT line IN_LIST lines)
    message(FATAL_ERROR "${file} has no line \"${line}\":\n${lines}")
  endif()
endfunction()

set(prefix ${BUILD_DIR}/install-check)
install_into("${prefix}")
set(entry "share/applications/${DESKTOP_ID}.desktop")
set(metainfo "share/metainfo/${DESKTOP_ID}.metainfo.xml")
set(sizes 16 24 32 48 64 128 256 512)
set(icons "share/icons/hicolor/scalable/apps/${DESKTOP_ID}.svg")
foreach(size IN LISTS sizes)
  list(APPEND icons "share/icons/hicolor/${size}x${size}/apps/${DESKTOP_ID}.png")
endforeach()
foreach(file "bin/quillmarch" "share/quillmarch/Quillmarch User Manual.pdf" "share/quillmarch/Getting Started.html"
             "share/quillmarch/Report a Problem.html" "share/quillmarch/QM_print_logo.png" ${entry} ${metainfo}
             ${icons})
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Each picture is as large as the folder it is in says (the width and height in the PNG header), and the
# scalable one is an SVG document.
foreach(size IN LISTS sizes)
  set(png "${prefix}/share/icons/hicolor/${size}x${size}/apps/${DESKTOP_ID}.png")
  file(READ "${png}" header HEX LIMIT 24)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT header MATCHES "^89504e47" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${png}: a ${width} x ${height} picture in the ${size} x ${size} folder")
  endif()
endforeach()
file(READ "${prefix}/share/icons/hicolor/scalable/apps/${DESKTOP_ID}.svg" svg)
if(NOT svg MATCHES "<svg [^>]*viewBox=")
  message(FATAL_ERROR "the scalable icon is not an SVG picture")
endif()

# The entry starts the installed program by its path, shows the installed icon, and is valid.
expect_line("${prefix}/${entry}" "Exec=${prefix}/bin/quillmarch")
expect_line("${prefix}/${entry}" "Icon=${DESKTOP_ID}")
validate("the desktop entry" ${found_desktop-file-validate} "${prefix}/${entry}")
# The metadata names the entry and this version, and is valid without the network.
file(READ "${prefix}/${metainfo}" xml)
if(NOT xml MATCHES "<launchable type=\"desktop-id\">${DESKTOP_ID}.desktop</launchable>"
   OR NOT xml MATCHES "<release version=\"${VERSION}\" date=\"[0-9]+-[0-9]+-[0-9]+\"")
  message(FATAL_ERROR "the metadata does not name the entry ${DESKTOP_ID}.desktop or the release ${VERSION}")
endif()
validate("the AppStream metadata" ${found_appstreamcli} validate --no-net "${prefix}/${metainfo}")

# The installed program finds its manual and pages.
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
file(REMOVE ${prefix}/bin/${test_name})

# The uninstall script the README names removes every installed file, says how many, and removes the
# folders that are the program's own and end empty, and nothing else: a file of another program in a shared
# folder stays with its folders, and so does a folder that was there before the install, even empty.
# `expected` lists what must be left under the prefix; an empty list with GONE: the prefix itself is gone.
function(uninstall_leaves prefix expected)
  file(GLOB_RECURSE ours RELATIVE "${prefix}" "${prefix}/*")
  list(FILTER ours EXCLUDE REGEX "other\\.desktop$")
  list(LENGTH ours count)
  file(STRINGS "${BUILD_DIR}/install_manifest.txt" listed)
  list(LENGTH listed manifest_count)
  if(NOT count EQUAL manifest_count)
    message(FATAL_ERROR "${count} files installed under ${prefix}, ${manifest_count} in the manifest")
  endif()
  execute_process(COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/uninstall.sh ${BUILD_DIR}
                  RESULT_VARIABLE removed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT removed EQUAL 0 OR NOT said MATCHES "removed ${count} files listed in ")
    message(FATAL_ERROR "tools/uninstall.sh (${removed}) for ${count} files said: ${said}")
  endif()
  if("GONE" IN_LIST ARGN)
    if(EXISTS "${prefix}")
      file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${prefix}" "${prefix}/*")
      message(FATAL_ERROR "tools/uninstall.sh left the prefix ${prefix} that the install made: ${left}")
    endif()
    return()
  endif()
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${prefix}" "${prefix}/*")
  if(NOT IS_DIRECTORY "${prefix}" OR NOT left STREQUAL "${expected}")
    message(FATAL_ERROR "tools/uninstall.sh under ${prefix} left \"${left}\", not \"${expected}\"")
  endif()
endfunction()

# Installed twice (an update): the folders the first install made are still the program's own.
install_into("${prefix}" KEEP)
file(WRITE "${prefix}/share/applications/other.desktop" "")
uninstall_leaves("${prefix}" "share;share/applications;share/applications/other.desktop")
# Folders that were there, empty, before the install, the prefix among them.
file(REMOVE_RECURSE "${prefix}")
file(MAKE_DIRECTORY "${prefix}/bin" "${prefix}/share/applications")
install_into("${prefix}" KEEP)
uninstall_leaves("${prefix}" "bin;share;share/applications")
file(REMOVE_RECURSE ${prefix})

# A prefix with a space: the Exec value is quoted, and still valid. The install made the prefix: nothing of
# it is left.
set(spaced "${BUILD_DIR}/install check")
install_into("${spaced}")
expect_line("${spaced}/${entry}" "Exec=\"${spaced}/bin/quillmarch\"")
validate("the desktop entry under \"${spaced}\"" ${found_desktop-file-validate} "${spaced}/${entry}")
uninstall_leaves("${spaced}" "" GONE)
file(REMOVE_RECURSE "${spaced}")
