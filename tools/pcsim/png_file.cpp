// The picture as a palette PNG: a text screen has at most 16 colours, so an
// indexed image keeps the file small.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "pcsim/png_screen.h"

namespace pcsim {

// Written through a file of our own: libpng's own file writer removes the
// file it could not write, whatever it was (a device, for one).
void write_png_file(const std::string& path, const ScreenPicture& picture) {
  const auto cannot_write = [&path](const std::string& reason) {
    return std::runtime_error("cannot write the picture " + path + ": " + reason);
  };
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw cannot_write(std::strerror(errno));
  std::vector<std::uint8_t> colour_map;
  for (const Rgb& colour : picture.palette) {
    colour_map.insert(colour_map.end(), {colour.red, colour.green, colour.blue});
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(picture.palette.size());
  const bool encoded = png_image_write_to_stdio(&image, file, 0, picture.pixels.data(),
                                                picture.width, colour_map.data());
  int error = std::ferror(file) ? errno : 0;
  const std::string message = image.message;
  png_image_free(&image);
  if (std::fclose(file) != 0 && error == 0) error = errno;
  // A file that refused the bytes has the system's reason; libpng's own
  // failures have libpng's.
  if (error != 0) throw cannot_write(std::strerror(error));
  if (!encoded) throw cannot_write(message);
}

}  // namespace pcsim
