// The display's character shapes for pcsim's pictures: a console font in the
// PC Screen Font format (PSF1 or PSF2, plain or gzip-compressed), held in
// code page 437 order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcsim {

// A font whose glyph for a byte is the one the PC's text mode shows for it.
struct Font {
  int width = 0;   // dots per glyph row
  int height = 0;  // rows per glyph
  // 256 glyphs in code page 437 order, each `height` rows of
  // bytes_per_row() bytes, the leftmost dot in the top bit.
  std::vector<std::uint8_t> glyphs;

  int bytes_per_row() const { return (width + 7) / 8; }
  bool dot(std::uint8_t character, int row, int column) const {
    const std::size_t start =
        (std::size_t{character} * height + row) * bytes_per_row() + column / 8;
    return (glyphs[start] >> (7 - column % 8)) & 1;
  }
};

// The Debian console font whose glyphs are the VGA's own for code page 437.
constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// A font from the bytes of a PSF1 or PSF2 file. With a Unicode table, each
// code page 437 byte gets the glyph listed for its character (a blank where
// the font has none); without one the glyphs are taken to stand in code page
// 437 order. Throws std::runtime_error on a file that is not such a font.
Font parse_psf_font(const std::vector<std::uint8_t>& bytes);

// Reads a PSF file, gzip-compressed or not; throws std::runtime_error.
Font load_psf_font(const std::string& path);

// The Unicode character that code page 437 shows for a byte.
char32_t cp437_character(std::uint8_t byte);

}  // namespace pcsim
