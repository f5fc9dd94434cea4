// Mesa's BPTC decoders (llvmpipe, through a surfaceless EGL context) as an
// independent oracle: random BC7 and BC6H blocks, and our BC7 encoder's
// blocks of a photograph, decode to the same texels as ours.  Skipped when
// no EGL device is available and in the sanitizer build (the driver's own
// allocations would be reported as leaks).
#include <gtest/gtest.h>

#include <random>

#include "texhelp.h"

#if defined(RVXJ_HAVE_EGL) && !defined(__SANITIZE_ADDRESS__)
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#define RVXJ_MESA_ORACLE 1
#endif

namespace {

#ifdef RVXJ_MESA_ORACLE
constexpr GLenum kBC7 = 0x8E8C;        // GL_COMPRESSED_RGBA_BPTC_UNORM
constexpr GLenum kBC6Signed = 0x8E8E;  // GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT
constexpr GLenum kBC6Unsigned = 0x8E8F;
constexpr GLenum kHalfFloat = 0x140B;

// One GL context for the test program.
bool glReady() {
  static const bool ok = [] {
    auto getDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (!getDisplay) return false;
    EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major, minor;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor) || !eglBindAPI(EGL_OPENGL_API)) return false;
    EGLContext c = eglCreateContext(d, nullptr, EGL_NO_CONTEXT, nullptr);
    if (c == EGL_NO_CONTEXT || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c)) return false;
    GLuint tex;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return glGetError() == GL_NO_ERROR;
  }();
  return ok;
}

// Mesa's decoding of w x h texels of blocks in `format`.
template <class T>
std::vector<T> mesaDecode(GLenum format, const std::vector<uint8_t>& blocks, int w, int h, GLenum layout,
                          GLenum type, int channels) {
  glCompressedTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, (GLsizei)blocks.size(), blocks.data());
  std::vector<T> out((size_t)w * h * channels);
  glGetTexImage(GL_TEXTURE_2D, 0, layout, type, out.data());
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  return out;
}
#endif

TEST(TextureMesa, RandomBC7AndBC6HBlocks) {
#ifndef RVXJ_MESA_ORACLE
  GTEST_SKIP() << "no Mesa oracle in this build";
#else
  if (!glReady()) GTEST_SKIP() << "no EGL device";
  constexpr int W = 128, H = 128;
  std::vector<uint8_t> blocks((W / 4) * (H / 4) * 16);
  std::mt19937 rng(21);
  for (auto& b : blocks) b = (uint8_t)rng();
  // Every BC7 mode equally often (and some reserved first bytes).
  for (size_t k = 0; k < blocks.size() / 16; ++k) {
    const int mode = (int)(k % 9);
    uint8_t& b0 = blocks[16 * k];
    b0 = mode == 8 ? 0 : (uint8_t)((b0 << (mode + 1)) | (1u << mode));
  }
  const auto m7 = mesaDecode<uint8_t>(kBC7, blocks, W, H, GL_RGBA, GL_UNSIGNED_BYTE, 4);
  std::vector<uint8_t> o7((size_t)W * H * 4);
  ASSERT_EQ(rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R(blocks.data(), o7.data(), W * 4, {W, H}), rvxStatusOk);
  for (size_t i = 0; i < o7.size(); ++i) ASSERT_EQ(o7[i], m7[i]) << "BC7 byte " << i;

  for (auto& b : blocks) b = (uint8_t)rng();
  for (int sgn = 0; sgn < 2; ++sgn) {
    const auto m6 = mesaDecode<uint16_t>(sgn ? kBC6Signed : kBC6Unsigned, blocks, W, H, GL_RGB, kHalfFloat, 3);
    std::vector<uint16_t> o6((size_t)W * H * 3);
    ASSERT_EQ(sgn ? rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R(blocks.data(), reinterpret_cast<int16_t*>(o6.data()),
                                                              W * 6, {W, H})
                  : rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R(blocks.data(), o6.data(), W * 6, {W, H}),
              rvxStatusOk);
    for (size_t i = 0; i < o6.size(); ++i) ASSERT_EQ(o6[i], m6[i]) << "BC6H signed " << sgn << " value " << i;
  }
#endif
}

// Our BC7 encoder's blocks, every mode, decode in Mesa as in our decoder.
TEST(TextureMesa, EncodedBC7Blocks) {
#ifndef RVXJ_MESA_ORACLE
  GTEST_SKIP() << "no Mesa oracle in this build";
#else
  if (!glReady()) GTEST_SKIP() << "no EGL device";
  const textest::Rgba img = textest::loadRgba("chelsea.ppm", 32, 32);
  ASSERT_EQ(img.w, 32);
  std::vector<uint8_t> blocks(8 * 8 * 16);
  for (int k = 0; k < 64; ++k) {
    const int bx = k % 8, by = k / 8;
    uint32_t err;
    ASSERT_EQ(rvxiTextureEncodeBlock4x4FromRGBA_BC7_8u_C4C1R(&img.px[((size_t)4 * by * 32 + 4 * bx) * 4], 32 * 4,
                                                              &blocks[16 * k], &err, (uint32_t)(k % 8)),
              rvxStatusOk);
  }
  const auto m = mesaDecode<uint8_t>(kBC7, blocks, 32, 32, GL_RGBA, GL_UNSIGNED_BYTE, 4);
  std::vector<uint8_t> o(32 * 32 * 4);
  ASSERT_EQ(rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R(blocks.data(), o.data(), 32 * 4, {32, 32}), rvxStatusOk);
  EXPECT_EQ(o, m);
#endif
}

}  // namespace
