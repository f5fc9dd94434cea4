# libtiff is the peer for the PackBits tests.
find_package(TIFF REQUIRED)
target_link_libraries(${RVXJ_TEST_TARGET} PRIVATE TIFF::TIFF)
