# The direction of use between the libraries and between the folders inside a library, checked on every source
# file: a file may include the headers of its own layer and of the layers it stands on, never of one above it.
# And SQL is written only in the store and the SQL wrapper: no other file holds a statement in a string. Run by
# ctest as the test "layers":
#   cmake -DSOURCE_DIR=<repo>/src -P tools/check_layers.cmake
# Each layer: its name, its folders under src/, and the folders it may include besides its own.
cmake_minimum_required(VERSION 3.25)
set(platform_dirs "platform/sql platform/system")
set(below_widgets "${platform_dirs} platform/print platform/text")
set(below_views "${below_widgets} platform/ui platform/mac controls resources menubar prefs store")
# Inside the views every include points down: the shared view values; the dialogs; the lists; the print
# commands and the booklet; the board (which calls the lists); the geometry (which moves the lists and the
# board); the main window, which owns them all.
set(layers
    "qm_platform|platform/sql platform/system|${platform_dirs}"
    "qm_store|store|${platform_dirs}"
    "qm_print (text)|platform/text|${platform_dirs}"
    "qm_print|platform/print|${platform_dirs} platform/text"
    "qm_widgets|platform/ui platform/mac controls resources menubar|${below_widgets}"
    "qm_prefs|prefs|${platform_dirs}"
    "qm_views (shared)|ui/shared|${below_views}"
    "qm_views (dialogs)|ui/categories ui/prefs|${below_views} ui/shared"
    "qm_views (lists)|ui/lists|${below_views} ui/shared ui/categories"
    "qm_views (printing)|print|${below_views} ui/shared"
    "qm_views (board)|ui/grid|${below_views} ui/shared ui/lists"
    "qm_views (geometry)|ui/geometry|${below_views} ui/shared ui/lists"
    "qm_views (window)|ui/main|${below_views} ui/shared ui/categories ui/prefs ui/lists print ui/grid ui/geometry"
    "qm_shell|app|${below_views} ui/shared ui/categories ui/prefs ui/lists print ui/grid ui/geometry ui/main")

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
