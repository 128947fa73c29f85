# The install rules (the folders are set in KelvaraInstallDirs.cmake):
#   cmake --install build --prefix /usr
# installs kelvara and brisk, the project's libraries, the help pages, the
# menu entry and the icon, the manual pages kelvara(1) and brisk(1), and in
# share/doc/kelvara/ the copyright file and the changelog. Nothing of the tests, the benchmarks or the demo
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

# The manual pages, kept in packaging/ as roff source, and the changelog are
# installed compressed as Debian has them (gzip -n: no name or time stamp in
# the file, so that the same source gives the same package).
set(kelvara_gz_dir ${CMAKE_BINARY_DIR}/packaging)
set(kelvara_gz_files "")
foreach(src kelvara.1 brisk.1 changelog)
  add_custom_command(OUTPUT ${kelvara_gz_dir}/${src}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/${src} ${kelvara_gz_dir}/${src}
    COMMAND gzip -9nf ${kelvara_gz_dir}/${src}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${src} VERBATIM)
  list(APPEND kelvara_gz_files ${kelvara_gz_dir}/${src}.gz)
endforeach()
add_custom_target(kelvara_doc_files ALL DEPENDS ${kelvara_gz_files})
install(FILES ${kelvara_gz_dir}/kelvara.1.gz ${kelvara_gz_dir}/brisk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${kelvara_gz_dir}/changelog.gz
        DESTINATION ${KELVARA_INSTALL_DOCDIR})
# Lintian's overrides, each with its reason.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kelvara)
