# The direction of use between the libraries, checked on every source file: a file may include the headers of its
# own layer and of the layers it stands on, never of one above it. And SQL is written only in the store and the
# SQL wrapper: no other file holds a statement in a string. Run by ctest as the test "layers":
#   cmake -DSOURCE_DIR=<repo>/src -P tools/check_layers.cmake
# Each layer: its library, its folders under src/, and the folders it may include besides its own.
cmake_minimum_required(VERSION 3.25)
set(platform_dirs "platform/sql platform/system")
set(layers
    "qm_platform|platform/sql platform/system|${platform_dirs}"
    "qm_store|store|${platform_dirs}"
    "qm_print|platform/print platform/text|${platform_dirs}"
    "qm_widgets|platform/ui platform/mac controls resources menubar|${platform_dirs} platform/print platform/text"
    "qm_prefs|prefs|${platform_dirs}"
    "qm_views|ui print|${platform_dirs} platform/print platform/text platform/ui platform/mac controls resources menubar prefs store"
    "qm_shell|app|${platform_dirs} platform/print platform/text platform/ui platform/mac controls resources menubar prefs store ui print")

set(faults)
foreach(layer IN LISTS layers)
  string(REPLACE "|" ";" parts "${layer}")
  list(GET parts 0 library)
  list(GET parts 1 own)
  list(GET parts 2 below)
  separate_arguments(own)
  separate_arguments(below)
  set(allowed ${own} ${below})
  foreach(dir IN LISTS own)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
    foreach(file IN LISTS files)
      file(STRINGS ${file} includes REGEX "^#include \"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        # Headers of the file's own folder without a path are its own.
        if(NOT header MATCHES "/")
          continue()
        endif()
        set(ok FALSE)
        foreach(a IN LISTS allowed)
          string(LENGTH "${a}/" n)
          string(SUBSTRING "${header}" 0 ${n} head)
          if(head STREQUAL "${a}/")
            set(ok TRUE)
          endif()
        endforeach()
        if(NOT ok)
          file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
          list(APPEND faults "src/${rel} (${library}) includes ${header}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# A statement in a string literal: the start of each kind of statement the program runs, in either case.
set(statement_starts "SELECT [^\"]*FROM " "select [^\"]*from " "INSERT INTO " "insert into " "UPDATE [a-z_]+ SET "
                     "update [a-z_]+ set " "DELETE FROM " "delete from " "PRAGMA [a-z_]" "pragma [a-z_]"
                     "CREATE TABLE " "create table " "CREATE INDEX " "create index ")
file(GLOB_RECURSE all_sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(file IN LISTS all_sources)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
  if(rel MATCHES "^(store|platform/sql)/")
    continue()
  endif()
  foreach(start IN LISTS statement_starts)
    file(STRINGS ${file} statements REGEX "\"[^\"]*${start}")
    foreach(line IN LISTS statements)
      string(STRIP "${line}" line)
      string(REPLACE ";" "" line "${line}") # a list separator to CMake
      list(APPEND faults "src/${rel} writes SQL: ${line}")
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Against the layers or the place of SQL:\n  ${text}")
endif()
message(STATUS "Every include follows the direction of the layers, and SQL lives only in the store.")
