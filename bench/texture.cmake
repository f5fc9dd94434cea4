# libsquish runs beside the DXT encoders and decoders.
find_library(RVXJ_SQUISH_LIB squish REQUIRED)
target_link_libraries(${RVXJ_BENCH_TARGET} PRIVATE ${RVXJ_SQUISH_LIB})
