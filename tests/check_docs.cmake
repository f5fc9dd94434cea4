# Runs Doxygen on the public header with every warning an error: a function,
# record field, enumerator or macro without its comment, or a parameter left
# out of a comment, fails the test with Doxygen's list.
# -DDOXYGEN=<program> -DDOXYFILE=<configured Doxyfile> -DWORK=<scratch dir>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/Doxyfile.check
  "@INCLUDE = ${DOXYFILE}\n"
  "OUTPUT_DIRECTORY = ${WORK}\n"
  "GENERATE_HTML = NO\n"
  "GENERATE_XML = YES\n"
  "WARN_LOGFILE = ${WORK}/warnings.log\n"
  "WARN_AS_ERROR = FAIL_ON_WARNINGS\n")
execute_process(COMMAND ${DOXYGEN} ${WORK}/Doxyfile.check
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
set(_log "")
if(EXISTS ${WORK}/warnings.log)
  file(READ ${WORK}/warnings.log _log)
endif()
if(NOT _rc EQUAL 0 OR NOT _log STREQUAL "")
  message(FATAL_ERROR "doxygen exited with ${_rc}:\n${_log}${_err}")
endif()
