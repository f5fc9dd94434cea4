find_package(TIFF REQUIRED)
target_link_libraries(${RVXJ_BENCH_TARGET} PRIVATE TIFF::TIFF)
