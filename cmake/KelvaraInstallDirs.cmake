# Where `cmake --install` puts the program (GNUInstallDirs, relative to the
# prefix): kelvara and brisk in one bin folder, the project's shared
# libraries in a private folder of the library folder, help and data files
# under share/kelvara/ (the copyright file and the changelog under
# share/doc/kelvara/). The programs find their libraries and shared files
# from their own place: the libraries through an $ORIGIN-relative RPATH, the
# shared files through KELVARA_BIN_TO_DATA.
include(GNUInstallDirs)
set(KELVARA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/kelvara)
set(KELVARA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kelvara)
set(KELVARA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kelvara)
file(RELATIVE_PATH KELVARA_BIN_TO_LIB ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${KELVARA_INSTALL_LIBDIR})
file(RELATIVE_PATH KELVARA_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${KELVARA_INSTALL_DATADIR})
