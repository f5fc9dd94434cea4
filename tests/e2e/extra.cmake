# The end-to-end tests compile the example codec (C) into their executable.
target_sources(${RVXJ_TEST_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/examples/jpeg_codec.c)
# The command-line tests run the example's jpeg_tool (built with the examples).
if(RVXJ_EXAMPLES AND NOT RVXJ_FUZZ)
  target_compile_definitions(${RVXJ_TEST_TARGET} PRIVATE RVXJ_JPEG_TOOL="$<TARGET_FILE:jpeg_tool>")
  add_dependencies(${RVXJ_TEST_TARGET} jpeg_tool)
endif()
