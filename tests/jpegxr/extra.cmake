# libjpegxr (Debian libjxr-dev) is the peer of the photo core transform.
find_library(RVXJ_JPEGXR_LIB jpegxr REQUIRED)
target_link_libraries(${RVXJ_TEST_TARGET} PRIVATE ${RVXJ_JPEGXR_LIB})
