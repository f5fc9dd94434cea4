// Fuzzes the 12-bit inverse DCT (coefficients and tables as a corrupt stream
// or a careless caller may give them, any step and address), the forward DCT
// on whatever the inverse wrote, and the float to 16-bit conversions (every
// float pattern, mode and scale factor), on exact-size heap copies.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "dct/float_kernels.h"
#include "rvxj.h"

namespace {
void require(bool ok) {
  if (!ok) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 + 128 + 256) return 0;
  const int step = 1 + (data[0] | data[1] << 8) % 80;
  const int off = data[2] & 3;
  const int8_t knob = static_cast<int8_t>(data[3]);
  data += 4;
  size -= 4;

  int16_t* coefs = new int16_t[64];
  float* table = new float[64];
  memcpy(coefs, data, 128);
  memcpy(table, data + 128, 256);
  data += 384;
  size -= 384;

  const size_t dstBytes = size_t(off) + 7 * size_t(step) + 16;
  uint8_t* dst = new uint8_t[dstBytes];
  memset(dst, 0xCD, dstBytes);
  uint16_t* block = reinterpret_cast<uint16_t*>(dst + off);
  require(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(coefs, block, step, table) == 0);
  if (step >= 16)  // rows apart: every sample of every row is limited
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        uint16_t v;
        memcpy(&v, dst + off + r * step + 2 * c, 2);
        require(v <= 4095);
      }
  for (int i = 0; i < off; ++i) require(dst[i] == 0xCD);

  int16_t* out = new int16_t[64];
  require(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(block, step, out, table) == 0);

  // The rest as floats: the vector path (aligned destination) and the scalar
  // path (odd destination) agree for every kernel.
  const int n = static_cast<int>(size / 4);
  if (n > 0) {
    float* src = new float[n];
    memcpy(src, data, size_t(n) * 4);
    const int mode = knob % 3, scale = knob / 2;
    int16_t* a16 = new int16_t[n];
    uint8_t* odd = new uint8_t[2 * size_t(n) + 1];
    require(ownrj_Convert_32f16s_Sfs(src, a16, n, mode, scale) == 0);
    require(ownrj_Convert_32f16s_Sfs(src, reinterpret_cast<int16_t*>(odd + 1), n, mode, scale) == 0);
    require(memcmp(a16, odd + 1, 2 * size_t(n)) == 0);
    require(ownrj_Convert_32f16u_Sfs(src, reinterpret_cast<uint16_t*>(a16), n, mode, scale) == 0);
    require(ownrj_Convert_32f16u_Sfs(src, reinterpret_cast<uint16_t*>(odd + 1), n, mode, scale) == 0);
    require(memcmp(a16, odd + 1, 2 * size_t(n)) == 0);
    delete[] odd;
    delete[] a16;
    delete[] src;
  }
  delete[] out;
  delete[] dst;
  delete[] table;
  delete[] coefs;
  return 0;
}
