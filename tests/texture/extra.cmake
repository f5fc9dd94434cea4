# libsquish decodes our DXT blocks and encodes blocks for our decoders.
find_library(RVXJ_SQUISH_LIB squish REQUIRED)
target_link_libraries(${RVXJ_TEST_TARGET} PRIVATE ${RVXJ_SQUISH_LIB})
