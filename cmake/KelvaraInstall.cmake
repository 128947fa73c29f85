# The install rules (the folders are set in KelvaraInstallDirs.cmake):
#   cmake --install build --prefix /usr
# installs kelvara and brisk, the project's libraries, the help pages, the
# menu entry and the icon. Nothing of the tests, the benchmarks or the demo
# tools is installed.
get_property(kelvara_libs GLOBAL PROPERTY KELVARA_LIBS)

# The libraries find one another beside themselves, the programs find them in
# the private folder; in the build folder both keep their build RPATH.
set_target_properties(${kelvara_libs} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(kelvara PROPERTIES INSTALL_RPATH "$ORIGIN/${KELVARA_BIN_TO_LIB}")
install(TARGETS ${kelvara_libs} LIBRARY DESTINATION ${KELVARA_INSTALL_LIBDIR})
install(TARGETS kelvara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Brisk lies in the program folder, where Kelvara's launcher starts it.
if(TARGET brisk)
  install(TARGETS brisk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The folder of the shared files, which tells the program that it runs
# installed, and in it the help pages as the build copies them beside the
# program (a build without help pages installs none).
install(DIRECTORY DESTINATION ${KELVARA_INSTALL_DATADIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/app/help/ DESTINATION ${KELVARA_INSTALL_DATADIR}/help OPTIONAL)

# The menu entry and the icon of the hicolor theme.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelvara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kelvara.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
