// Fuzz target for the MCU inverse conversions: decoded blocks hold whatever
// the entropy-coded data made of them.  Byte 0 picks the function, byte 1 the
// row step (1..96, overlapping rows included); the rest fills the blocks.
// Every plane and the destination are exact-size heap buffers, so a read or
// write beyond what the MCU needs is seen.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "rvxj.h"

namespace {

using Fn8 = RvxStatus (*)(const int16_t* const*, uint8_t*, int);
using Fn16 = RvxStatus (*)(const int16_t* const*, uint16_t*, int);

struct Target {
  Fn8 f8;
  Fn16 f16;
  int lumaBlocks, planes, rowBytes, rows;
};

const Target kTargets[] = {
    {rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R, nullptr, 1, 3, 24, 8},
    {rvxiYCbCr444ToBGRLS_MCU_16s8u_P3C3R, nullptr, 1, 3, 24, 8},
    {rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R, nullptr, 2, 3, 48, 8},
    {rvxiYCbCr422ToBGRLS_MCU_16s8u_P3C3R, nullptr, 2, 3, 48, 8},
    {rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R, nullptr, 4, 3, 48, 16},
    {rvxiYCbCr411ToBGRLS_MCU_16s8u_P3C3R, nullptr, 4, 3, 48, 16},
    {nullptr, rvxiYCbCr444ToBGR555LS_MCU_16s16u_P3C3R, 1, 3, 16, 8},
    {nullptr, rvxiYCbCr444ToBGR565LS_MCU_16s16u_P3C3R, 1, 3, 16, 8},
    {nullptr, rvxiYCbCr422ToBGR555LS_MCU_16s16u_P3C3R, 2, 3, 32, 8},
    {nullptr, rvxiYCbCr422ToBGR565LS_MCU_16s16u_P3C3R, 2, 3, 32, 8},
    {nullptr, rvxiYCbCr411ToBGR555LS_MCU_16s16u_P3C3R, 4, 3, 32, 16},
    {nullptr, rvxiYCbCr411ToBGR565LS_MCU_16s16u_P3C3R, 4, 3, 32, 16},
    {rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R, nullptr, 1, 4, 32, 8},
    {rvxiYCCK422ToCMYKLS_MCU_16s8u_P4C4R, nullptr, 2, 4, 64, 8},
    {rvxiYCCK411ToCMYKLS_MCU_16s8u_P4C4R, nullptr, 4, 4, 64, 16},
    {rvxiSampleUp444LS_MCU_16s8u_P3C3R, nullptr, 1, 3, 24, 8},
    {rvxiSampleUp422LS_MCU_16s8u_P3C3R, nullptr, 2, 3, 48, 8},
    {rvxiSampleUp411LS_MCU_16s8u_P3C3R, nullptr, 4, 3, 48, 16},
    {rvxiJoin422LS_MCU_16s8u_P3C2R, nullptr, 2, 3, 32, 8},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const Target& t = kTargets[data[0] % (sizeof(kTargets) / sizeof(kTargets[0]))];
  const int step = 1 + data[1] % 96;
  data += 2;
  size -= 2;
  std::vector<std::vector<int16_t>> planes(t.planes);
  const int16_t* ptr[4] = {};
  size_t at = 0;
  for (int p = 0; p < t.planes; ++p) {
    const bool full = p == 0 || p == 3;
    planes[p].resize(64 * (full ? t.lumaBlocks : 1));
    const size_t bytes = planes[p].size() * 2;
    const size_t take = at < size ? (size - at < bytes ? size - at : bytes) : 0;
    if (take) memcpy(planes[p].data(), data + at, take);
    at += take;
    ptr[p] = planes[p].data();
  }
  std::vector<uint8_t> dst(size_t(t.rows - 1) * step + t.rowBytes);
  const RvxStatus st = t.f8 ? t.f8(ptr, dst.data(), step)
                            : t.f16(ptr, reinterpret_cast<uint16_t*>(dst.data()), step);
  if (st != rvxStatusOk) __builtin_trap();
  return 0;
}
