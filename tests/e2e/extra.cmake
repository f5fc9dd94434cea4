# The end-to-end tests compile the example codec (C) into their executable.
include(${CMAKE_SOURCE_DIR}/examples/jpeg_codec.cmake)
if(JPEG_CODEC_READY)
  target_sources(${RVXJ_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/examples/jpeg_codec.c)
  target_compile_definitions(${RVXJ_TEST_TARGET} PRIVATE RVXJ_JPEG_CODEC=1)
endif()
