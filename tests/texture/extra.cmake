# libsquish decodes our DXT blocks and encodes blocks for our decoders.
find_library(RVXJ_SQUISH_LIB squish REQUIRED)
target_link_libraries(${RVXJ_TEST_TARGET} PRIVATE ${RVXJ_SQUISH_LIB})
# Mesa (llvmpipe through a surfaceless EGL context) decodes BC6H and BC7.
find_library(RVXJ_EGL_LIB EGL)
find_library(RVXJ_OPENGL_LIB OpenGL)
find_path(RVXJ_EGL_INCLUDE EGL/egl.h)
find_path(RVXJ_GL_INCLUDE GL/gl.h)
if(RVXJ_EGL_LIB AND RVXJ_OPENGL_LIB AND RVXJ_EGL_INCLUDE AND RVXJ_GL_INCLUDE)
  target_link_libraries(${RVXJ_TEST_TARGET} PRIVATE ${RVXJ_EGL_LIB} ${RVXJ_OPENGL_LIB})
  target_compile_definitions(${RVXJ_TEST_TARGET} PRIVATE RVXJ_HAVE_EGL=1)
endif()
