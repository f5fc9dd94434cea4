// Fuzz target for the texture decoders: every block pattern must decode
// without reading or writing outside the buffers.  Byte 0 picks the decoder,
// bytes 1 and 2 the region (1..24 x 1..24), byte 3 the sign and padding of
// the row step; the rest supplies the blocks.  The source is an exact-size
// heap copy of ceil(w/4) x ceil(h/4) blocks and the destination exactly the
// rows the region needs.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "rvxj.h"

namespace {

RvxStatus bc6s(const uint8_t* s, uint8_t* d, int st, RvxiRoiSize r) {
  return rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R(s, reinterpret_cast<int16_t*>(d), st, r);
}
RvxStatus bc6u(const uint8_t* s, uint8_t* d, int st, RvxiRoiSize r) {
  return rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R(s, reinterpret_cast<uint16_t*>(d), st, r);
}

struct Target {
  RvxStatus (*fn)(const uint8_t*, uint8_t*, int, RvxiRoiSize);
  int blockBytes, pixelBytes;
};
const Target kTargets[] = {
    {rvxiTextureDecodeBlockToRGBA_DXT1_8u_C1C4R, 8, 4}, {rvxiTextureDecodeBlockToRGBA_DXT3_8u_C1C4R, 16, 4},
    {rvxiTextureDecodeBlockToRGBA_DXT5_8u_C1C4R, 16, 4}, {rvxiTextureDecodeBlockToRG_BC5_8u_C1C2R, 16, 2},
    {rvxiTextureDecodeBlock_BC4_8u_C1R, 8, 1},           {rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R, 16, 4},
    {bc6s, 16, 6},                                       {bc6u, 16, 6},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const Target& t = kTargets[data[0] % (sizeof(kTargets) / sizeof(kTargets[0]))];
  const int w = 1 + data[1] % 24, h = 1 + data[2] % 24;
  const bool neg = data[3] & 1;
  const int pad = (data[3] >> 1) & 7;
  data += 4;
  size -= 4;
  const size_t need = (size_t)((w + 3) / 4) * ((h + 3) / 4) * t.blockBytes;
  if (size < need) return 0;
  std::vector<uint8_t> src(data, data + need);
  const int stride = w * t.pixelBytes + pad;
  std::vector<uint8_t> dst((size_t)stride * (h - 1) + (size_t)w * t.pixelBytes);
  uint8_t* origin = neg ? dst.data() + (size_t)stride * (h - 1) : dst.data();
  if (t.fn(src.data(), origin, neg ? -stride : stride, {w, h}) != rvxStatusOk) __builtin_trap();
  return 0;
}
