// The example JPEG decoder (examples/jpeg_codec.c) on arbitrary bytes, with
// both back ends, from an exact-size heap copy of the input.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "../examples/jpeg_codec.c"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t* copy = static_cast<uint8_t*>(malloc(size ? size : 1));
  if (!copy) return 0;
  if (size) memcpy(copy, data, size);
  for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) {
    JcDecodeParams p;
    jcDefaultDecodeParams(&p);
    p.backEnd = back;
    p.maxPixels = 1 << 20;  // keeps the fuzzer's memory in bounds
    JcImage out;
    jcDecode(copy, size, &p, &out);
    jcFreeImage(&out);
  }
  JcImage pnm;
  jcParsePnm(copy, size, &pnm);
  jcFreeImage(&pnm);
  free(copy);
  return 0;
}
