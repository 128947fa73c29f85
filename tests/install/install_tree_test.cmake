# Installs the build folder into a fresh prefix and checks the tree: the
# programs in one bin folder, the libraries in the private folder found
# through an $ORIGIN-relative RPATH, the shared files, a valid menu entry and
# the icon, the manual pages and the package's copyright file, changelog and
# lintian overrides; then starts the installed kelvara on a first start (the
# data-folder question) and has it save a picture.
#   -DBUILD=<build folder> -DWORK=<scratch folder> -DBINDIR=... -DLIBDIR=...
#   -DDATADIR=... -DMANDIR=... -DDOCDIR=... -DBIN_TO_LIB=... (the install
#   folders, relative) -DVERSION=<the project's version>
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc} ${out} ${err}")
endif()

function(expect_file path)
  if(NOT EXISTS ${prefix}/${path} OR IS_DIRECTORY ${prefix}/${path})
    message(FATAL_ERROR "missing from the install tree: ${path}")
  endif()
endfunction()

# Every file where a rule puts it, and nothing else.
set(wanted ${BINDIR}/kelvara ${BINDIR}/brisk ${LIBDIR}/libkelvara_core.so ${LIBDIR}/libkelvara_mainwindow_widgets.so
    ${DATADIR}/applications/kelvara.desktop ${DATADIR}/icons/hicolor/scalable/apps/kelvara.svg
    ${MANDIR}/man1/kelvara.1.gz ${MANDIR}/man1/brisk.1.gz ${DOCDIR}/copyright ${DOCDIR}/changelog.gz
    ${DATADIR}/lintian/overrides/kelvara)
if(EXISTS ${BUILD}/app/help/index.html)
  list(APPEND wanted ${DATADIR}/kelvara/help/index.html)
endif()
foreach(f ${wanted})
  expect_file(${f})
endforeach()
if(NOT IS_DIRECTORY ${prefix}/${DATADIR}/kelvara)
  message(FATAL_ERROR "missing from the install tree: the folder ${DATADIR}/kelvara")
endif()
file(GLOB_RECURSE all RELATIVE ${prefix} ${prefix}/*)
foreach(f ${all})
  if(NOT f MATCHES "^(${BINDIR}/(kelvara|brisk)|${LIBDIR}/libkelvara_[a-z_]+\\.so|${DATADIR}/kelvara/help/.+|${DATADIR}/applications/kelvara\\.desktop|${DATADIR}/icons/hicolor/scalable/apps/kelvara\\.svg|${MANDIR}/man1/(kelvara|brisk)\\.1\\.gz|${DOCDIR}/(copyright|changelog\\.gz)|${DATADIR}/lintian/overrides/kelvara)$")
    message(FATAL_ERROR "installed where no rule says: ${f}")
  endif()
endforeach()

# The compressed files hold what they should: a manual page for each
# program of this version, and a changelog whose latest entry is this one.
function(gunzip_first_line file var)
  execute_process(COMMAND gzip -dc ${prefix}/${file} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  string(REGEX MATCH "^[^\n]*" first "${text}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${file} is not a gzip file: ${err}")
  endif()
  set(${var} "${first}" PARENT_SCOPE)
endfunction()
foreach(page kelvara brisk)
  gunzip_first_line(${MANDIR}/man1/${page}.1.gz first)
  string(TOUPPER ${page} upper)
  if(NOT first MATCHES "^\\.TH ${upper} 1 \"[^\"]+\" \"Kelvara ${VERSION}\" ")
    message(FATAL_ERROR "${page}.1.gz is no manual page of section 1 for Kelvara ${VERSION}: \"${first}\"")
  endif()
endforeach()
gunzip_first_line(${DOCDIR}/changelog.gz first)
if(NOT first MATCHES "^kelvara \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's latest entry \"${first}\" is not of version ${VERSION}")
endif()
file(STRINGS ${prefix}/${DOCDIR}/copyright format LIMIT_COUNT 1)
if(NOT format MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$")
  message(FATAL_ERROR "the copyright file is not machine-readable: \"${format}\"")
endif()

# The RPATHs lead from each file's own place, never into the build folder.
function(expect_runpath file wanted)
  execute_process(COMMAND readelf -d ${prefix}/${file} OUTPUT_VARIABLE dyn RESULT_VARIABLE rc)
  string(REGEX MATCH "(RUNPATH|RPATH)[^\n]*\\[([^]\n]*)\\]" m "${dyn}")
  if(NOT rc EQUAL 0 OR NOT CMAKE_MATCH_2 STREQUAL "${wanted}")
    message(FATAL_ERROR "${file}: RPATH \"${CMAKE_MATCH_2}\", wanted \"${wanted}\"")
  endif()
endfunction()
expect_runpath(${BINDIR}/kelvara "$ORIGIN/${BIN_TO_LIB}")
file(GLOB libs RELATIVE ${prefix} ${prefix}/${LIBDIR}/*.so)
foreach(lib ${libs})
  expect_runpath(${lib} "$ORIGIN")
endforeach()

# The menu entry is valid and starts the installed program.
execute_process(COMMAND desktop-file-validate ${prefix}/${DATADIR}/applications/kelvara.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${rc} ${out} ${err}")
endif()
file(STRINGS ${prefix}/${DATADIR}/applications/kelvara.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=kelvara")
  message(FATAL_ERROR "the menu entry's ${exec} is not the installed kelvara")
endif()

# The installed program starts by itself on a new user's first start.
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/runtime)
file(CHMOD ${WORK}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/.config)
set(ENV{XDG_CACHE_HOME} ${WORK}/home/.cache)
set(ENV{XDG_RUNTIME_DIR} ${WORK}/runtime)
unset(ENV{LD_LIBRARY_PATH})
execute_process(COMMAND ${prefix}/${BINDIR}/kelvara --screenshot=${WORK}/first-start.png
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/first-start.png)
  message(FATAL_ERROR "the installed kelvara did not show its first start: ${rc} ${err}")
endif()
