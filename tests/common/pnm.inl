// Binary PNM reading for the tests (header-only).
#include <stdio.h>

#include <stdexcept>

namespace rvxtest {

inline Image readPnm(const std::string& path) {
  Image img;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return img;
  char magic[3] = {0};
  int w = 0, h = 0, maxval = 0;
  if (fscanf(f, "%2s %d %d %d", magic, &w, &h, &maxval) == 4 && maxval == 255 &&
      (magic[1] == '6' || magic[1] == '5') && w > 0 && h > 0) {
    fgetc(f);  // the single white-space byte after maxval
    int ch = magic[1] == '6' ? 3 : 1;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * ch);
    if (fread(px.data(), 1, px.size(), f) == px.size()) {
      img.width = w;
      img.height = h;
      img.channels = ch;
      img.pixels = std::move(px);
    }
  }
  fclose(f);
  return img;
}

inline Image readPhoto(const std::string& name) {
  const std::string path = dataPath("images/" + name);
  Image img = readPnm(path);
  if (img.width == 0) throw std::runtime_error("cannot read the test input " + path);
  return img;
}

}  // namespace rvxtest
