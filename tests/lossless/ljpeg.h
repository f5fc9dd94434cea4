// Test-side lossless JPEG files (ISO/IEC 10918-1 process 14, SOF3): frames
// assembled from the library's predictors and difference encoders, files
// parsed and decoded with its difference decoders and reconstruction, and
// the peer (the ffmpeg command-line tool) run on them in a temporary folder.
#ifndef RVXJ_TESTS_LOSSLESS_LJPEG_H
#define RVXJ_TESTS_LOSSLESS_LJPEG_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "rvxj.h"

namespace ljtest {

// A Huffman table as a DHT segment carries it.
struct Table {
  uint8_t bits[16] = {};
  std::vector<uint8_t> vals;
};

// A table from (code length, number of codes) pairs and the values in code order.
inline Table makeTable(std::initializer_list<std::pair<int, int>> lengths,
                       std::initializer_list<uint8_t> vals) {
  Table t;
  for (const auto& [len, count] : lengths) t.bits[len - 1] = uint8_t(count);
  t.vals = vals;
  return t;
}

// A table for the 17 difference categories 0..16 with codes of 2 to 14 bits
// (codes longer than 8 bits take the decoder's slow path), Kraft sum below
// one so that no code is all 1-bits.  Short codes for small categories,
// except that 16 gets a middle length.
inline Table wideTable() {
  return makeTable({{2, 2}, {3, 3}, {5, 3}, {6, 1}, {10, 4}, {12, 2}, {14, 2}},
                   {1, 2, 0, 3, 4, 5, 6, 16, 7, 8, 9, 10, 11, 12, 13, 14, 15});
}

// A second table, ordered differently, so that components use distinct codes.
inline Table otherTable() {
  return makeTable({{3, 6}, {4, 1}, {5, 3}, {6, 2}, {7, 2}, {8, 1}, {9, 2}},
                   {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
}

// What a lossless frame holds.  Samples are the values that are coded,
// that is after the point transform (below 2^(P - Pt)).
struct Frame {
  int width = 0, height = 0;
  int precision = 8, pointTransform = 0, predictor = 1;
  int restartRows = 0;  // restart interval in rows (0: none)
  std::vector<std::vector<int16_t>> planes;  // one width x height plane per component
  std::vector<int> hv;                       // per component H << 4 | V (parsed files)
  std::vector<int> tableOf;                  // per component Huffman table id
  std::vector<Table> tables;                 // by table id
};

inline void put16(std::vector<uint8_t>& f, int v) {
  f.push_back(uint8_t(v >> 8));
  f.push_back(uint8_t(v));
}

inline void segment(std::vector<uint8_t>& f, uint8_t marker, const std::vector<uint8_t>& body) {
  f.push_back(0xFF);
  f.push_back(marker);
  put16(f, int(body.size()) + 2);
  f.insert(f.end(), body.begin(), body.end());
}

// Codes frame fr with the library: each row predicted (the first row of the
// frame and of each restart interval by the first-row rule), then coded with
// the Row encoder (or sample by sample with the One encoder), each interval
// padded and followed by its RSTn marker.  Returns the whole file; status
// receives the first failing status, category16 the number of differences
// of category 16 (the difference 32768).
inline std::vector<uint8_t> encodeFile(const Frame& fr, bool useRowEncoder, RvxStatus* status,
                                       int* category16 = nullptr) {
  *status = rvxStatusOk;
  if (category16) *category16 = 0;
  const int nc = int(fr.planes.size()), w = fr.width, h = fr.height;
  std::vector<RvxiEncodeHuffmanSpec> specs(fr.tables.size());
  for (size_t i = 0; i < fr.tables.size(); ++i) {
    RvxStatus st = rvxiEncodeHuffmanSpecInit_JPEG_8u(fr.tables[i].bits, fr.tables[i].vals.data(),
                                                     &specs[i]);
    if (st != rvxStatusOk) {
      *status = st;
      return {};
    }
  }
  RvxiEncodeHuffmanState state;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&state);
  std::vector<uint8_t> data(size_t(w) * h * nc * 8 + 64 * (h + 1));
  const int cap = int(data.size());
  int pos = 0, restarts = 0;
  std::vector<std::vector<int16_t>> diff(nc, std::vector<int16_t>(w));
  const int interval = fr.restartRows > 0 ? fr.restartRows : h;
  for (int y = 0; y < h && *status == rvxStatusOk; ++y) {
    const bool first = y % interval == 0;
    for (int c = 0; c < nc; ++c) {
      const int16_t* row = &fr.planes[c][size_t(y) * w];
      RvxStatus st = first
          ? rvxiDiffPredFirstRow_JPEG_16s_C1(row, diff[c].data(), w, fr.precision, fr.pointTransform)
          : rvxiDiffPredRow_JPEG_16s_C1(row, row - w, diff[c].data(), w, fr.predictor);
      if (st != rvxStatusOk) *status = st;
      if (category16)
        for (int16_t v : diff[c]) *category16 += v == -32768;
    }
    const int16_t* rows[4] = {};
    const RvxiEncodeHuffmanSpec* tabs[4] = {};
    for (int c = 0; c < nc && c < 4; ++c) {
      rows[c] = diff[c].data();
      tabs[c] = &specs[fr.tableOf[c]];
    }
    RvxStatus st = rvxStatusOk;
    if (useRowEncoder) {
      st = rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, w, nc, data.data(), cap, &pos, tabs, &state, 0);
    } else {
      for (int x = 0; x < w && st == rvxStatusOk; ++x)
        for (int c = 0; c < nc && st == rvxStatusOk; ++c)
          st = rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&rows[c][x], data.data(), cap, &pos, tabs[c], &state, 0);
    }
    if (st != rvxStatusOk) *status = st;
    if ((y + 1) % interval == 0 || y + 1 == h) {
      st = rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(nullptr, 0, 0, data.data(), cap, &pos, nullptr, &state, 1);
      if (st != rvxStatusOk) *status = st;
      if (y + 1 < h) {
        data[pos++] = 0xFF;
        data[pos++] = uint8_t(0xD0 + (restarts++ & 7));
      }
    }
  }
  data.resize(pos);

  std::vector<uint8_t> f = {0xFF, 0xD8};
  std::vector<uint8_t> sof = {uint8_t(fr.precision)};
  put16(sof, h);
  put16(sof, w);
  sof.push_back(uint8_t(nc));
  for (int c = 0; c < nc; ++c) {
    sof.push_back(uint8_t(c + 1));
    sof.push_back(0x11);
    sof.push_back(0);
  }
  segment(f, 0xC3, sof);
  for (size_t i = 0; i < fr.tables.size(); ++i) {
    std::vector<uint8_t> dht = {uint8_t(i)};
    dht.insert(dht.end(), fr.tables[i].bits, fr.tables[i].bits + 16);
    dht.insert(dht.end(), fr.tables[i].vals.begin(), fr.tables[i].vals.end());
    segment(f, 0xC4, dht);
  }
  if (fr.restartRows > 0) {
    std::vector<uint8_t> dri;
    put16(dri, fr.restartRows * w);
    segment(f, 0xDD, dri);
  }
  std::vector<uint8_t> sos = {uint8_t(nc)};
  for (int c = 0; c < nc; ++c) {
    sos.push_back(uint8_t(c + 1));
    sos.push_back(uint8_t(fr.tableOf[c] << 4));
  }
  sos.push_back(uint8_t(fr.predictor));
  sos.push_back(0);
  sos.push_back(uint8_t(fr.pointTransform));
  segment(f, 0xDA, sos);
  f.insert(f.end(), data.begin(), data.end());
  f.push_back(0xFF);
  f.push_back(0xD9);
  return f;
}

// Reads the frame header, tables, restart interval and scan header of a
// lossless file; *dataStart receives the offset of the entropy-coded data.
// False for anything this reader does not handle.
inline bool parseFile(const std::vector<uint8_t>& f, Frame* fr, size_t* dataStart, int* restartMcus,
                      std::string* why) {
  *restartMcus = 0;
  if (f.size() < 4 || f[0] != 0xFF || f[1] != 0xD8) return *why = "no SOI", false;
  size_t i = 2;
  std::vector<int> ids;
  std::vector<Table> tables(4);
  std::vector<int> scanTable;
  while (i + 4 <= f.size()) {
    if (f[i] != 0xFF) return *why = "not a marker", false;
    const uint8_t m = f[i + 1];
    if (m == 0xFF) {
      ++i;
      continue;
    }
    const size_t len = size_t(f[i + 2]) << 8 | f[i + 3];
    if (len < 2 || i + 2 + len > f.size()) return *why = "bad length", false;
    const uint8_t* b = &f[i + 4];
    const size_t n = len - 2;
    if (m == 0xC3) {
      fr->precision = b[0];
      fr->height = b[1] << 8 | b[2];
      fr->width = b[3] << 8 | b[4];
      const int nc = b[5];
      for (int c = 0; c < nc; ++c) {
        ids.push_back(b[6 + 3 * c]);
        fr->hv.push_back(b[7 + 3 * c]);
      }
    } else if (m == 0xC4) {
      size_t k = 0;
      while (k + 17 <= n) {
        const int tc = b[k] >> 4, th = b[k] & 15;
        Table t;
        int count = 0;
        for (int l = 0; l < 16; ++l) count += (t.bits[l] = b[k + 1 + l]);
        if (k + 17 + count > n || th > 3) return *why = "bad DHT", false;
        t.vals.assign(b + k + 17, b + k + 17 + count);
        if (tc == 0) tables[th] = t;
        k += 17 + count;
      }
    } else if (m == 0xDD) {
      *restartMcus = b[0] << 8 | b[1];
    } else if (m == 0xDA) {
      const int ns = b[0];
      if (ns != int(ids.size())) return *why = "scan without every component", false;
      for (int c = 0; c < ns; ++c) {
        if (b[1 + 2 * c] != ids[c]) return *why = "scan order differs", false;
        scanTable.push_back(b[2 + 2 * c] >> 4);
      }
      fr->predictor = b[1 + 2 * ns];
      fr->pointTransform = b[3 + 2 * ns] & 15;
      fr->tables = tables;
      fr->tableOf = scanTable;
      *dataStart = i + 2 + len;
      return true;
    } else if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
      return *why = "not lossless", false;
    }
    i += 2 + len;
  }
  return *why = "no SOS", false;
}

// Decodes a parsed file with the library.  Components may have sampling
// factors other than 1x1: every MCU then holds Hi x Vi samples of component
// i, decoded one by one with the One decoder; with all factors 1 the rows go
// through the Row decoder (or the One decoder when useRowDecoder is false).
// The planes receive the reconstructed samples (before the point transform
// is undone), each component at its own size.
inline bool decodeFile(const std::vector<uint8_t>& f, Frame* fr, bool useRowDecoder, std::string* why) {
  size_t start = 0;
  int restartMcus = 0;
  if (!parseFile(f, fr, &start, &restartMcus, why)) return false;
  const int nc = int(fr->hv.size());
  std::vector<RvxiDecodeHuffmanSpec> specs(4);
  for (int t = 0; t < 4; ++t)
    if (!fr->tables[t].vals.empty() &&
        rvxiDecodeHuffmanSpecInit_JPEG_8u(fr->tables[t].bits, fr->tables[t].vals.data(), &specs[t]) != 0)
      return *why = "table refused", false;
  int hmax = 1, vmax = 1;
  bool allOne = true;
  for (int c = 0; c < nc; ++c) {
    hmax = std::max(hmax, fr->hv[c] >> 4);
    vmax = std::max(vmax, fr->hv[c] & 15);
    allOne = allOne && fr->hv[c] == 0x11;
  }
  const int mcusX = (fr->width + hmax - 1) / hmax, mcusY = (fr->height + vmax - 1) / vmax;
  std::vector<int> cw(nc), ch(nc);
  std::vector<std::vector<int16_t>> diff(nc);
  for (int c = 0; c < nc; ++c) {
    cw[c] = mcusX * (fr->hv[c] >> 4);
    ch[c] = mcusY * (fr->hv[c] & 15);
    diff[c].assign(size_t(cw[c]) * ch[c], 0);
  }
  const uint8_t* src = f.data() + start;
  const int len = int(f.size() - start);
  int pos = 0, marker = 0, restarts = 0;
  RvxiDecodeHuffmanState state;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&state);
  const int rowsPerInterval = restartMcus > 0 ? restartMcus / mcusX : mcusY;
  if (restartMcus > 0 && (restartMcus % mcusX != 0 || !allOne))
    return *why = "restart interval not in whole rows", false;
  for (int my = 0; my < mcusY; ++my) {
    if (my > 0 && my % rowsPerInterval == 0) {
      // The interval ends: drop the padding, take the RSTn marker, reset.
      const int want = 0xD0 + (restarts++ & 7);
      if (marker == 0) {
        if (pos + 1 < len && src[pos] == 0xFF && src[pos + 1] == want) pos += 2;
        else return *why = "restart marker missing", false;
      } else if (marker != want) {
        return *why = "wrong restart marker", false;
      }
      marker = 0;
      rvxiDecodeHuffmanStateInit_JPEG_8u(&state);
    }
    if (allOne && useRowDecoder) {
      int16_t* rows[4] = {};
      const RvxiDecodeHuffmanSpec* tabs[4] = {};
      for (int c = 0; c < nc; ++c) {
        rows[c] = &diff[c][size_t(my) * cw[c]];
        tabs[c] = &specs[fr->tableOf[c]];
      }
      RvxStatus st = rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, len, &pos, rows, mcusX, nc, &marker,
                                                          tabs, &state);
      if (st != rvxStatusOk) return *why = "row decoder: " + std::to_string(st), false;
      continue;
    }
    for (int mx = 0; mx < mcusX; ++mx)
      for (int c = 0; c < nc; ++c) {
        const int hi = fr->hv[c] >> 4, vi = fr->hv[c] & 15;
        for (int v = 0; v < vi; ++v)
          for (int u = 0; u < hi; ++u) {
            int16_t* d = &diff[c][size_t(my * vi + v) * cw[c] + mx * hi + u];
            RvxStatus st = rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, len, &pos, d, &marker,
                                                              &specs[fr->tableOf[c]], &state);
            if (st != rvxStatusOk) return *why = "one decoder: " + std::to_string(st), false;
          }
      }
  }
  fr->planes.assign(nc, {});
  for (int c = 0; c < nc; ++c) {
    const int w = cw[c], vi = fr->hv[c] & 15;
    fr->planes[c].assign(diff[c].size(), 0);
    for (int y = 0; y < ch[c]; ++y) {
      const int16_t* d = &diff[c][size_t(y) * w];
      int16_t* out = &fr->planes[c][size_t(y) * w];
      RvxStatus st = y % (rowsPerInterval * vi) == 0
          ? rvxiReconstructPredFirstRow_JPEG_16s_C1(d, out, w, fr->precision, fr->pointTransform)
          : rvxiReconstructPredRow_JPEG_16s_C1(d, out - w, out, w, fr->predictor);
      if (st != rvxStatusOk) return *why = "reconstruction: " + std::to_string(st), false;
    }
  }
  return true;
}

// ---- the peer ----

inline bool havePeer() {
  static const int have = system("ffmpeg -hide_banner -loglevel quiet -version > /dev/null 2>&1") == 0;
  return have;
}

// A temporary folder, removed with its files at the end of the scope.
struct TempDir {
  std::string path;
  TempDir() {
    char t[] = "/tmp/rvxj_ljpeg_XXXXXX";
    if (mkdtemp(t)) path = t;
  }
  ~TempDir() {
    if (!path.empty()) (void)!system(("rm -rf '" + path + "'").c_str());
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
};

inline bool writeBytes(const std::string& path, const std::vector<uint8_t>& b) {
  FILE* fp = fopen(path.c_str(), "wb");
  if (!fp) return false;
  const bool ok = fwrite(b.data(), 1, b.size(), fp) == b.size();
  return fclose(fp) == 0 && ok;
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::vector<uint8_t> b;
  FILE* fp = fopen(path.c_str(), "rb");
  if (!fp) return b;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0) b.insert(b.end(), buf, buf + n);
  fclose(fp);
  return b;
}

inline int run(const std::string& cmd) { return system((cmd + " > /dev/null 2>&1").c_str()); }

}  // namespace ljtest

#endif
