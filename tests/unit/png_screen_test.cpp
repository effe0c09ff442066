#include "pcsim/png_screen.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "pcsim/psf_font.h"
#include "png_pixels.h"
#include "sim/machine.h"
#include "sim/screen.h"

namespace {

using pcsim::Rgb;

const Rgb kBlack{0x00, 0x00, 0x00};
const Rgb kBlue{0x00, 0x00, 0xAA};
const Rgb kBrown{0xAA, 0x55, 0x00};
const Rgb kGrey{0xAA, 0xAA, 0xAA};
const Rgb kRed{0xAA, 0x00, 0x00};
const Rgb kYellow{0xFF, 0xFF, 0x55};
const Rgb kWhite{0xFF, 0xFF, 0xFF};

// A font of `height` rows whose glyph for byte b has, in row r, the bits of
// b + r: every glyph and row differs, and byte 0 row 0 is blank.
pcsim::Font counting_font(int height) {
  pcsim::Font font;
  font.width = 8;
  font.height = height;
  for (int byte = 0; byte < 256; ++byte) {
    for (int row = 0; row < height; ++row)
      font.glyphs.push_back(static_cast<std::uint8_t>(byte == 0 ? 0 : byte + row));
  }
  return font;
}

sim::Machine machine_in_mode(std::uint8_t mode, sim::Adapter adapter = sim::Adapter::vga,
                             std::uint8_t rows = 25) {
  sim::Machine machine;
  sim::power_on(machine);
  machine.video.adapter = adapter;
  sim::set_text_mode(machine, mode, rows);
  return machine;
}

void put_cell(sim::Machine& machine, int row, int column, std::uint8_t character,
              std::uint8_t attribute) {
  const std::uint32_t base = sim::display_memory(sim::video_mode(machine));
  const std::uint32_t cell = base + std::uint32_t(row * sim::screen_columns(machine) + column) * 2;
  machine.memory[cell] = character;
  machine.memory[cell + 1] = attribute;
}

void set_cursor_shape(sim::Machine& machine, std::uint16_t shape) {
  sim::Registers r;
  r.ax = 0x0100;
  r.cx = shape;
  sim::interrupt(machine, 0x10, r);
}

// Whether a dot of a cell of `cell_dots` columns is the glyph's: past the
// font's 8 columns only the line graphics C0h-DFh repeat their eighth.
bool glyph_dot(const pcsim::Font& font, std::uint8_t character, int y, int x) {
  if (x < font.width) return font.dot(character, y, x);
  return character >= 0xC0 && character <= 0xDF && font.dot(character, y, font.width - 1);
}

// Every pixel of a cell: the glyph's dots in `lit`, the rest in `unlit`;
// `extra_rows` are the cell's rows lit across (cursor or underline).
void expect_cell(const pcsim::ScreenPicture& picture, const pcsim::Font& font, int row, int column,
                 std::uint8_t character, Rgb lit, Rgb unlit,
                 const std::vector<int>& extra_rows = {}, int cell_dots = 8, int dot_width = 1) {
  const int cell_width = cell_dots * dot_width;
  for (int y = 0; y < font.height; ++y) {
    const bool lit_across = std::find(extra_rows.begin(), extra_rows.end(), y) != extra_rows.end();
    for (int x = 0; x < cell_width; ++x) {
      const bool dot = lit_across || glyph_dot(font, character, y, x / dot_width);
      ASSERT_EQ(picture.at(column * cell_width + x, row * font.height + y), dot ? lit : unlit)
          << "cell " << row << "," << column << " dot " << x << "," << y;
    }
  }
}

TEST(PngScreen, TheColourModesShowEachCellsGlyphInItsAttributesColours) {
  const pcsim::Font font = counting_font(14);
  sim::Machine machine = machine_in_mode(3, sim::Adapter::ega);
  set_cursor_shape(machine, 0x2000);
  put_cell(machine, 0, 0, 'A', 0x1E);    // yellow on blue
  put_cell(machine, 3, 79, 0xC9, 0x46);  // brown on red
  put_cell(machine, 24, 5, 'z', 0xCE);   // blinking: drawn in its visible phase
  const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, font);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 350);
  expect_cell(picture, font, 0, 0, 'A', kYellow, kBlue);
  expect_cell(picture, font, 3, 79, 0xC9, kBrown, kRed);
  expect_cell(picture, font, 24, 5, 'z', kYellow, kRed);
  expect_cell(picture, font, 10, 10, ' ', kGrey, kBlack);
}

TEST(PngScreen, FortyColumnModesDrawEachDotTwiceAsWide) {
  const pcsim::Font font = counting_font(8);
  sim::Machine machine = machine_in_mode(1, sim::Adapter::cga);
  set_cursor_shape(machine, 0x2000);
  put_cell(machine, 2, 39, 'Q', 0x07);
  const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, font);
  ASSERT_EQ(picture.width, 640);
  expect_cell(picture, font, 2, 39, 'Q', kGrey, kBlack, {}, 8, 2);
}

struct DisplayCase {
  const char* what;
  sim::Adapter adapter;
  std::uint8_t mode;
  std::uint8_t rows;
  int cell_width, cell_height, width, height;
};

// Each adapter's own raster: its cells' dots and lines, its scan lines.
TEST(PngScreen, EachAdapterShowsItsOwnCellsAndScanLines) {
  const DisplayCase cases[] = {
      {"MDA", sim::Adapter::mda, 7, 25, 9, 14, 720, 350},
      {"CGA", sim::Adapter::cga, 3, 25, 8, 8, 640, 200},
      {"CGA, 40 columns", sim::Adapter::cga, 1, 25, 8, 8, 640, 200},
      {"EGA", sim::Adapter::ega, 3, 25, 8, 14, 640, 350},
      {"EGA, 43 rows", sim::Adapter::ega, 3, 43, 8, 8, 640, 350},
      {"EGA, mode 7", sim::Adapter::ega, 7, 25, 9, 14, 720, 350},
      {"EGA, mode 7 at 43 rows", sim::Adapter::ega, 7, 43, 9, 8, 720, 350},
      {"VGA", sim::Adapter::vga, 3, 25, 9, 16, 720, 400},
      {"VGA, 40 columns", sim::Adapter::vga, 0, 25, 9, 16, 720, 400},
      {"VGA, 43 rows", sim::Adapter::vga, 3, 43, 9, 8, 720, 350},
      {"VGA, 50 rows", sim::Adapter::vga, 3, 50, 9, 8, 720, 400},
      {"VGA, mode 7", sim::Adapter::vga, 7, 25, 9, 16, 720, 400},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.what);
    const sim::Machine machine = machine_in_mode(c.mode, c.adapter, c.rows);
    const pcsim::TextDisplay display = pcsim::text_display(machine);
    EXPECT_EQ(display.cell_width, c.cell_width);
    EXPECT_EQ(display.cell_height, c.cell_height);
    const pcsim::ScreenPicture picture =
        pcsim::draw_text_screen(machine, counting_font(c.cell_height));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
  }
}

// The VGA's 43 rows of 8 lines leave 6 of its 350 below them, black.
TEST(PngScreen, ScanLinesBelowTheLastRowStayBlack) {
  const pcsim::Font font = counting_font(8);
  sim::Machine machine = machine_in_mode(3, sim::Adapter::vga, 43);
  for (int column = 0; column < 80; ++column) put_cell(machine, 42, column, 0xDB, 0x7F);
  const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, font);
  for (int y = 43 * 8; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) ASSERT_EQ(picture.at(x, y), kBlack) << x << "," << y;
  }
}

TEST(PngScreen, AFontOfAnotherHeightMakesTheRowsItsOwnHeight) {
  const sim::Machine machine = machine_in_mode(3, sim::Adapter::vga);
  const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, counting_font(8));
  EXPECT_EQ(picture.width, 720);
  EXPECT_EQ(picture.height, 25 * 8);
}

// In 9-dot cells the ninth column repeats the eighth for the line graphics
// C0h-DFh only, so that their lines join; every other glyph leaves it blank.
TEST(PngScreen, NineDotCellsRepeatTheEighthColumnForLineGraphics) {
  const pcsim::Font font = counting_font(16);
  sim::Machine machine = machine_in_mode(3, sim::Adapter::vga);
  set_cursor_shape(machine, 0x2000);
  const std::uint8_t characters[] = {'A', 0xB3, 0xBF, 0xC0, 0xC4, 0xDA, 0xDF, 0xE0, 0xFF};
  for (std::size_t i = 0; i < std::size(characters); ++i)
    put_cell(machine, 0, int(i), characters[i], 0x07);
  const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, font);
  for (std::size_t i = 0; i < std::size(characters); ++i) {
    SCOPED_TRACE(int(characters[i]));
    expect_cell(picture, font, 0, int(i), characters[i], kGrey, kBlack, {}, 9);
  }
}

// Mode 7: the underline stands on line 13 of the cell, the last of the
// MDA's 14.
TEST(PngScreen, Mode7ShowsNormalIntenseUnderlinedReverseAndHiddenCells) {
  const pcsim::Font font = counting_font(14);
  sim::Machine machine = machine_in_mode(7, sim::Adapter::mda);
  set_cursor_shape(machine, 0x2000);
  const struct {
    std::uint8_t attribute;
    Rgb lit, unlit;
    bool underlined;
  } cells[] = {
      {0x07, kGrey, kBlack, false},  {0x0F, kWhite, kBlack, false}, {0x01, kGrey, kBlack, true},
      {0x89, kWhite, kBlack, true},  {0x70, kBlack, kGrey, false},  {0xF0, kBlack, kGrey, false},
      {0x00, kBlack, kBlack, false}, {0x40, kBlack, kBlack, false}, {0x1F, kWhite, kBlack, false},
  };
  for (std::size_t i = 0; i < std::size(cells); ++i)
    put_cell(machine, 1, int(i), 'M', cells[i].attribute);
  const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, font);
  ASSERT_EQ(picture.width, 720);
  ASSERT_EQ(picture.height, 350);
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    SCOPED_TRACE(cells[i].attribute);
    expect_cell(picture, font, 1, int(i), 'M', cells[i].lit, cells[i].unlit,
                cells[i].underlined ? std::vector<int>{13} : std::vector<int>{}, 9);
  }
}

struct CursorCase {
  const char* what;
  std::uint8_t mode;
  sim::Adapter adapter;
  int font_height;
  std::uint16_t shape;  // 0: the mode's own
  std::vector<int> rows;
};

// The shape's lines are those of the BIOS's cell (8 lines in the colour
// modes, 14 in mode 7), scaled to the font's.
TEST(PngScreen, TheCursorTakesItsShapesLinesInTheForegroundColour) {
  const CursorCase cases[] = {
      {"colour mode, its own shape", 3, sim::Adapter::vga, 8, 0, {6, 7}},
      {"colour mode, 16-row font", 3, sim::Adapter::vga, 16, 0, {12, 13, 14, 15}},
      {"block", 3, sim::Adapter::ega, 8, 0x0007, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"mode 7, its own shape", 7, sim::Adapter::mda, 14, 0, {11, 12}},
      {"start after end on a CGA: both ends", 3, sim::Adapter::cga, 8, 0x0601, {0, 1, 6, 7}},
      {"start after end on a VGA: none", 3, sim::Adapter::vga, 8, 0x0601, {}},
      {"hidden", 3, sim::Adapter::vga, 8, 0x2607, {}},
  };
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.what);
    const pcsim::Font font = counting_font(c.font_height);
    sim::Machine machine = machine_in_mode(c.mode, c.adapter);
    if (c.shape) set_cursor_shape(machine, c.shape);
    sim::place_cursor(machine, 4, 7);
    put_cell(machine, 4, 7, 0, c.mode == 7 ? 0x0F : 0x2E);
    const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, font);
    const Rgb lit = c.mode == 7 ? kWhite : kYellow;
    const Rgb unlit = c.mode == 7 ? kBlack : Rgb{0x00, 0xAA, 0x00};
    expect_cell(picture, font, 4, 7, 0, lit, unlit, c.rows,
                pcsim::text_display(machine).cell_width);
  }
}

TEST(PngScreen, ACursorBeyondTheScreenIsNotDrawn) {
  const pcsim::Font font = counting_font(8);
  sim::Machine machine = machine_in_mode(3);
  set_cursor_shape(machine, 0x2000);
  const pcsim::ScreenPicture without_cursor = pcsim::draw_text_screen(machine, font);
  set_cursor_shape(machine, 0x0007);
  sim::place_cursor(machine, 30, 7);
  EXPECT_EQ(pcsim::draw_text_screen(machine, font).pixels, without_cursor.pixels);
  sim::place_cursor(machine, 24, 7);
  EXPECT_NE(pcsim::draw_text_screen(machine, font).pixels, without_cursor.pixels);
}

std::string temporary_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("png_screen_test_" + std::to_string(getpid()) + "_" + name))
      .string();
}

TEST(PngScreen, ThePngFileHoldsThePicturesPixelsWithItsPalette) {
  const pcsim::Font font = counting_font(8);
  sim::Machine machine = machine_in_mode(3);
  for (int column = 0; column < 16; ++column)
    put_cell(machine, 0, column, static_cast<std::uint8_t>('0' + column),
             static_cast<std::uint8_t>(column << 4 | (15 - column)));
  const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, font);
  const std::string path = temporary_path("screen.png");
  pcsim::write_png_file(path, picture);

  const PngPixels file = read_png_pixels(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(file.read) << file.error;
  EXPECT_TRUE(file.has_palette);
  EXPECT_EQ(file.palette_size, 16u);
  std::string mismatch;
  EXPECT_TRUE(same_pixels(file, picture, mismatch)) << mismatch;
}

TEST(PngScreen, AFileThatCannotBeWrittenIsAnError) {
  const pcsim::Font font = counting_font(8);
  const sim::Machine machine = machine_in_mode(3);
  EXPECT_THROW(
      pcsim::write_png_file("/nonexistent/dir/screen.png", pcsim::draw_text_screen(machine, font)),
      std::runtime_error);
}

// The picture written where a file may grow to 64 bytes only, as a full
// disk stops a write half-way; the message goes to standard error once
// files may grow again (the test reads it from one).
[[noreturn]] void write_past_a_size_limit(const std::string& path,
                                          const pcsim::ScreenPicture& picture) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit before = limit;
  limit.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &limit);
  try {
    pcsim::write_png_file(path, picture);
  } catch (const std::runtime_error& bad) {
    setrlimit(RLIMIT_FSIZE, &before);
    std::fprintf(stderr, "%s\n", bad.what());
    std::_Exit(0);
  }
  std::_Exit(1);
}

TEST(PngScreen, AWriteThatFailsHalfWaySaysWhyAndLeavesTheFile) {
  const pcsim::ScreenPicture picture =
      pcsim::draw_text_screen(machine_in_mode(3), counting_font(8));
  const std::string path = temporary_path("limited.png");
  std::ofstream(path) << "an earlier picture";

  EXPECT_EXIT(write_past_a_size_limit(path, picture), testing::ExitedWithCode(0),
              "cannot write the picture .*limited.png: File too large");

  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

}  // namespace
