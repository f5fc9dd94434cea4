# The benchmark compiles the example codec (C) into its executable.
target_sources(${RVXJ_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/examples/jpeg_codec.c)
