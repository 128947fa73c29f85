# Runs kelvara-demo into a fresh folder and starts kelvara on it with
# --screenshot; fails unless both succeed, every sensor of the demo is in the
# register, no data row is dated after the demo was written, the first
# automatic cycle imported every sensor's readings without an alarm and the
# picture was written.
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
string(TIMESTAMP written "%Y/%m/%d %H:%M")

# No row of the demo's data files is dated after the time it was written
# (a row from the future would stand above every real reading all day).
file(GLOB_RECURSE csvs ${WORK}/data/*.csv)
foreach(csv ${csvs})
  file(STRINGS ${csv} rows REGEX "^[0-9][0-9][0-9][0-9]/[0-9][0-9]/[0-9][0-9] [0-9][0-9]:[0-9][0-9]")
  foreach(row ${rows})
    string(SUBSTRING "${row}" 0 16 when)
    if(when STRGREATER written)
      message(FATAL_ERROR "${csv} holds a row dated ${when}, after ${written} when it was written")
    endif()
  endforeach()
endforeach()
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

# The screenshot waits for the first automatic cycle, which imports the
# loggers' readings of the last minutes for every sensor: the history, the
# sensors' settings and their limits agree, so none of them raises an
# alarm (the demo's alarms come from the feeder's planned rises later).
file(STRINGS ${WORK}/data/log_normal.txt imported REGEX "SN=1000[0-9][0-9]")
list(LENGTH imported n)
if(NOT n EQUAL sensors)
  message(FATAL_ERROR "the first cycle imported the readings of ${n} of the ${sensors} sensors")
endif()
file(STRINGS ${WORK}/data/log_alarm.txt hits REGEX "\t[A-Z][A-Z0-9][0-9][0-9][0-9][0-9]\t")
if(hits)
  message(FATAL_ERROR "the first cycle raised alarms: ${hits}")
endif()
# Nor does any monitored value stand above level 1 or abnormal after it.
file(GLOB settings ${WORK}/data/*/sensor.ini)
foreach(ini ${settings})
  file(STRINGS ${ini} raised REGEX "^(Level=([02-9]|1[0-9])|IsBadStatus=1)")
  if(raised)
    message(FATAL_ERROR "${ini} after the first cycle: ${raised}")
  endif()
endforeach()
