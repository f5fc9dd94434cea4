// libjpeg-turbo's entropy coder as the peer figure of the benchmarks: a whole
// file decoded to coefficients, and coefficients encoded to a file.
#ifndef RVXJ_BENCH_PEER_LIBJPEG_H
#define RVXJ_BENCH_PEER_LIBJPEG_H

#include <stdio.h>
#include <stdlib.h>

#include <string.h>

#include <vector>

#include <jpeglib.h>
// The method records of a compressor and a decompressor, to time the
// peer's entropy coder (and its DCT stages) by themselves.
#include <jpegint.h>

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
  j_decompress_ptr decompressor() { return &d_; }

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

// A destination of fixed size that the peer fills from its start on every
// run (too small a buffer is an error, not a reallocation).
struct FixedDest {
  jpeg_destination_mgr mgr;
  std::vector<JOCTET> buf;
  int overflows = 0;
  explicit FixedDest(size_t cap) : buf(cap) {
    mgr.init_destination = [](j_compress_ptr) {};
    // Full: starts again at the front and counts the overflow (a wrong run).
    mgr.empty_output_buffer = [](j_compress_ptr c) -> boolean {
      FixedDest* d = reinterpret_cast<FixedDest*>(c->dest);
      d->overflows += 1;
      d->rewind();
      return TRUE;
    };
    mgr.term_destination = [](j_compress_ptr) {};
    rewind();
  }
  void rewind() {
    mgr.next_output_byte = buf.data();
    mgr.free_in_buffer = buf.size();
  }
  size_t used() const { return buf.size() - mgr.free_in_buffer; }
};

// The peer's Huffman decoder of a one-scan (baseline) file by itself: its
// decode_mcu method over the scan's bytes, with every MCU's blocks zeroed
// first as its own coefficient controller does.  mcuBlocks holds the
// destination of every block in MCU order.
class PeerEntropyDecoder {
 public:
  PeerEntropyDecoder(const std::vector<uint8_t>& file, const std::vector<uint8_t>& scanData,
                     std::vector<int16_t*> mcuBlocks)
      : data_(scanData), blocks_(std::move(mcuBlocks)) {
    data_.push_back(0xFF);
    data_.push_back(0xD9);
    d_.err = jpeg_std_error(&e_);
    jpeg_create_decompress(&d_);
    jpeg_mem_src(&d_, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d_, TRUE);
    // A whole read sets up the entropy decoder and the scan's parameters.
    jpeg_read_coefficients(&d_);
    perMcu_ = d_.blocks_in_MCU;
  }
  ~PeerEntropyDecoder() { jpeg_destroy_decompress(&d_); }
  PeerEntropyDecoder(const PeerEntropyDecoder&) = delete;
  PeerEntropyDecoder& operator=(const PeerEntropyDecoder&) = delete;

  void run() {
    d_.src->next_input_byte = data_.data();
    d_.src->bytes_in_buffer = data_.size();
    d_.unread_marker = 0;
    (*d_.entropy->start_pass)(&d_);
    JBLOCKROW mcu[D_MAX_BLOCKS_IN_MCU];
    for (size_t i = 0; i + perMcu_ <= blocks_.size(); i += perMcu_) {
      for (int b = 0; b < perMcu_; ++b) {
        mcu[b] = reinterpret_cast<JBLOCKROW>(blocks_[i + b]);
        memset(mcu[b], 0, sizeof(JBLOCK));
      }
      (*d_.entropy->decode_mcu)(&d_, mcu);
    }
  }

 private:
  std::vector<uint8_t> data_;
  std::vector<int16_t*> blocks_;
  int perMcu_ = 1;
  jpeg_decompress_struct d_;
  jpeg_error_mgr e_;
};

// The peer's Huffman encoder by itself: its encode_mcu method over blocks in
// memory (in MCU order) into a fixed buffer, with the standard tables and
// the parameters of `file`, then its finish_pass (the last bits).
class PeerEntropyEncoder {
 public:
  PeerEntropyEncoder(const std::vector<uint8_t>& file, std::vector<int16_t*> mcuBlocks, size_t cap)
      : reader_(file), dest_(cap), blocks_(std::move(mcuBlocks)) {
    c_.err = jpeg_std_error(&e_);
    jpeg_create_compress(&c_);
    c_.dest = &dest_.mgr;
    jpeg_copy_critical_parameters(reader_.decompressor(), &c_);
    jpeg_write_coefficients(&c_, reader_.arrays());
    // What jpeg_finish_compress does first: the scan's parameters and the
    // entropy coder's set-up.
    (*c_.master->prepare_for_pass)(&c_);
    perMcu_ = c_.blocks_in_MCU;
  }
  ~PeerEntropyEncoder() { jpeg_destroy_compress(&c_); }
  PeerEntropyEncoder(const PeerEntropyEncoder&) = delete;
  PeerEntropyEncoder& operator=(const PeerEntropyEncoder&) = delete;

  // Bytes written (0 when the buffer overflowed).
  size_t run() {
    dest_.rewind();
    (*c_.entropy->start_pass)(&c_, FALSE);
    JBLOCKROW mcu[C_MAX_BLOCKS_IN_MCU];
    for (size_t i = 0; i + perMcu_ <= blocks_.size(); i += perMcu_) {
      for (int b = 0; b < perMcu_; ++b) mcu[b] = reinterpret_cast<JBLOCKROW>(blocks_[i + b]);
      (*c_.entropy->encode_mcu)(&c_, mcu);
    }
    (*c_.entropy->finish_pass)(&c_);
    return dest_.overflows ? 0 : dest_.used();
  }
  const JOCTET* output() const { return dest_.buf.data(); }

 private:
  PeerReader reader_;
  FixedDest dest_;
  std::vector<int16_t*> blocks_;
  int perMcu_ = 1;
  jpeg_compress_struct c_;
  jpeg_error_mgr e_;
};

}  // namespace rvxbench

#endif
