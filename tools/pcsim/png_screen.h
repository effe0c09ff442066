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

// How the adapter's display shows the text mode the machine stands in: the
// dots of a character cell (9 on the MDA, the VGA and the EGA's mode 7, 8
// on the CGA and the EGA's colour modes), the scan lines of a character row
// (the height of the adapter's font) and of the whole screen.
struct TextDisplay {
  int cell_width = 8;
  int cell_height = 16;
  int scan_lines = 400;
};
TextDisplay text_display(const sim::Machine& machine);

// The picture's size in dots when its font is as high as the display's
// cells (the display's own fonts are): the display's scan lines, and the
// columns' cells, at double width in 40-column modes.
struct PictureSize {
  int width = 0;
  int height = 0;
};
PictureSize display_picture_size(const sim::Machine& machine);

// The Debian console font whose glyphs an adapter's font of that height
// shows: the VGA's 8x16 (console-data), the VGA's 8x14 and 8x8
// (console-setup-linux); nullptr for another height.
const char* display_font_path(int cell_height);

// The active page of the text mode the machine stands in, as its display
// shows it: one cell per character, 40-column modes at double width. A
// font as high as the display's cells fills the display's scan lines (the
// lines below the last row stay black); another font makes the rows its own
// height. An 8-dot font in 9-dot cells leaves the ninth column blank, but
// for C0h to DFh, whose eighth column repeats there so that line graphics
// join. The 16 colours of the colour modes, the grey shades and underline
// of mode 7. Blinking cells are drawn in their visible phase, the cursor (if
// visible) in its shape and the colour of the character under it.
ScreenPicture draw_text_screen(const sim::Machine& machine, const Font& font);

// Writes the picture as a PNG file with its palette; throws
// std::runtime_error when the file cannot be written.
void write_png_file(const std::string& path, const ScreenPicture& picture);

}  // namespace pcsim
