# The end-to-end tests compile the example codec (C) into their executable.
target_sources(${RVXJ_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/examples/jpeg_codec.c)
