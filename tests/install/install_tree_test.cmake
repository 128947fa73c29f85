# Installs the build folder into a fresh prefix and checks the tree: the
# programs in one bin folder, the libraries in the private folder found
# through an $ORIGIN-relative RPATH, the shared files, a valid menu entry and
# the icon; then starts the installed kelvara on a first start (the
# data-folder question) and has it save a picture.
#   -DBUILD=<build folder> -DWORK=<scratch folder> -DBINDIR=... -DLIBDIR=...
#   -DDATADIR=... -DBIN_TO_LIB=... (the install folders, relative)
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
    ${DATADIR}/applications/kelvara.desktop ${DATADIR}/icons/hicolor/scalable/apps/kelvara.svg)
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
  if(NOT f MATCHES "^(${BINDIR}/(kelvara|brisk)|${LIBDIR}/libkelvara_[a-z_]+\\.so|${DATADIR}/kelvara/help/.+|${DATADIR}/applications/kelvara\\.desktop|${DATADIR}/icons/hicolor/scalable/apps/kelvara\\.svg)$")
    message(FATAL_ERROR "installed where no rule says: ${f}")
  endif()
endforeach()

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
