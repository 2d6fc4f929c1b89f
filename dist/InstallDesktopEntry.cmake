# Run by cmake --install: writes the desktop entry with the program's path under this install's prefix (which
# --prefix may change after configuring) and installs it. The variables come from the top-level CMakeLists.txt.
set(bindir "${QM_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(QM_EXEC "${bindir}/quillmarch")
# A path with a space or another reserved character is quoted, as the Exec key requires: inside the quotes a
# backslash, quote, backtick or dollar is escaped with a backslash, and each backslash is doubled once more by
# the desktop entry's own string escapes.
if(QM_EXEC MATCHES "[^-A-Za-z0-9_/.+,:=@]")
  string(REGEX REPLACE "([\"`$])" "\\\\\\1" QM_EXEC "${QM_EXEC}")
  string(REPLACE "\\" "\\\\" QM_EXEC "${QM_EXEC}")
  set(QM_EXEC "\"${QM_EXEC}\"")
endif()
configure_file("${QM_ENTRY_SOURCE}" "${QM_ENTRY_BUILT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${QM_APPLICATIONS_DIR}" TYPE FILE FILES "${QM_ENTRY_BUILT}")
