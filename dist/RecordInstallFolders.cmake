# Run by cmake --install before it installs anything: writes, one a line, the folders of this install that are
# the program's own, so that tools/uninstall.sh removes those once they are empty and never a folder that was
# there before (an empty bin or share/applications of the user's stays). A folder is the program's own when
# the program is named in it (its Resources folder), when this install is about to make it, or when an
# earlier install into the same place made it and no uninstall has run since (the list it left says so).
# The variables come from the top-level CMakeLists.txt: QM_INSTALL_FOLDERS, the folders the files go into
# (under the prefix unless absolute); QM_NAMED_FOLDERS, those named for the program; QM_FOLDERS_LIST, the
# list's file, beside the install manifest.
# cmake_install.cmake sets no policies; the include gives this script a policy scope of its own.
cmake_policy(VERSION 3.25)
set(earlier)
if(EXISTS "${QM_FOLDERS_LIST}")
  file(STRINGS "${QM_FOLDERS_LIST}" earlier)
endif()

function(full_path folder out)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  # As the files are written: under DESTDIR when it is set.
  cmake_path(SET folder NORMALIZE "$ENV{DESTDIR}${folder}")
  string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(named)
foreach(folder IN LISTS QM_NAMED_FOLDERS)
  full_path("${folder}" folder)
  list(APPEND named "${folder}")
endforeach()

set(own)
foreach(folder IN LISTS QM_INSTALL_FOLDERS)
  full_path("${folder}" path)
  # The folder itself and every one above it, up to the root: the prefix may not be there yet either.
  while(NOT path STREQUAL "/" AND NOT path STREQUAL "")
    if(NOT IS_DIRECTORY "${path}" OR path IN_LIST earlier OR path IN_LIST named)
      list(APPEND own "${path}")
    endif()
    cmake_path(GET path PARENT_PATH parent)
    if(parent STREQUAL path)
      break()
    endif()
    set(path "${parent}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES own)
list(JOIN own "\n" lines)
file(WRITE "${QM_FOLDERS_LIST}" "${lines}\n")
