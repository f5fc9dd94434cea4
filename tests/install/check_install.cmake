# Installs the build tree BUILD into a fresh prefix under WORK, then builds
# and runs the two outside consumers against it: a CMake project with
# find_package(rvxj CONFIG REQUIRED), and a plain C99 program compiled with
# `cc -std=c99 -pedantic $(pkg-config --cflags --libs rvxj)`.
# With SUBPROJECT=ON it instead builds a project that adds the source tree
# SOURCE with add_subdirectory and runs its program.
cmake_minimum_required(VERSION 3.21)
set(here ${CMAKE_CURRENT_LIST_DIR})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}\n${err}")
  endif()
  message(STATUS "${out}")
endfunction()

if(SUBPROJECT)
  run(${CMAKE_COMMAND} -S ${here}/subproject -B ${WORK}/build -G Ninja -DCMAKE_BUILD_TYPE=Release
      -DRVXJ_SOURCE=${SOURCE} -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX})
  # Nothing but the library and the program: no test, benchmark or example.
  foreach(t test_core bench_dct jpeg_tool rvxj_static)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target help OUTPUT_VARIABLE targets)
    if(targets MATCHES "(^|\n)${t}:")
      message(FATAL_ERROR "the subproject build has ${t}")
    endif()
  endforeach()
  run(${CMAKE_COMMAND} --build ${WORK}/build -j 4)
  run(${WORK}/build/app)
  return()
endif()

set(prefix ${WORK}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

# The CMake package.
run(${CMAKE_COMMAND} -S ${here}/consumer -B ${WORK}/consumer -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_C_COMPILER=${CC})
run(${CMAKE_COMMAND} --build ${WORK}/consumer)
run(${WORK}/consumer/consumer)

# The pkg-config file, with nothing but the installed prefix to go on.
file(GLOB_RECURSE pc ${prefix}/*/rvxj.pc)
get_filename_component(pcdir "${pc}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
set(ENV{PKG_CONFIG_LIBDIR} ${pcdir})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs rvxj RESULT_VARIABLE rc OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find rvxj in ${pcdir}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CC} -std=c99 -pedantic ${here}/consumer/consumer.c ${flags} -o ${WORK}/pc_consumer)
get_filename_component(libdir "${pcdir}" DIRECTORY)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK}/pc_consumer)
# The installed tool finds its libraries by itself.
run(${prefix}/bin/jpeg_tool demo ${DATA}/images/coffee.ppm)
