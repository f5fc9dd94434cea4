# Sets JPEG_CODEC_READY when the public header declares everything that the
# example codec (jpeg_codec.c) calls: the integer DCTs, baseline and
# progressive Huffman coding with statistics and code lengths, the plane
# colour conversions and sampling, and the MCU conversions.  The examples,
# the end-to-end tests and the benchmark build the codec only then.
file(READ ${CMAKE_SOURCE_DIR}/include/rvxj.h _jpeg_codec_header)
set(JPEG_CODEC_READY TRUE)
foreach(_name
    rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R rvxiDCTQuantInv8x8_JPEG_16s_C1
    rvxiEncodeHuffman8x8_JPEG_16s1u_C1 rvxiDecodeHuffman8x8_JPEG_1u16s_C1
    rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1 rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1
    rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1 rvxiEncodeHuffmanRawTableInit_JPEG_8u
    rvxiRGBToYCbCr_JPEG_8u_C3P3R rvxiYCbCrToRGB_JPEG_8u_P3C3R
    rvxiSampleDownRowH2V2_Box_JPEG_8u_C1 rvxiSampleUpH2V2_JPEG_8u_C1R
    rvxiRGBToYCbCr411LS_MCU_8u16s_C3P3R rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R)
  string(FIND "${_jpeg_codec_header}" "${_name}(" _at)
  if(_at EQUAL -1)
    set(JPEG_CODEC_READY FALSE)
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/include/rvxj.h)
