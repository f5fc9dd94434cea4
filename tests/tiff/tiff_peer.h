// libtiff as a PackBits peer: one-row strips written and read through a
// temporary file.
#ifndef RVXJ_TESTS_TIFF_TIFF_PEER_H
#define RVXJ_TESTS_TIFF_TIFF_PEER_H

#include <stdint.h>
#include <tiffio.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tiffpeer {

using Bytes = std::vector<uint8_t>;

inline std::string tempName() {
  static std::atomic<int> counter{0};
  return testing::TempDir() + "rvxj_packbits_" + std::to_string(getpid()) + "_" +
         std::to_string(counter++) + ".tif";
}

// Sets the tags of an 8-bit grey image of `rows` rows of `width` bytes, one
// row per strip, PackBits compressed.
inline void setTags(TIFF* tif, int width, int rows) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rows));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
}

// libtiff's PackBits strips for the rows (all of one width).
inline std::vector<Bytes> encodeRows(const std::vector<Bytes>& rows) {
  std::vector<Bytes> strips;
  const std::string name = tempName();
  TIFF* tif = TIFFOpen(name.c_str(), "w");
  if (!tif) return strips;
  const int width = static_cast<int>(rows[0].size());
  setTags(tif, width, static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    Bytes row = rows[r];
    if (TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(r), 0) < 0) {
      TIFFClose(tif);
      unlink(name.c_str());
      return strips;
    }
  }
  TIFFClose(tif);
  tif = TIFFOpen(name.c_str(), "r");
  if (tif) {
    for (tstrip_t s = 0; s < TIFFNumberOfStrips(tif); ++s) {
      Bytes raw(TIFFGetStrileByteCount(tif, s));
      if (TIFFReadRawStrip(tif, s, raw.data(), static_cast<tmsize_t>(raw.size())) < 0) break;
      strips.push_back(raw);
    }
    TIFFClose(tif);
  }
  unlink(name.c_str());
  return strips;
}

// libtiff's decoding of the given raw PackBits strips as rows of `width`
// bytes; empty when libtiff fails.
inline std::vector<Bytes> decodeStrips(const std::vector<Bytes>& strips, int width) {
  std::vector<Bytes> rows;
  const std::string name = tempName();
  TIFF* tif = TIFFOpen(name.c_str(), "w");
  if (!tif) return rows;
  setTags(tif, width, static_cast<int>(strips.size()));
  for (size_t s = 0; s < strips.size(); ++s) {
    Bytes raw = strips[s];
    if (TIFFWriteRawStrip(tif, static_cast<uint32_t>(s), raw.data(),
                          static_cast<tmsize_t>(raw.size())) < 0) {
      TIFFClose(tif);
      unlink(name.c_str());
      return rows;
    }
  }
  TIFFClose(tif);
  tif = TIFFOpen(name.c_str(), "r");
  if (tif) {
    for (uint32_t r = 0; r < strips.size(); ++r) {
      Bytes row(width);
      if (TIFFReadEncodedStrip(tif, r, row.data(), width) != width) {
        rows.clear();
        break;
      }
      rows.push_back(row);
    }
    TIFFClose(tif);
  }
  unlink(name.c_str());
  return rows;
}

}  // namespace tiffpeer

#endif
