// The tests' view of a PNG file: its pixels as RGB, read with libpng.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/png_screen.h"

struct PngPixels {
  bool read = false;
  std::string error;
  bool has_palette = false;
  unsigned palette_size = 0;
  unsigned width = 0, height = 0;
  std::vector<pcsim::Rgb> pixels;  // row after row

  pcsim::Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

inline PngPixels read_png_pixels(const std::string& path) {
  PngPixels file;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    file.error = image.message;
    return file;
  }
  file.has_palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  file.palette_size = image.colormap_entries;
  file.width = image.width;
  file.height = image.height;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    file.error = image.message;
    return file;
  }
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    file.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
  file.read = true;
  return file;
}

// Whether every pixel of the file is the picture's; `mismatch` names the first that is not.
inline bool same_pixels(const PngPixels& file, const pcsim::ScreenPicture& picture,
                        std::string& mismatch) {
  if (file.width != unsigned(picture.width) || file.height != unsigned(picture.height)) {
    mismatch = "size " + std::to_string(file.width) + "x" + std::to_string(file.height) + ", not " +
               std::to_string(picture.width) + "x" + std::to_string(picture.height);
    return false;
  }
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!(file.at(x, y) == picture.at(x, y))) {
        mismatch = "pixel " + std::to_string(x) + "," + std::to_string(y);
        return false;
      }
    }
  }
  return true;
}
