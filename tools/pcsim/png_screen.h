// pcsim's picture of the text screen a run left: each cell's glyph in its
// attribute's colours, as the PC's display shows it, and the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcsim/psf_font.h"
#include "sim/machine.h"

namespace pcsim {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

struct ScreenPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;  // palette indices, row after row

  Rgb at(int x, int y) const { return palette[pixels[std::size_t(y) * width + x]]; }
};

// The active page of the text mode the machine stands in: one font cell per
// character, 40-column modes at double width so that every mode fills the
// same width; the 16 colours of the colour modes, the grey shades and
// underline of mode 7. Blinking cells are drawn in their visible phase, the
// cursor (if visible) in its shape and the colour of the character under it.
ScreenPicture draw_text_screen(const sim::Machine& machine, const Font& font);

// Writes the picture as a PNG file with its palette; throws
// std::runtime_error when the file cannot be written.
void write_png_file(const std::string& path, const ScreenPicture& picture);

}  // namespace pcsim
