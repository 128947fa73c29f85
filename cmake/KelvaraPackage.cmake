# The Debian package, made by scripts/package from a Release build with the
# prefix /usr: kelvara_<version>_amd64.deb with what the install rules
# install. dpkg-shlibdeps finds the libraries the programs need (the
# project's own ones are in the package's private folder); the Japanese fonts
# and Qt's own Japanese texts are loaded at run time, so they are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# example.org is a reserved documentation domain, standing in until the
# project has an address of its own.
set(CPACK_PACKAGE_CONTACT "Kelvara developers <kelvara@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "monitoring of slopes, boreholes, rivers and weirs")
# The summary above is the description's first line. CPack writes each line
# of the text below as it stands (with a leading blank), so the text is
# wrapped here as Debian wraps descriptions.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
Kelvara keeps a register of sensors of twelve types, imports logger
readings, stores each series as CSV and shows it in lists, an editable
grid and printable graphs. It checks alarm limits on every new value and
notifies by mail, a signal tower or a started program; it writes exports,
web-viewer files and backups.
Its interface is in Japanese.
]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# (relative to the package's staging root, where dpkg-shlibdeps runs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS .${CMAKE_INSTALL_PREFIX}/${KELVARA_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# Help pages open in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# Stripped in the staging folder as Debian strips (the install rules leave
# the files as built).
set(CPACK_KELVARA_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/KelvaraStripPackage.cmake)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
