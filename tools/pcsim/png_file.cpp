// The picture as a palette PNG: a text screen has at most 16 colours, so an
// indexed image keeps the file small.
#include <png.h>

#include <stdexcept>

#include "pcsim/png_screen.h"

namespace pcsim {

void write_png_file(const std::string& path, const ScreenPicture& picture) {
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
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(),
                                               picture.width, colour_map.data());
  const std::string message = image.message;
  png_image_free(&image);
  if (!written) throw std::runtime_error("cannot write the picture " + path + ": " + message);
}

}  // namespace pcsim
