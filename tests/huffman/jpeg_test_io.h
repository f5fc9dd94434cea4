// Test-side JPEG plumbing for the Huffman tests and benchmarks: files made
// by libjpeg-turbo, a parser and a writer for the markers around the scans
// (SOI, DQT, SOF0/SOF1/SOF2, DHT, DRI, SOS, RSTn, EOI), the coefficients that
// jpeg_read_coefficients gives, and the walk over the blocks of a scan in MCU
// order with its restart intervals.  Header-only.
#ifndef RVXJ_TESTS_HUFFMAN_JPEG_TEST_IO_H
#define RVXJ_TESTS_HUFFMAN_JPEG_TEST_IO_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "common/testutil.h"

namespace jtio {

using Bytes = std::vector<uint8_t>;

struct HuffTable {
  uint8_t bits[16] = {};
  uint8_t vals[256] = {};
  int count() const {
    int n = 0;
    for (int i = 0; i < 16; ++i) n += bits[i];
    return n;
  }
  bool operator==(const HuffTable& o) const {
    return memcmp(bits, o.bits, 16) == 0 && memcmp(vals, o.vals, count()) == 0;
  }
};

struct Component {
  int id = 0, h = 1, v = 1, tq = 0;
  int wib = 0, hib = 0;    // blocks that carry image data
  int padW = 0, padH = 0;  // rounded up to the sampling factors
};

struct Scan {
  int ncomp = 0;
  int comp[4] = {};        // indexes into JpegFile::comps
  int td[4] = {}, ta[4] = {};
  int Ss = 0, Se = 63, Ah = 0, Al = 0;
  int restartInterval = 0;  // in MCUs, 0 for none
  HuffTable dc[4], ac[4];   // the tables in force at this scan
  Bytes data;               // entropy-coded bytes with their RST markers
};

struct JpegFile {
  int width = 0, height = 0, sofType = 0xC0;
  int hmax = 1, vmax = 1;
  std::vector<Component> comps;
  uint8_t qt[4][64] = {};  // zig-zag order, as carried
  std::vector<Scan> scans;

  int mcusX(const Scan& s) const {
    if (s.ncomp == 1) return comps[s.comp[0]].wib;
    return (width + 8 * hmax - 1) / (8 * hmax);
  }
  int mcusY(const Scan& s) const {
    if (s.ncomp == 1) return comps[s.comp[0]].hib;
    return (height + 8 * vmax - 1) / (8 * vmax);
  }
};

inline int ceilDiv(int a, int b) { return (a + b - 1) / b; }

inline void layoutComponents(JpegFile& f) {
  f.hmax = f.vmax = 1;
  for (auto& c : f.comps) {
    f.hmax = std::max(f.hmax, c.h);
    f.vmax = std::max(f.vmax, c.v);
  }
  for (auto& c : f.comps) {
    c.wib = ceilDiv(ceilDiv(f.width * c.h, f.hmax), 8);
    c.hib = ceilDiv(ceilDiv(f.height * c.v, f.vmax), 8);
    c.padW = ceilDiv(c.wib, c.h) * c.h;
    c.padH = ceilDiv(c.hib, c.v) * c.v;
  }
}

// Parses the markers of a baseline, extended or progressive Huffman file.
inline JpegFile parseJpeg(const Bytes& b) {
  JpegFile f;
  HuffTable dc[4], ac[4];
  int restart = 0;
  size_t p = 0;
  auto u16 = [&](size_t at) { return (b.at(at) << 8) | b.at(at + 1); };
  if (u16(0) != 0xFFD8) throw std::runtime_error("no SOI");
  p = 2;
  for (;;) {
    if (b.at(p) != 0xFF) throw std::runtime_error("marker expected");
    int m = b.at(p + 1);
    p += 2;
    if (m == 0xD9) break;
    const size_t len = static_cast<size_t>(u16(p));
    const size_t seg = p + 2, end = p + len;
    if (m == 0xDB) {
      for (size_t q = seg; q < end; q += 65) {
        if (b.at(q) >> 4) throw std::runtime_error("16-bit DQT");
        memcpy(f.qt[b.at(q) & 3], &b.at(q + 1), 64);
      }
    } else if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
      f.sofType = m;
      f.height = u16(seg + 1);
      f.width = u16(seg + 3);
      const int n = b.at(seg + 5);
      for (int i = 0; i < n; ++i) {
        Component c;
        c.id = b.at(seg + 6 + 3 * i);
        c.h = b.at(seg + 7 + 3 * i) >> 4;
        c.v = b.at(seg + 7 + 3 * i) & 15;
        c.tq = b.at(seg + 8 + 3 * i);
        f.comps.push_back(c);
      }
      layoutComponents(f);
    } else if (m == 0xC4) {
      for (size_t q = seg; q < end;) {
        const int tc = b.at(q) >> 4, th = b.at(q) & 3;
        HuffTable t;
        memcpy(t.bits, &b.at(q + 1), 16);
        const int n = t.count();
        memcpy(t.vals, &b.at(q + 17), n);
        (tc ? ac : dc)[th] = t;
        q += 17 + n;
      }
    } else if (m == 0xDD) {
      restart = u16(seg);
    } else if (m == 0xDA) {
      Scan s;
      s.ncomp = b.at(seg);
      for (int i = 0; i < s.ncomp; ++i) {
        const int id = b.at(seg + 1 + 2 * i);
        for (size_t c = 0; c < f.comps.size(); ++c)
          if (f.comps[c].id == id) s.comp[i] = static_cast<int>(c);
        s.td[i] = b.at(seg + 2 + 2 * i) >> 4;
        s.ta[i] = b.at(seg + 2 + 2 * i) & 15;
      }
      const size_t t = seg + 1 + 2 * s.ncomp;
      s.Ss = b.at(t);
      s.Se = b.at(t + 1);
      s.Ah = b.at(t + 2) >> 4;
      s.Al = b.at(t + 2) & 15;
      s.restartInterval = restart;
      for (int i = 0; i < 4; ++i) {
        s.dc[i] = dc[i];
        s.ac[i] = ac[i];
      }
      // Entropy-coded data up to the first marker that is not RSTn.
      size_t q = end;
      for (;;) {
        if (b.at(q) == 0xFF && b.at(q + 1) != 0x00 && !(b.at(q + 1) >= 0xD0 && b.at(q + 1) <= 0xD7))
          break;
        q += (b.at(q) == 0xFF) ? 2 : 1;
      }
      s.data.assign(b.begin() + static_cast<long>(end), b.begin() + static_cast<long>(q));
      f.scans.push_back(std::move(s));
      p = q;
      continue;
    }
    p = end;
  }
  return f;
}

// ---- writing ----

inline void put16(Bytes& o, int v) {
  o.push_back(static_cast<uint8_t>(v >> 8));
  o.push_back(static_cast<uint8_t>(v));
}

inline void putDht(Bytes& o, int tc, int th, const HuffTable& t) {
  put16(o, 0xFFC4);
  put16(o, 2 + 17 + t.count());
  o.push_back(static_cast<uint8_t>(tc << 4 | th));
  o.insert(o.end(), t.bits, t.bits + 16);
  o.insert(o.end(), t.vals, t.vals + t.count());
}

// A whole file: frame of f, then every scan of f with its tables and
// restart interval and its data as given.
inline Bytes writeJpeg(const JpegFile& f) {
  Bytes o;
  put16(o, 0xFFD8);
  for (int t = 0; t < 4; ++t) {
    bool used = false;
    for (auto& c : f.comps) used |= c.tq == t;
    if (!used) continue;
    put16(o, 0xFFDB);
    put16(o, 67);
    o.push_back(static_cast<uint8_t>(t));
    o.insert(o.end(), f.qt[t], f.qt[t] + 64);
  }
  put16(o, 0xFF00 | f.sofType);
  put16(o, 8 + 3 * static_cast<int>(f.comps.size()));
  o.push_back(8);
  put16(o, f.height);
  put16(o, f.width);
  o.push_back(static_cast<uint8_t>(f.comps.size()));
  for (auto& c : f.comps) {
    o.push_back(static_cast<uint8_t>(c.id));
    o.push_back(static_cast<uint8_t>(c.h << 4 | c.v));
    o.push_back(static_cast<uint8_t>(c.tq));
  }
  for (auto& s : f.scans) {
    for (int i = 0; i < s.ncomp; ++i) {
      if (s.Ss == 0 && s.Ah == 0) putDht(o, 0, s.td[i], s.dc[s.td[i]]);
      if (s.Se > 0) putDht(o, 1, s.ta[i], s.ac[s.ta[i]]);
    }
    put16(o, 0xFFDD);
    put16(o, 4);
    put16(o, s.restartInterval);
    put16(o, 0xFFDA);
    put16(o, 6 + 2 * s.ncomp);
    o.push_back(static_cast<uint8_t>(s.ncomp));
    for (int i = 0; i < s.ncomp; ++i) {
      o.push_back(static_cast<uint8_t>(f.comps[s.comp[i]].id));
      o.push_back(static_cast<uint8_t>(s.td[i] << 4 | s.ta[i]));
    }
    o.push_back(static_cast<uint8_t>(s.Ss));
    o.push_back(static_cast<uint8_t>(s.Se));
    o.push_back(static_cast<uint8_t>(s.Ah << 4 | s.Al));
    o.insert(o.end(), s.data.begin(), s.data.end());
  }
  put16(o, 0xFFD9);
  return o;
}

// ---- libjpeg-turbo ----

struct JpegError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline void throwingErrorExit(j_common_ptr cinfo) {
  char msg[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, msg);
  throw JpegError(msg);
}

enum class Sampling { k444, k420, kGrey };

struct EncodeOptions {
  Sampling sampling = Sampling::k420;
  int quality = 90;
  bool optimize = false;
  int restartInterval = 0;  // MCUs
  int restartRows = 0;      // MCU rows
  bool progressive = false;
  std::vector<jpeg_scan_info> script;  // custom progression when not empty
};

// Compresses RGB pixels with libjpeg-turbo.
inline Bytes compressRgb(const uint8_t* rgb, int w, int h, const EncodeOptions& o) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  e.error_exit = throwingErrorExit;
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long outLen = 0;
  jpeg_mem_dest(&c, &out, &outLen);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  if (o.sampling == Sampling::kGrey) jpeg_set_colorspace(&c, JCS_GRAYSCALE);
  jpeg_set_quality(&c, o.quality, TRUE);
  if (o.sampling == Sampling::k444) {
    for (int i = 0; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  } else if (o.sampling == Sampling::k420) {
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 2;
    for (int i = 1; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  }
  c.optimize_coding = o.optimize ? TRUE : FALSE;
  c.restart_interval = static_cast<unsigned>(o.restartInterval);
  c.restart_in_rows = o.restartRows;
  if (o.progressive) jpeg_simple_progression(&c);
  if (!o.script.empty()) {
    c.scan_info = o.script.data();
    c.num_scans = static_cast<int>(o.script.size());
  }
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  while (c.next_scanline < c.image_height) {
    memcpy(row.data(), rgb + static_cast<size_t>(c.next_scanline) * w * 3, row.size());
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&c, &rp, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes r(out, out + outLen);
  free(out);
  return r;
}

// Per component, padW x padH blocks of 64 coefficients in natural order,
// block rows one after another.
struct Coefs {
  std::vector<std::vector<int16_t>> comp;
  int16_t* block(const JpegFile& f, int c, int bx, int by) {
    return comp[c].data() + (static_cast<size_t>(by) * f.comps[c].padW + bx) * 64;
  }
  bool operator==(const Coefs& o) const { return comp == o.comp; }
};

inline Coefs zeroCoefs(const JpegFile& f) {
  Coefs k;
  for (auto& c : f.comps) k.comp.emplace_back(static_cast<size_t>(c.padW) * c.padH * 64, 0);
  return k;
}

// jpeg_read_coefficients of libjpeg-turbo, laid out as Coefs for f.
inline Coefs readCoefficients(const Bytes& file, const JpegFile& f) {
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  d.err = jpeg_std_error(&e);
  e.error_exit = throwingErrorExit;
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&d, TRUE);
  jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
  Coefs k = zeroCoefs(f);
  for (int c = 0; c < d.num_components; ++c) {
    const Component& fc = f.comps[c];
    for (int by = 0; by < fc.padH; ++by) {
      JBLOCKARRAY rows = (*d.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&d), arrays[c],
                                                      static_cast<JDIMENSION>(by), 1, FALSE);
      for (int bx = 0; bx < fc.padW; ++bx) {
        int16_t* dst = k.block(f, c, bx, by);
        for (int i = 0; i < 64; ++i) dst[i] = rows[0][bx][i];
      }
    }
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return k;
}

// The libjpeg-turbo tables of ISO/IEC 10918-1 K.3 to K.6 (luminance DC,
// chrominance DC, luminance AC, chrominance AC) as jpeg_set_defaults sets them.
inline HuffTable standardTable(int index) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  e.error_exit = throwingErrorExit;
  jpeg_create_compress(&c);
  c.in_color_space = JCS_RGB;
  c.input_components = 3;
  jpeg_set_defaults(&c);
  JHUFF_TBL* t = index < 2 ? c.dc_huff_tbl_ptrs[index] : c.ac_huff_tbl_ptrs[index - 2];
  HuffTable r;
  memcpy(r.bits, t->bits + 1, 16);
  memcpy(r.vals, t->huffval, static_cast<size_t>(r.count()));
  jpeg_destroy_compress(&c);
  return r;
}


// The file `orig` with the content of every DHT segment made from the
// tables of the scan that follows it and every scan's entropy-coded data
// taken from `scans` (in file order); all other bytes as they stand.
inline Bytes rebuildJpeg(const Bytes& orig, const std::vector<Scan>& scans) {
  Bytes o(orig.begin(), orig.begin() + 2);
  size_t p = 2, scan = 0;
  auto u16 = [&](size_t at) { return static_cast<size_t>((orig.at(at) << 8) | orig.at(at + 1)); };
  for (;;) {
    const int m = orig.at(p + 1);
    if (m == 0xD9) {
      o.insert(o.end(), orig.begin() + static_cast<long>(p), orig.begin() + static_cast<long>(p) + 2);
      return o;
    }
    const size_t len = u16(p + 2), end = p + 2 + len;
    if (m == 0xC4) {
      Bytes seg;
      for (size_t q = p + 4; q < end;) {
        const int tc = orig.at(q) >> 4, th = orig.at(q) & 3;
        int n = 0;
        for (int i = 0; i < 16; ++i) n += orig.at(q + 1 + i);
        const HuffTable& t = tc ? scans.at(scan).ac[th] : scans.at(scan).dc[th];
        seg.push_back(orig.at(q));
        seg.insert(seg.end(), t.bits, t.bits + 16);
        seg.insert(seg.end(), t.vals, t.vals + t.count());
        q += 17 + static_cast<size_t>(n);
      }
      put16(o, 0xFFC4);
      put16(o, static_cast<int>(seg.size()) + 2);
      o.insert(o.end(), seg.begin(), seg.end());
      p = end;
    } else if (m == 0xDA) {
      o.insert(o.end(), orig.begin() + static_cast<long>(p), orig.begin() + static_cast<long>(end));
      const Bytes& d = scans.at(scan).data;
      o.insert(o.end(), d.begin(), d.end());
      // Skip the original data up to the next marker that is not RSTn.
      size_t q = end;
      while (!(orig.at(q) == 0xFF && orig.at(q + 1) != 0x00 && !(orig.at(q + 1) >= 0xD0 && orig.at(q + 1) <= 0xD7)))
        q += orig.at(q) == 0xFF ? 2 : 1;
      p = q;
      ++scan;
    } else {
      o.insert(o.end(), orig.begin() + static_cast<long>(p), orig.begin() + static_cast<long>(end));
      p = end;
    }
  }
}

// What jpegtran -optimize does: the coefficients of `file` written again by
// libjpeg-turbo with optimised tables.
inline Bytes optimiseWithLibjpeg(const Bytes& file) {
  jpeg_decompress_struct d;
  jpeg_error_mgr de, ce;
  d.err = jpeg_std_error(&de);
  de.error_exit = throwingErrorExit;
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&d, TRUE);
  jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
  jpeg_compress_struct c;
  c.err = jpeg_std_error(&ce);
  ce.error_exit = throwingErrorExit;
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long outLen = 0;
  jpeg_mem_dest(&c, &out, &outLen);
  jpeg_copy_critical_parameters(&d, &c);
  c.optimize_coding = TRUE;
  jpeg_write_coefficients(&c, arrays);
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  Bytes r(out, out + outLen);
  free(out);
  return r;
}

// ---- walking a scan ----

// One block of a scan: the component (index into comps), its index within
// the scan and its block coordinates.
struct BlockRef {
  int comp, inScan, bx, by;
};

// Calls onBlock for every block of the scan in MCU order and onRestart
// before the first MCU of every restart interval but the first.  Stops at
// the first call that returns false; returns whether all ran.
inline bool walkScan(const JpegFile& f, const Scan& s, const std::function<bool(const BlockRef&)>& onBlock,
                     const std::function<bool(int rstIndex)>& onRestart) {
  const int mx = f.mcusX(s), my = f.mcusY(s);
  int mcu = 0, rst = 0;
  for (int y = 0; y < my; ++y) {
    for (int x = 0; x < mx; ++x, ++mcu) {
      if (s.restartInterval && mcu && mcu % s.restartInterval == 0)
        if (!onRestart(rst++ & 7)) return false;
      if (s.ncomp == 1) {
        if (!onBlock({s.comp[0], 0, x, y})) return false;
        continue;
      }
      for (int i = 0; i < s.ncomp; ++i) {
        const Component& c = f.comps[s.comp[i]];
        for (int v = 0; v < c.v; ++v)
          for (int h = 0; h < c.h; ++h)
            if (!onBlock({s.comp[i], i, x * c.h + h, y * c.v + v})) return false;
      }
    }
  }
  return true;
}

// Skips from byte position pos to just past the next marker (passing over
// stuffed bytes); returns its code, or -1 at the end of the data.
inline int skipToMarker(const Bytes& data, int* pos) {
  size_t p = static_cast<size_t>(*pos);
  while (p + 1 < data.size()) {
    if (data[p] == 0xFF && data[p + 1] != 0x00 && data[p + 1] != 0xFF) {
      *pos = static_cast<int>(p + 2);
      return data[p + 1];
    }
    ++p;
  }
  *pos = static_cast<int>(data.size());
  return -1;
}

// RGB pixels of one of the shared photographs, tiled (alternately mirrored,
// so that no seam is sharp) over w x h.
inline std::vector<uint8_t> tiledPhotoAt(const std::string& path, int w, int h) {
  rvxtest::Image im = rvxtest::readPnm(path);
  if (im.width == 0) throw std::runtime_error("cannot read " + path);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    int ty = y % (2 * im.height);
    if (ty >= im.height) ty = 2 * im.height - 1 - ty;
    for (int x = 0; x < w; ++x) {
      int tx = x % (2 * im.width);
      if (tx >= im.width) tx = 2 * im.width - 1 - tx;
      memcpy(&out[(static_cast<size_t>(y) * w + x) * 3], &im.pixels[(static_cast<size_t>(ty) * im.width + tx) * 3], 3);
    }
  }
  return out;
}

inline std::vector<uint8_t> tiledPhoto(const std::string& name, int w, int h) {
  return tiledPhotoAt(rvxtest::dataPath("images/" + name), w, h);
}

}  // namespace jtio

#endif
