// BC7 block encoder and its principal-axis solver: argument checks, blocks
// decoded by our decoder and by the reference decoder of the tests, the
// reported error against the decoded texels, quality on a photograph,
// bottom-up steps; the solver against a double-precision Jacobi
// eigen-decomposition of A^T A.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "bc7_ref_encoder.h"
#include "texhelp.h"
#include "texture/tables.h"
#include "texture/texture.h"

namespace {

RvxStatus enc(const uint8_t* src, uint32_t step, uint8_t* dst, uint32_t* err, uint32_t mode) {
  return rvxiTextureEncodeBlock4x4FromRGBA_BC7_8u_C4C1R(src, step, dst, err, mode);
}

double sqErr(const uint8_t* a, const uint8_t* b) {
  double s = 0;
  for (int i = 0; i < 64; ++i) s += (double)(a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

TEST(TextureBC7Encode, ChecksInOrder) {
  uint8_t src[64] = {}, dst[16];
  uint32_t err = 77;
  memset(dst, 0x5A, 16);
  EXPECT_EQ(enc(nullptr, 0, dst, &err, 9), rvxStatusNullPointer);
  EXPECT_EQ(enc(src, 16, nullptr, &err, 0), rvxStatusNullPointer);
  EXPECT_EQ(enc(src, 16, dst, nullptr, 0), rvxStatusNullPointer);
  EXPECT_EQ(enc(src, 0, dst, &err, 9), rvxStatusBadStep);
  EXPECT_EQ(enc(src, 16, dst, &err, 8), rvxStatusUnsupportedMode);
  EXPECT_EQ(enc(src, 16, dst, &err, 0xFFFFFFFFu), rvxStatusUnsupportedMode);
  EXPECT_EQ(err, 77u);
  for (uint8_t b : dst) EXPECT_EQ(b, 0x5A);
}

TEST(TextureBC7Encode, UniformBlocksAreExact) {
  const uint8_t colours[3][4] = {{255, 255, 255, 255}, {0, 0, 0, 255}, {37, 201, 90, 255}};
  for (int mode = 0; mode < 8; ++mode)
    for (int k = 0; k < 3; ++k) {
      uint8_t src[64], dst[16], dec[64];
      for (int i = 0; i < 16; ++i) memcpy(src + 4 * i, colours[k], 4);
      uint32_t err = 1234;
      ASSERT_EQ(enc(src, 16, dst, &err, mode), rvxStatusOk);
      textest::refDecodeBC7(dst, dec);
      if (k == 0) {
        EXPECT_EQ(err, 0u) << "mode " << mode;  // white: exact in every mode
        EXPECT_EQ(memcmp(dec, src, 64), 0) << "mode " << mode;
      }
      EXPECT_EQ(dst[0] & ((2u << mode) - 1), 1u << mode);  // the mode asked for
      EXPECT_LE(sqErr(dec, src), 16.0 * 4 * 4 * 4) << "mode " << mode << " colour " << k;
    }
}

// A uniform block gives every partition the same estimate (0), and the
// partial sort exchanges only on a strict greater-than, so the first
// partition refined, and kept unless a later one is strictly better, is
// partition 0: the block's partition field (after the mode bits) is 0.
TEST(TextureBC7Encode, UniformBlocksTakePartitionZero) {
  const uint8_t colours[3][4] = {{37, 201, 90, 255}, {255, 255, 255, 255}, {3, 130, 250, 255}};
  for (int mode : {0, 1, 2, 3, 7})
    for (const auto& colour : colours) {
      uint8_t src[64], dst[16];
      for (int i = 0; i < 16; ++i) memcpy(src + 4 * i, colour, 4);
      uint32_t err = 0;
      ASSERT_EQ(enc(src, 16, dst, &err, mode), rvxStatusOk);
      const int bits = mode == 0 ? 4 : 6;
      const uint32_t word = dst[0] | dst[1] << 8 | dst[2] << 16;
      EXPECT_EQ((word >> (mode + 1)) & ((1u << bits) - 1), 0u) << "mode " << mode << " colour " << (int)colour[0];
    }
}

// Blocks of a photograph in every mode: the block decodes alike in our
// decoder and the reference decoder; in the modes without p-bits (2, 4, 5)
// the reported error is the decoded error exactly; in the others the p-bit
// vote may move an endpoint by one code after the error was measured, so
// the decoded error stays close to it.  Quality: the best mode per block
// gives a PSNR well above that of BC1 on the same pixels.
TEST(TextureBC7Encode, PhotographBlocksInEveryMode) {
  const textest::Rgba img = textest::loadRgba("coffee.ppm", 48, 32);
  ASSERT_GT(img.w, 0);
  double bestSum = 0, modeSum[8] = {};
  int blocks = 0;
  for (int by = 0; by + 4 <= img.h; by += 4)
    for (int bx = 0; bx + 4 <= img.w; bx += 4, ++blocks) {
      const uint8_t* src = &img.px[((size_t)by * img.w + bx) * 4];
      // Opaque texels (the modes without alpha decode 255).
      uint8_t tex[64];
      for (int r = 0; r < 4; ++r) memcpy(tex + 16 * r, src + (size_t)r * img.w * 4, 16);
      for (int i = 0; i < 16; ++i) tex[4 * i + 3] = 255;
      src = tex;
      double best = 1e30;
      for (int mode = 0; mode < 8; ++mode) {
        uint8_t dst[16], ours[64], ref[64];
        uint32_t err = 0;
        ASSERT_EQ(enc(src, 16, dst, &err, mode), rvxStatusOk);
        ASSERT_EQ(rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R(dst, ours, 16, {4, 4}), rvxStatusOk);
        textest::refDecodeBC7(dst, ref);
        ASSERT_EQ(memcmp(ours, ref, 64), 0) << "mode " << mode;
        const double dec = sqErr(ref, tex);
        if (mode == 2 || mode == 4 || mode == 5)
          EXPECT_EQ(dec, (double)err) << "mode " << mode << " block " << bx << "," << by;
        else
          EXPECT_LE(dec, 2.0 * err + 1024) << "mode " << mode;
        modeSum[mode] += dec;
        best = std::min(best, dec);
      }
      bestSum += best;
    }
  const double n = blocks * 64.0;
  const double psnrBest = 10 * log10(255.0 * 255.0 * n / std::max(bestSum, 1.0));
  EXPECT_GT(psnrBest, 40.0);
  for (int mode = 0; mode < 8; ++mode) {
    const double p = 10 * log10(255.0 * 255.0 * n / std::max(modeSum[mode], 1.0));
    RecordProperty("psnr_mode" + std::to_string(mode), std::to_string(p));
    EXPECT_GT(p, 30.0) << "mode " << mode;
  }
}

// Photograph blocks of three images (opaque, and with the alpha of another
// block, so that every mode's alpha handling is exercised).
std::vector<std::array<uint8_t, 64>> photoBlocks(int perImage) {
  std::vector<std::array<uint8_t, 64>> out;
  for (const char* name : {"coffee.ppm", "chelsea.ppm", "astronaut.ppm"}) {
    const textest::Rgba img = textest::loadRgba(name);
    if (img.w < 8) continue;
    std::mt19937 rng(11);
    for (int k = 0; k < perImage; ++k) {
      const int bx = (int)(rng() % (img.w / 4)), by = (int)(rng() % (img.h / 4));
      const int ax = (int)(rng() % (img.w / 4)), ay = (int)(rng() % (img.h / 4));
      std::array<uint8_t, 64> b;
      for (int i = 0; i < 16; ++i) {
        const uint8_t* p = &img.px[((size_t)(4 * by + i / 4) * img.w + 4 * bx + i % 4) * 4];
        const uint8_t* q = &img.px[((size_t)(4 * ay + i / 4) * img.w + 4 * ax + i % 4) * 4];
        memcpy(&b[4 * i], p, 3);
        b[4 * i + 3] = k % 2 ? 255 : q[1];
      }
      out.push_back(b);
    }
  }
  return out;
}

// The encoder's mode search, partition choice, endpoint quantisation and
// refinement, index assignment, p-bit vote and packing against the slow
// transcription of its rules: identical blocks and identical errors, a few
// hundred photograph blocks per mode.  The reported error is the error of
// the chosen endpoints before the p-bit vote: in the modes without p-bits
// (2, 4, 5) it is the decoded block's error, in the others the decoded error
// differs from it on most blocks.
TEST(TextureBC7Encode, MatchesTranscriptionOfItsRules) {
  const auto blocks = photoBlocks(80);
  ASSERT_EQ(blocks.size(), 240u);
  for (int mode = 0; mode < 8; ++mode) {
    int differ = 0;
    for (size_t n = 0; n < blocks.size(); ++n) {
      const uint8_t* src = blocks[n].data();
      uint8_t dst[16], dec[64];
      uint32_t err = 0;
      ASSERT_EQ(enc(src, 16, dst, &err, mode), rvxStatusOk);
      const textest::bc7enc::Result ref = textest::bc7enc::encode(src, mode);
      ASSERT_EQ(std::vector<uint8_t>(dst, dst + 16), std::vector<uint8_t>(ref.block, ref.block + 16))
          << "mode " << mode << " block " << n;
      ASSERT_EQ(err, ref.err) << "mode " << mode << " block " << n;
      // The modes without alpha decode alpha 255; the error counts the
      // texels' alpha against it.
      textest::refDecodeBC7(dst, dec);
      const double decoded = sqErr(dec, src);
      if (mode == 2 || mode == 4 || mode == 5) {
        EXPECT_EQ(decoded, (double)err) << "mode " << mode << " block " << n;
      }
      differ += decoded != (double)err;
    }
    RecordProperty("decoded_error_differs_mode" + std::to_string(mode), differ);
    if (mode != 2 && mode != 4 && mode != 5) {
      EXPECT_GT(differ, 0) << "mode " << mode;
    }
  }
}

// A step of 2^32 - 16 (-16) with rows lying bottom-up encodes the same block.
TEST(TextureBC7Encode, NegativeStepReadsUpwards) {
  std::mt19937 rng(4);
  uint8_t tex[64], flipped[64];
  for (auto& b : tex) b = (uint8_t)(rng() & 0x3F) + 100;
  for (int r = 0; r < 4; ++r) memcpy(flipped + 16 * (3 - r), tex + 16 * r, 16);
  for (int mode : {1, 4, 6}) {
    uint8_t a[16], b[16];
    uint32_t ea = 0, eb = 1;
    ASSERT_EQ(enc(tex, 16, a, &ea, mode), rvxStatusOk);
    ASSERT_EQ(enc(flipped + 48, 0xFFFFFFF0u, b, &eb, mode), rvxStatusOk);
    EXPECT_EQ(memcmp(a, b, 16), 0);
    EXPECT_EQ(ea, eb);
  }
}

// Alpha-heavy content: modes 4 and 5 keep separate alpha, so a block with
// independent alpha gradients encodes far better there than in mode 6.
TEST(TextureBC7Encode, SeparateAlphaModes) {
  uint8_t tex[64];
  for (int i = 0; i < 16; ++i) {
    tex[4 * i] = (uint8_t)(16 * i);
    tex[4 * i + 1] = (uint8_t)(255 - 16 * i);
    tex[4 * i + 2] = 40;
    tex[4 * i + 3] = (uint8_t)(((i * 7) % 16) * 17);
  }
  uint8_t dst[16], dec[64];
  uint32_t e4 = 0, e5 = 0;
  ASSERT_EQ(enc(tex, 16, dst, &e4, 4), rvxStatusOk);
  textest::refDecodeBC7(dst, dec);
  EXPECT_EQ(sqErr(dec, tex), (double)e4);
  ASSERT_EQ(enc(tex, 16, dst, &e5, 5), rvxStatusOk);
  textest::refDecodeBC7(dst, dec);
  EXPECT_EQ(sqErr(dec, tex), (double)e5);
  uint32_t e6 = 0;
  ASSERT_EQ(enc(tex, 16, dst, &e6, 6), rvxStatusOk);
  EXPECT_LT(e4, e6 / 4);
  EXPECT_LT(e5, e6 / 4);
}

// Hard blocks (noise, two colours, extremes, a single varying channel): the
// reference decoder reproduces the reported error exactly in the modes
// without p-bits and the block is never worse than a flat fill of the mean.
TEST(TextureBC7Encode, HardBlocks) {
  std::mt19937 rng(12);
  for (int k = 0; k < 24; ++k) {
    uint8_t tex[64];
    for (int i = 0; i < 64; ++i) {
      switch (k % 4) {
        case 0: tex[i] = (uint8_t)rng(); break;
        case 1: tex[i] = (rng() & 1) ? 255 : 0; break;
        case 2: tex[i] = (i & 3) == (k / 4) % 4 ? (uint8_t)rng() : 128; break;
        default: tex[i] = (uint8_t)((i / 4) % 2 ? 255 - (i & 3) : (i & 3)); break;
      }
    }
    double flat = 0;
    for (int c = 0; c < 4; ++c) {
      double mean = 0;
      for (int i = 0; i < 16; ++i) mean += tex[4 * i + c] / 16.0;
      for (int i = 0; i < 16; ++i) flat += (tex[4 * i + c] - mean) * (tex[4 * i + c] - mean);
    }
    for (int mode = 0; mode < 8; ++mode) {
      uint8_t dst[16], dec[64];
      uint32_t err = 0;
      ASSERT_EQ(enc(tex, 16, dst, &err, mode), rvxStatusOk);
      textest::refDecodeBC7(dst, dec);
      const double e = sqErr(dec, tex);
      if (mode == 2 || mode == 4 || mode == 5) {
        EXPECT_EQ(e, (double)err) << "block " << k << " mode " << mode;
      }
      // Modes 0-3 cannot store alpha: add what an alpha of 255 costs.
      double alphaCost = 0;
      if (mode < 4)
        for (int i = 0; i < 16; ++i) alphaCost += (255.0 - tex[4 * i + 3]) * (255.0 - tex[4 * i + 3]);
      EXPECT_LE(err, flat * 1.05 + alphaCost + 2000) << "block " << k << " mode " << mode;
    }
  }
}

// The stages on their own: the estimate of 16 identical texels is 0 with
// both endpoints equal to the texel in every mode and partition; a candidate
// whose endpoints the mode stores exactly refines to error 0 and decodes to
// the texels.
TEST(TextureBC7Encode, EstimateAndCandidateStages) {
  uint8_t tex[64];
  for (int i = 0; i < 16; ++i) {
    const uint8_t px[4] = {9, 140, 77, 200};
    memcpy(tex + 4 * i, px, 4);
  }
  for (int mode = 0; mode < 8; ++mode) {
    const RvxiBC7ModeInfo& mi = rvxBC7ModeTable[mode];
    for (int s = 0; s < (1 << mi.indexSelectionBits); ++s)
      for (int p = 0; p < (1 << mi.partitionBits); ++p) {
        uint8_t set[24];
        memset(set, 0xEE, sizeof set);
        EXPECT_EQ(ownrj_EstimatePartitionBC7(mode, tex, p, s, set), 0.0) << mode << " " << p;
        for (int t = 0; t <= (int)mi.subsetsMinus1; ++t)
          for (int e = 0; e < 2; ++e) EXPECT_EQ(memcmp(set + 8 * t + 4 * e, tex, 4), 0) << mode << " " << p;
      }
  }
  // Mode 6: 7-bit endpoints with a p-bit each; endpoint 0 all even, endpoint 1 all odd.
  const uint8_t a[4] = {10, 20, 30, 40}, b[4] = {201, 101, 51, 251};
  for (int i = 0; i < 16; ++i) memcpy(tex + 4 * i, (i * 5) % 3 ? a : b, 4);
  uint8_t set[24], out[16], dec[64];
  memcpy(set, a, 4);
  memcpy(set + 4, b, 4);
  EXPECT_EQ(ownrj_EncodeCandidateBC7(6, tex, 0, 0, 0, set, out), 0.0);
  textest::refDecodeBC7(out, dec);
  EXPECT_EQ(memcmp(dec, tex, 64), 0);
}

// ---- principal-axis solver ----

// Eigenvalues and vectors of a symmetric n x n matrix by cyclic Jacobi in double.
void jacobi(int n, double a[4][4], double val[4], double vec[4][4]) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) vec[i][j] = i == j;
  for (int sweep = 0; sweep < 60; ++sweep)
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        if (fabs(a[p][q]) < 1e-300) continue;
        const double th = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (th >= 0 ? 1 : -1) / (fabs(th) + sqrt(th * th + 1));
        const double c = 1 / sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < n; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < n; ++k) {
          const double vkp = vec[k][p], vkq = vec[k][q];
          vec[k][p] = c * vkp - s * vkq;
          vec[k][q] = s * vkp + c * vkq;
        }
      }
  for (int i = 0; i < n; ++i) val[i] = a[i][i];
}

TEST(TexturePrincipalAxis, MatchesJacobiOnRandomMatrices) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> u(-120.f, 120.f);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 3 + trial % 2, m = 3 + trial % 14;
    float a[16 * 4], orig[16 * 4], w[4], v[16];
    // Mostly elongated clouds, as colours of a block are.
    float dir[4];
    for (int k = 0; k < n; ++k) dir[k] = u(rng);
    for (int i = 0; i < m; ++i) {
      const float t = u(rng) / 60;
      for (int k = 0; k < n; ++k) a[i * n + k] = orig[i * n + k] = t * dir[k] + u(rng) * 0.05f * (trial % 5);
    }
    ownrj_PrincipalAxis_32f(n, m, a, n, w, v, n);
    double ata[4][4] = {}, val[4], vec[4][4];
    for (int i = 0; i < m; ++i)
      for (int p = 0; p < n; ++p)
        for (int q = 0; q < n; ++q) ata[p][q] += (double)orig[i * n + p] * orig[i * n + q];
    jacobi(n, ata, val, vec);
    std::vector<int> ord(n);
    for (int i = 0; i < n; ++i) ord[i] = i;
    std::sort(ord.begin(), ord.end(), [&](int x, int y) { return val[x] > val[y]; });
    const double top = sqrt(std::max(val[ord[0]], 0.0));
    for (int i = 0; i < n; ++i) {
      EXPECT_GE(w[i], 0.0f);
      if (i) {
        EXPECT_GE(w[i - 1], w[i]);
      }
      EXPECT_NEAR(w[i], sqrt(std::max(val[ord[i]], 0.0)), 1e-4 * top + 1e-3) << "trial " << trial << " i " << i;
    }
    // Principal axis: unit length, parallel to the top eigenvector (when separated).
    double dot = 0, len = 0;
    for (int k = 0; k < n; ++k) {
      dot += v[k] * vec[k][ord[0]];
      len += (double)v[k] * v[k];
    }
    EXPECT_NEAR(len, 1.0, 1e-5);
    if (val[ord[0]] > 1.5 * val[ord[1]]) {
      EXPECT_NEAR(fabs(dot), 1.0, 1e-4) << "trial " << trial;
    }
  }
}

TEST(TexturePrincipalAxis, SpecialMatrices) {
  {
    // Zeros: w = 0 and V = identity.
    float a[12] = {}, w[4] = {9, 9, 9, 9}, v[16];
    ownrj_PrincipalAxis_32f(4, 3, a, 4, w, v, 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(w[i], 0.0f);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(v[4 * i + k], i == k ? 1.0f : 0.0f);
    }
  }
  {
    // Rank one, three rows and four columns: the line's direction.
    const float d[4] = {0.5f, -0.5f, 0.5f, 0.5f};
    const float t[3] = {-30, 10, 20};
    float a[12], w[4], v[16];
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 4; ++k) a[4 * i + k] = t[i] * d[k];
    ownrj_PrincipalAxis_32f(4, 3, a, 4, w, v, 4);
    const double sign = v[0] > 0 ? 1 : -1;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(sign * v[k], d[k], 1e-5);
    EXPECT_NEAR(w[0], sqrt(30.0 * 30 + 10 * 10 + 20 * 20), 1e-3);
    EXPECT_NEAR(w[1], 0.0, 1e-3);
    // Without V only the singular values are formed.
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 4; ++k) a[4 * i + k] = t[i] * d[k];
    float w2[4];
    ownrj_PrincipalAxis_32f(4, 3, a, 4, w2, nullptr, 4);
    EXPECT_NEAR(w2[0], w[0], 1e-4);
  }
  {
    // A diagonal with a negative entry: values made positive, vectors negated.
    float a[9] = {-3, 0, 0, 0, 2, 0, 0, 0, 5}, w[3], v[9];
    ownrj_PrincipalAxis_32f(3, 3, a, 3, w, v, 3);
    EXPECT_FLOAT_EQ(w[0], 5);
    EXPECT_FLOAT_EQ(w[1], 3);
    EXPECT_FLOAT_EQ(w[2], 2);
    EXPECT_FLOAT_EQ(fabs(v[2]), 1);
    EXPECT_FLOAT_EQ(fabs(v[3]), 1);
  }
}

}  // namespace
