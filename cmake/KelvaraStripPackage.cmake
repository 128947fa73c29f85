# Run by CPack on the package's staging folder before it makes the package
# (CPACK_PRE_BUILD_SCRIPTS): strips each program and library as Debian's
# packages are stripped, the symbols and the .comment and .note sections
# (the compiler's name and version, nothing the program uses); the shared
# libraries keep the symbols other files link against.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(f ${files})
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(how --remove-section=.comment --remove-section=.note)
  if(f MATCHES "\\.so(\\.[0-9]+)*$")
    list(APPEND how --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_KELVARA_STRIP}" ${how} "${f}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "strip ${f}: ${err}")
  endif()
endforeach()
