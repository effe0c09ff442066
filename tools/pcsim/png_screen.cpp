#include "pcsim/png_screen.h"

#include <algorithm>

#include "sim/screen.h"

namespace pcsim {
namespace {

constexpr std::uint8_t kMonochromeMode = 7;

// The 16 colours of the CGA's RGBI signals, as EGA and VGA show them too
// (colour 6 is brown, not dark yellow).
const std::vector<Rgb> kColourPalette = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// A monochrome display knows dark, normal and intense.
constexpr std::uint8_t kMonoDark = 0, kMonoNormal = 1, kMonoIntense = 2;
const std::vector<Rgb> kMonochromePalette = {
    {0x00, 0x00, 0x00}, {0xAA, 0xAA, 0xAA}, {0xFF, 0xFF, 0xFF}};

// The scan lines of a cell that the cursor shape's lines refer to: the
// BIOS gives the shape in the lines of an 8-line colour cell or of the
// 14-line monochrome cell.
constexpr int kColourCellLines = 8;
constexpr int kMonochromeCellLines = 14;
// Mode 7 underlines line 13 of the cell: the last of the MDA's 14, the
// fourteenth of the VGA's 16; a lower cell, its last.
constexpr int kUnderlineLine = 13;

// The characters whose eighth dot column a 9-dot cell repeats in its ninth:
// the line graphics.
constexpr std::uint8_t kFirstLineGraphic = 0xC0, kLastLineGraphic = 0xDF;

struct CellLook {
  std::uint8_t foreground = 0;
  std::uint8_t background = 0;
  bool underline = false;
};

CellLook colour_look(std::uint8_t attribute) {
  return {static_cast<std::uint8_t>(attribute & 0x0F),
          static_cast<std::uint8_t>((attribute >> 4) & 0x07), false};
}

// Mode 7 shows the foreground bright or normal on black, underlined for
// foreground 1; background 7 with foreground 0 is reverse video, and any
// other foreground 0 shows nothing.
CellLook monochrome_look(std::uint8_t attribute) {
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  if (foreground == 0) return {kMonoDark, background == 7 ? kMonoNormal : kMonoDark, false};
  return {(attribute & 0x08) ? kMonoIntense : kMonoNormal, kMonoDark, foreground == 1};
}

struct Cursor {
  bool shown = false;
  int row = 0, column = 0;
  int start = 0, end = 0;  // the shape's first and last line
  bool wraps = false;      // start after end: the 6845 of MDA and CGA shows both ends
};

Cursor cursor_of(const sim::Machine& machine, int rows, int columns) {
  const sim::ScreenCursor place = sim::screen_cursor(machine);
  Cursor cursor;
  cursor.row = place.row;
  cursor.column = place.column;
  cursor.start = sim::high(place.shape) & 0x1F;
  cursor.end = sim::low(place.shape) & 0x1F;
  const bool old_crtc =
      machine.video.adapter == sim::Adapter::mda || machine.video.adapter == sim::Adapter::cga;
  cursor.wraps = cursor.start > cursor.end && old_crtc;
  cursor.shown = sim::cursor_visible(machine) && cursor.row < rows && cursor.column < columns &&
                 (cursor.start <= cursor.end || cursor.wraps);
  return cursor;
}

// Whether a font row lies on one of the shape's lines, the lines scaled from
// the BIOS's cell to the font's.
bool cursor_covers(const Cursor& cursor, int font_row, int font_height, int cell_lines) {
  const int line = font_row * cell_lines / font_height;
  if (cursor.wraps) return line >= cursor.start || line <= cursor.end;
  return line >= cursor.start && line <= cursor.end;
}

// Whether a dot of the cell is lit by the glyph: an 8-dot glyph in a wider
// cell gives the ninth column only to the line graphics.
bool glyph_dot(const Font& font, std::uint8_t character, int row, int column) {
  if (column < font.width) return font.dot(character, row, column);
  const bool line_graphic = character >= kFirstLineGraphic && character <= kLastLineGraphic;
  return line_graphic && font.dot(character, row, font.width - 1);
}

// A 40-column mode shows each dot twice as wide, over the display's width.
int dot_width(int columns) {
  return columns <= 40 ? 2 : 1;
}

}  // namespace

TextDisplay text_display(const sim::Machine& machine) {
  const bool monochrome = sim::video_mode(machine) == kMonochromeMode;
  const int rows = sim::screen_rows(machine);
  switch (machine.video.adapter) {
    case sim::Adapter::mda:
      return {9, 14, 350};
    case sim::Adapter::cga:
      return {8, 8, 200};
    case sim::Adapter::ega:
      // 43 rows are the 8x8 font's over the 350 lines, in mode 7 as well.
      return {monochrome ? 9 : 8, rows == 25 ? 14 : 8, 350};
    case sim::Adapter::vga:
      break;
  }
  // The VGA's 43 rows are those of the EGA's 350 lines; 25 and 50 rows
  // fill its 400.
  if (rows == 25) return {9, 16, 400};
  return {9, 8, rows == 43 ? 350 : 400};
}

PictureSize display_picture_size(const sim::Machine& machine) {
  const TextDisplay display = text_display(machine);
  const int columns = sim::screen_columns(machine);
  return {columns * display.cell_width * dot_width(columns), display.scan_lines};
}

const char* display_font_path(int cell_height) {
  switch (cell_height) {
    case 16:
      return kDefaultFontPath;
    case 14:
      return "/usr/share/consolefonts/Uni2-VGA14.psf.gz";
    case 8:
      return "/usr/share/consolefonts/Uni2-VGA8.psf.gz";
  }
  return nullptr;
}

ScreenPicture draw_text_screen(const sim::Machine& machine, const Font& font) {
  const bool monochrome = sim::video_mode(machine) == kMonochromeMode;
  const int rows = sim::screen_rows(machine);
  const int columns = sim::screen_columns(machine);
  const TextDisplay display = text_display(machine);
  const int dots = dot_width(columns);
  const int glyph_width = font.width == 8 ? display.cell_width : font.width;
  const int cell_width = glyph_width * dots;
  const int cell_lines = monochrome ? kMonochromeCellLines : kColourCellLines;
  const Cursor cursor = cursor_of(machine, rows, columns);

  ScreenPicture picture;
  picture.width = columns * cell_width;
  picture.height = font.height == display.cell_height ? display.scan_lines : rows * font.height;
  picture.palette = monochrome ? kMonochromePalette : kColourPalette;
  picture.pixels.assign(std::size_t(picture.width) * picture.height, 0);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const sim::ScreenCell cell = sim::screen_cell(machine, row, column);
      const CellLook look =
          monochrome ? monochrome_look(cell.attribute) : colour_look(cell.attribute);
      const bool has_cursor = cursor.shown && cursor.row == row && cursor.column == column;
      for (int y = 0; y < font.height; ++y) {
        const bool underlined = look.underline && y == std::min(kUnderlineLine, font.height - 1);
        const bool cursor_line = has_cursor && cursor_covers(cursor, y, font.height, cell_lines);
        std::uint8_t* line =
            &picture
                 .pixels[std::size_t(row * font.height + y) * picture.width + column * cell_width];
        for (int x = 0; x < cell_width; ++x) {
          const bool lit =
              underlined || cursor_line || glyph_dot(font, cell.character, y, x / dots);
          line[x] = lit ? look.foreground : look.background;
        }
      }
    }
  }
  return picture;
}

}  // namespace pcsim
