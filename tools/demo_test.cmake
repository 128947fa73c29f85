# Runs kelvara-demo into a fresh folder and starts kelvara on it with
# --screenshot; fails unless both succeed, every sensor of the demo is in the
# register and the picture was written.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/config ${WORK}/runtime ${WORK}/cache)
file(CHMOD ${WORK}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_RUNTIME_DIR} ${WORK}/runtime)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)

execute_process(COMMAND ${DEMO} ${WORK}/data ${WORK}/sysback RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kelvara-demo failed: ${rc} ${out}")
endif()
string(REGEX MATCH "([0-9]+) sensors" m "${out}")
set(sensors ${CMAKE_MATCH_1})
if(sensors LESS 4)
  message(FATAL_ERROR "the demo holds only ${sensors} sensors: ${out}")
endif()
file(STRINGS ${WORK}/data/sensor_list.ini count REGEX "^ListCount=")
if(NOT count STREQUAL "ListCount=${sensors}")
  message(FATAL_ERROR "sensor_list.ini says ${count}, the demo made ${sensors}")
endif()

# The settings the demo wrote are valid ones: the web settings' minutes
# start at their default, which the web settings dialog takes as it is.
file(STRINGS ${WORK}/data/kelvara.ini delay REGEX "^DelayNoticeTime=")
if(NOT delay STREQUAL "DelayNoticeTime=1470")
  message(FATAL_ERROR "kelvara.ini says ${delay}, not the default DelayNoticeTime=1470")
endif()

execute_process(COMMAND ${KELVARA} --screenshot=${WORK}/shot.png RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "kelvara did not show the demo: ${rc} ${err}")
endif()
file(STRINGS ${WORK}/data/log_debug.txt ends REGEX "AppEnd")
if(NOT ends)
  message(FATAL_ERROR "kelvara did not unload normally")
endif()
