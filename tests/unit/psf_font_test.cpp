#include "pcsim/psf_font.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pcsim/png_screen.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kHeight = 4;

// A row pattern that differs for every glyph and row.
std::uint8_t pattern(int glyph, int row) {
  return static_cast<std::uint8_t>(glyph * 7 + row * 61 + 1);
}

void append_word(Bytes& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void append_utf8(Bytes& bytes, char32_t c) {
  if (c < 0x80) {
    bytes.push_back(static_cast<std::uint8_t>(c));
  } else if (c < 0x800) {
    bytes.insert(bytes.end(), {std::uint8_t(0xC0 | c >> 6), std::uint8_t(0x80 | (c & 0x3F))});
  } else {
    bytes.insert(bytes.end(), {std::uint8_t(0xE0 | c >> 12), std::uint8_t(0x80 | (c >> 6 & 0x3F)),
                               std::uint8_t(0x80 | (c & 0x3F))});
  }
}

// A PSF1 font of 256 glyphs of kHeight rows; with `table`, glyph g is listed
// for the character that code page 437 shows for byte 255 - g.
Bytes psf1_font(bool table) {
  Bytes bytes = {0x36, 0x04, static_cast<std::uint8_t>(table ? 0x02 : 0x00), kHeight};
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int row = 0; row < kHeight; ++row) bytes.push_back(pattern(glyph, row));
  }
  if (!table) return bytes;
  for (int glyph = 0; glyph < 256; ++glyph) {
    append_word(bytes, pcsim::cp437_character(static_cast<std::uint8_t>(255 - glyph)), 2);
    // A sequence (A with a combining acute) is no glyph for A alone.
    if (glyph == 0) {
      for (std::uint32_t entry : {0xFFFEu, std::uint32_t{'A'}, 0x0301u})
        append_word(bytes, entry, 2);
    }
    append_word(bytes, 0xFFFF, 2);
  }
  return bytes;
}

constexpr int kWideWidth = 10;

// A PSF2 font of three 10-dot glyphs: a box corner, "A" and e acute.
Bytes psf2_font() {
  const std::vector<char32_t> characters = {0x2554, 'A', 0x00E9};
  Bytes bytes;
  append_word(bytes, 0x864AB572, 4);
  append_word(bytes, 0, 4);
  append_word(bytes, 32, 4);  // header size
  append_word(bytes, 1, 4);   // has a Unicode table
  append_word(bytes, static_cast<std::uint32_t>(characters.size()), 4);
  append_word(bytes, kHeight * 2, 4);
  append_word(bytes, kHeight, 4);
  append_word(bytes, kWideWidth, 4);
  for (std::size_t glyph = 0; glyph < characters.size(); ++glyph) {
    for (int row = 0; row < kHeight; ++row) {
      bytes.push_back(pattern(static_cast<int>(glyph), row));
      bytes.push_back(static_cast<std::uint8_t>(row % 2 ? 0x40 : 0x80));  // dots 8 and 9
    }
  }
  for (char32_t c : characters) {
    append_utf8(bytes, c);
    bytes.push_back(0xFF);
  }
  return bytes;
}

// The glyph's rows as bytes, read back dot by dot.
std::vector<std::uint8_t> rows_of(const pcsim::Font& font, std::uint8_t character) {
  std::vector<std::uint8_t> rows;
  for (int row = 0; row < font.height; ++row) {
    std::uint8_t bits = 0;
    for (int column = 0; column < 8; ++column)
      bits = static_cast<std::uint8_t>(bits << 1 | font.dot(character, row, column));
    rows.push_back(bits);
  }
  return rows;
}

std::vector<std::uint8_t> pattern_rows(int glyph) {
  std::vector<std::uint8_t> rows;
  for (int row = 0; row < kHeight; ++row) rows.push_back(pattern(glyph, row));
  return rows;
}

std::string temporary_path(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("psf_font_test_" + std::to_string(getpid()) + "_" + name))
      .string();
}

TEST(PsfFont, WithoutATableTheGlyphsStandInCodePage437Order) {
  const pcsim::Font font = pcsim::parse_psf_font(psf1_font(false));
  EXPECT_EQ(font.width, 8);
  EXPECT_EQ(font.height, kHeight);
  for (int byte : {0x00, 0x41, 0xC9, 0xFF}) {
    EXPECT_EQ(rows_of(font, static_cast<std::uint8_t>(byte)), pattern_rows(byte)) << byte;
  }
}

TEST(PsfFont, AUnicodeTableGivesEachByteTheGlyphOfItsCharacter) {
  const pcsim::Font font = pcsim::parse_psf_font(psf1_font(true));
  for (int byte : {0x01, 0x41, 0x7F, 0xB0, 0xC9, 0xFF}) {
    EXPECT_EQ(rows_of(font, static_cast<std::uint8_t>(byte)), pattern_rows(255 - byte)) << byte;
  }
  // Byte 0 shows the space's glyph.
  EXPECT_EQ(rows_of(font, 0x00), pattern_rows(255 - 0x20));
}

TEST(PsfFont, Psf2GlyphsWiderThanEightDotsAndUtf8TableEntries) {
  const pcsim::Font font = pcsim::parse_psf_font(psf2_font());
  EXPECT_EQ(font.width, kWideWidth);
  EXPECT_EQ(font.height, kHeight);
  const struct {
    std::uint8_t byte;
    int glyph;
  } shown[] = {{0xC9, 0}, {'A', 1}, {0x82, 2}};
  for (const auto& cell : shown) {
    EXPECT_EQ(rows_of(font, cell.byte), pattern_rows(cell.glyph)) << int(cell.byte);
    for (int row = 0; row < kHeight; ++row) {
      EXPECT_EQ(font.dot(cell.byte, row, 8), row % 2 == 0);
      EXPECT_EQ(font.dot(cell.byte, row, 9), row % 2 == 1);
    }
  }
  // A character the font lacks shows blank.
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWideWidth; ++column) EXPECT_FALSE(font.dot('B', row, column));
  }
}

TEST(PsfFont, ReadsGzipCompressedAndPlainFiles) {
  const Bytes bytes = psf1_font(true);
  const std::string compressed = temporary_path("font.psf.gz");
  gzFile file = gzopen(compressed.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())), int(bytes.size()));
  ASSERT_EQ(gzclose(file), Z_OK);
  const std::string plain = temporary_path("font.psf");
  std::ofstream(plain, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  const pcsim::Font expected = pcsim::parse_psf_font(bytes);
  EXPECT_EQ(pcsim::load_psf_font(compressed).glyphs, expected.glyphs);
  EXPECT_EQ(pcsim::load_psf_font(plain).glyphs, expected.glyphs);
  std::filesystem::remove(compressed);
  std::filesystem::remove(plain);
}

TEST(PsfFont, RefusesWhatIsNoUsableFont) {
  Bytes cut_glyphs = psf1_font(false);
  cut_glyphs.resize(cut_glyphs.size() - 1);
  Bytes cut_table = psf1_font(true);
  cut_table.resize(cut_table.size() - 1);
  Bytes cut_header = psf2_font();
  cut_header.resize(20);
  Bytes few_glyphs = psf2_font();
  few_glyphs[12] = 0;  // no Unicode table for its three glyphs
  Bytes glyph_size = psf2_font();
  glyph_size[20] = 3;
  Bytes broken_utf8 = psf2_font();
  broken_utf8[32 + 3 * kHeight * 2 + 1] = 'x';  // inside the box corner's three bytes
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"another format", {'G', 'I', 'F', '8', '9', 'a'}},
      {"PSF1 glyphs cut short", cut_glyphs},
      {"PSF1 table cut short", cut_table},
      {"PSF2 header cut short", cut_header},
      {"fewer than 256 glyphs without a table", few_glyphs},
      {"glyph size that does not match", glyph_size},
      {"broken UTF-8", broken_utf8},
  };
  for (const auto& bad : cases) {
    EXPECT_THROW(pcsim::parse_psf_font(bad.bytes), std::runtime_error) << bad.what;
  }
}

TEST(PsfFont, AMissingFileIsNamedInTheError) {
  try {
    pcsim::load_psf_font("/nonexistent/font.psf.gz");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/font.psf.gz"), std::string::npos);
  }
}

// The font pcsim draws with by default: the VGA's glyphs, already in code
// page 437 order, so the Unicode table takes every byte to its own glyph.
TEST(PsfFont, TheSystemFontIsTheVgaCodePage437Font) {
  if (!std::filesystem::exists(pcsim::kDefaultFontPath))
    GTEST_SKIP() << pcsim::kDefaultFontPath << " is missing (Debian package console-data)";
  const pcsim::Font font = pcsim::load_psf_font(pcsim::kDefaultFontPath);
  ASSERT_EQ(font.width, 8);
  ASSERT_EQ(font.height, 16);

  gzFile file = gzopen(pcsim::kDefaultFontPath, "rb");
  ASSERT_NE(file, nullptr);
  Bytes raw(4 + 256 * 16);
  ASSERT_EQ(gzread(file, raw.data(), static_cast<unsigned>(raw.size())), int(raw.size()));
  gzclose(file);
  for (int byte = 1; byte < 256; ++byte) {
    const Bytes own(raw.begin() + 4 + byte * 16, raw.begin() + 4 + (byte + 1) * 16);
    EXPECT_EQ(rows_of(font, static_cast<std::uint8_t>(byte)), own) << byte;
  }
  const std::vector<std::uint8_t> full_block(16, 0xFF);
  EXPECT_EQ(rows_of(font, 0xDB), full_block);
  EXPECT_EQ(rows_of(font, 0x00), std::vector<std::uint8_t>(16, 0x00));
}

// The fonts of the adapters' cells, 8 dots wide as the character
// generators are, each as high as its cells.
TEST(PsfFont, EachCellHeightHasAFontOfThatHeight) {
  for (int height : {8, 14, 16}) {
    SCOPED_TRACE(height);
    const char* const path = pcsim::display_font_path(height);
    ASSERT_NE(path, nullptr);
    if (!std::filesystem::exists(path))
      GTEST_SKIP() << path << " is missing (Debian packages console-data, console-setup-linux)";
    const pcsim::Font font = pcsim::load_psf_font(path);
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, height);
    EXPECT_NE(rows_of(font, 'A'), std::vector<std::uint8_t>(height, 0x00));
    EXPECT_EQ(rows_of(font, 0xDB), std::vector<std::uint8_t>(height, 0xFF));
  }
  EXPECT_EQ(pcsim::display_font_path(12), nullptr);
}

}  // namespace
