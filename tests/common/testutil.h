// Small helpers shared by the tests.
#ifndef RVXJ_TESTS_COMMON_TESTUTIL_H
#define RVXJ_TESTS_COMMON_TESTUTIL_H

#include <stdint.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "rvxcore.h"

namespace rvxtest {

// A byte buffer with a guard zone on both sides, filled with a known pattern,
// so that a write outside [data(), data() + size()) is seen by intact().
class Guarded {
 public:
  explicit Guarded(size_t size, size_t guard = 64, uint8_t fill = 0xA5)
      : size_(size), guard_(guard), fill_(fill), buf_(size + 2 * guard, fill) {}
  uint8_t* data() { return buf_.data() + guard_; }
  const uint8_t* data() const { return buf_.data() + guard_; }
  size_t size() const { return size_; }
  bool intact() const {
    for (size_t i = 0; i < guard_; ++i)
      if (buf_[i] != fill_ || buf_[guard_ + size_ + i] != fill_) return false;
    return true;
  }

 private:
  size_t size_, guard_;
  uint8_t fill_;
  std::vector<uint8_t> buf_;
};

// Reads and writes a 16-bit value at any address.
inline int16_t load16(const void* p) {
  int16_t v;
  memcpy(&v, p, 2);
  return v;
}
inline void store16(void* p, int16_t v) { memcpy(p, &v, 2); }

// Restores the core library's test controls when a test ends.
struct CoreControls {
  ~CoreControls() {
    rvxcoreTestSetNumThreads(0);
    rvxcoreSetNumThreads(0);
    rvxcoreTestFailAllocAfter(-1);
  }
};

inline std::string dataPath(const std::string& rel) {
  return std::string(RVXJ_TEST_DATA_DIR) + "/" + rel;
}

// Reads a binary PPM (P6) or PGM (P5) with maxval 255; empty on failure.
struct Image {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
};
Image readPnm(const std::string& path);

// One of the repository's test photographs (tests/data/images/NAME). A test
// whose input is missing fails with the file's name; it never goes on with an
// empty image.
Image readPhoto(const std::string& name);

}  // namespace rvxtest

#include "common/pnm.inl"

#endif
