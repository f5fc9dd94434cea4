# The worker-thread count in processes of their own: OMP_NUM_THREADS (read
# once per process), rvxcoreSetNumThreads and the threads actually started.
# `taskset -c 0,1` gives each process two processors, the default count.
add_executable(test_thread_probe ${CMAKE_CURRENT_LIST_DIR}/threads/thread_probe.c)
target_link_libraries(test_thread_probe PRIVATE rvxj rvxcore)
find_program(RVXJ_TASKSET taskset)
set(_probe_cases
  "DefaultIsTheProcessors|unset|expect 2 threads 2"
  "OneStartsNoWorker|1|expect 1 threads 1"
  "EnvironmentCount|3|expect 3 threads 3"
  "FirstElementOfAList|4,2|expect 4"
  "BlanksAroundTheNumber| 5 |expect 5"
  "ZeroIsIgnored|0|expect 2"
  "NegativeIsIgnored|-3|expect 2"
  "TextIsIgnored|four|expect 2"
  "TrailingTextIsIgnored|3x|expect 2"
  "EmptyIsIgnored||expect 2"
  "OverflowIsIgnored|99999999999|expect 2"
  "SetCountWinsOverEnvironment|4|set 3 expect 3 threads 3"
  "SetOneStartsNoWorker|6|set 1 expect 1 threads 1"
  "SetZeroOrBelowRestoresTheDefault|4|set 7 expect 7 set 0 expect 4 set 9 set -2 expect 4"
  "SetWithoutEnvironment|unset|set 5 expect 5 set 0 expect 2")
if(RVXJ_TASKSET)
  foreach(_case ${_probe_cases})
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _env)
    list(GET _parts 2 _steps)
    separate_arguments(_steps UNIX_COMMAND "${_steps}")
    add_test(NAME ThreadCount.${_name} COMMAND ${RVXJ_TASKSET} -c 0,1 $<TARGET_FILE:test_thread_probe> ${_steps})
    if(_env STREQUAL "unset")
      set_tests_properties(ThreadCount.${_name} PROPERTIES ENVIRONMENT_MODIFICATION "OMP_NUM_THREADS=unset:")
    else()
      set_tests_properties(ThreadCount.${_name} PROPERTIES ENVIRONMENT_MODIFICATION "OMP_NUM_THREADS=set:${_env}")
    endif()
  endforeach()
endif()

# ThreadSanitizer build: a deliberate race must be reported (the stage can
# fail); the library itself must give no report (every other test).
if(RVXJ_SANITIZE_THREAD)
  add_executable(test_deliberate_race ${CMAKE_CURRENT_LIST_DIR}/threads/deliberate_race.c)
  target_link_libraries(test_deliberate_race PRIVATE OpenMP::OpenMP_C)
  add_test(NAME TSan.DeliberateRaceIsReported COMMAND test_deliberate_race)
  set_tests_properties(TSan.DeliberateRaceIsReported PROPERTIES
    PASS_REGULAR_EXPRESSION "WARNING: ThreadSanitizer: data race")
endif()
