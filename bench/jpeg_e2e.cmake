# The benchmark compiles the example codec (C) into its executable.
include(${CMAKE_SOURCE_DIR}/examples/jpeg_codec.cmake)
if(JPEG_CODEC_READY)
  target_sources(${RVXJ_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/examples/jpeg_codec.c)
  target_compile_definitions(${RVXJ_BENCH_TARGET} PRIVATE RVXJ_JPEG_CODEC=1)
endif()
