// libjpeg-turbo's entropy coder as the peer figure of the benchmarks: a whole
// file decoded to coefficients, and coefficients encoded to a file.
#ifndef RVXJ_BENCH_PEER_LIBJPEG_H
#define RVXJ_BENCH_PEER_LIBJPEG_H

#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include <jpeglib.h>

namespace rvxbench {

// A file opened for reading its coefficients.
class PeerReader {
 public:
  explicit PeerReader(const std::vector<uint8_t>& file) {
    d_.err = jpeg_std_error(&e_);
    jpeg_create_decompress(&d_);
    jpeg_mem_src(&d_, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d_, TRUE);
    arrays_ = jpeg_read_coefficients(&d_);
  }
  ~PeerReader() {
    jpeg_finish_decompress(&d_);
    jpeg_destroy_decompress(&d_);
  }
  PeerReader(const PeerReader&) = delete;
  PeerReader& operator=(const PeerReader&) = delete;
  jvirt_barray_ptr* arrays() const { return arrays_; }

  // Encodes the coefficients once more with the file's own parameters.
  void writeCoefficients() {
    jpeg_compress_struct c;
    jpeg_error_mgr ce;
    c.err = jpeg_std_error(&ce);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outLen = 0;
    jpeg_mem_dest(&c, &out, &outLen);
    jpeg_copy_critical_parameters(&d_, &c);
    jpeg_write_coefficients(&c, arrays_);
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    free(out);
  }

 private:
  jpeg_decompress_struct d_;
  jpeg_error_mgr e_;
  jvirt_barray_ptr* arrays_ = nullptr;
};

}  // namespace rvxbench

#endif
