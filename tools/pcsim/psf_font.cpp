#include "pcsim/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

namespace pcsim {
namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr std::uint8_t kPsf1Has512Glyphs = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint16_t kPsf1GlyphEnd = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;

constexpr std::uint32_t kPsf2Magic = 0x864AB572;
constexpr std::size_t kPsf2HeaderSize = 32;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2GlyphEnd = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

constexpr int kCodePageSize = 256;

[[noreturn]] void bad_font(const std::string& what) {
  throw std::runtime_error("not a usable PSF font: " + what);
}

// The font as its file lays it out.
struct FileFont {
  int width = 0;
  int height = 0;
  std::size_t glyph_count = 0;
  std::size_t glyphs_start = 0;
  std::size_t table_start = 0;  // 0: no Unicode table
  // From the Unicode table: the first glyph listed for each character.
  std::map<char32_t, std::size_t> glyph_of;
};

// Where the reading of the Unicode table stands.
struct TableReader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t at;
};

bool at_end(const TableReader& reader) {
  return reader.at >= reader.bytes.size();
}

std::uint8_t next_byte(TableReader& reader) {
  if (at_end(reader)) bad_font("its Unicode table is cut short");
  return reader.bytes[reader.at++];
}

std::uint16_t next_word(TableReader& reader) {
  const std::uint8_t low = next_byte(reader);
  return static_cast<std::uint16_t>(low | next_byte(reader) << 8);
}

std::uint32_t dword_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// One character of a PSF2 table: UTF-8, its first byte already read.
char32_t utf8_character(std::uint8_t first, TableReader& reader) {
  if ((first & 0x80) == 0) return first;
  if ((first & 0xC0) == 0x80 || first >= 0xF8) bad_font("its Unicode table holds broken UTF-8");
  const int following = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
  char32_t character = first & (0x3F >> following);
  for (int i = 0; i < following; ++i) {
    const std::uint8_t next = next_byte(reader);
    if ((next & 0xC0) != 0x80) bad_font("its Unicode table holds broken UTF-8");
    character = character << 6 | (next & 0x3F);
  }
  return character;
}

// Sequences (a character with combining marks) give no glyph of their own
// to a single character: only the entries before the first are kept.
void read_table(const std::vector<std::uint8_t>& bytes, bool psf2, FileFont& font) {
  TableReader reader{bytes, font.table_start};
  for (std::size_t glyph = 0; glyph < font.glyph_count && !at_end(reader); ++glyph) {
    bool in_sequences = false;
    while (true) {
      if (psf2) {
        const std::uint8_t first = next_byte(reader);
        if (first == kPsf2GlyphEnd) break;
        if (first == kPsf2SequenceStart) in_sequences = true;
        if (in_sequences) continue;
        font.glyph_of.emplace(utf8_character(first, reader), glyph);
      } else {
        const std::uint16_t entry = next_word(reader);
        if (entry == kPsf1GlyphEnd) break;
        if (entry == kPsf1SequenceStart) in_sequences = true;
        if (in_sequences) continue;
        font.glyph_of.emplace(entry, glyph);
      }
    }
  }
}

FileFont psf1_layout(const std::vector<std::uint8_t>& bytes) {
  FileFont font;
  const std::uint8_t mode = bytes[2];
  font.width = 8;
  font.height = bytes[3];
  font.glyph_count = mode & kPsf1Has512Glyphs ? 512 : 256;
  font.glyphs_start = kPsf1HeaderSize;
  if (mode & kPsf1HasTable) font.table_start = font.glyphs_start + font.glyph_count * font.height;
  return font;
}

FileFont psf2_layout(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kPsf2HeaderSize) bad_font("its header is cut short");
  FileFont font;
  const std::uint32_t header_size = dword_at(bytes, 8);
  const std::uint32_t flags = dword_at(bytes, 12);
  const std::uint32_t glyph_count = dword_at(bytes, 16);
  const std::uint32_t glyph_bytes = dword_at(bytes, 20);
  const std::uint32_t height = dword_at(bytes, 24);
  const std::uint32_t width = dword_at(bytes, 28);
  if (width == 0 || width > 32 || height == 0 || height > 64 || glyph_count > 0x10000)
    bad_font("its glyph size or count is out of reason");
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  if (glyph_bytes != height * ((width + 7) / 8)) bad_font("its glyph size does not match");
  font.glyph_count = glyph_count;
  font.glyphs_start = header_size;
  if (flags & kPsf2HasTable) font.table_start = font.glyphs_start + glyph_count * glyph_bytes;
  return font;
}

}  // namespace

Font parse_psf_font(const std::vector<std::uint8_t>& bytes) {
  const bool psf1 =
      bytes.size() >= kPsf1HeaderSize && bytes[0] == kPsf1Magic[0] && bytes[1] == kPsf1Magic[1];
  const bool psf2 = bytes.size() >= 4 && dword_at(bytes, 0) == kPsf2Magic;
  if (!psf1 && !psf2) bad_font("no PSF1 or PSF2 header");
  FileFont layout = psf1 ? psf1_layout(bytes) : psf2_layout(bytes);
  if (layout.height == 0) bad_font("its glyphs have no rows");

  Font font;
  font.width = layout.width;
  font.height = layout.height;
  const std::size_t glyph_size = std::size_t(font.height) * font.bytes_per_row();
  if (layout.glyphs_start + layout.glyph_count * glyph_size > bytes.size())
    bad_font("its glyphs are cut short");
  if (layout.table_start) read_table(bytes, psf2, layout);
  if (layout.glyph_of.empty() && layout.glyph_count < kCodePageSize)
    bad_font("fewer than 256 glyphs and no Unicode table");

  font.glyphs.assign(kCodePageSize * glyph_size, 0);
  for (int byte = 0; byte < kCodePageSize; ++byte) {
    std::size_t glyph = static_cast<std::size_t>(byte);
    if (!layout.glyph_of.empty()) {
      const auto found = layout.glyph_of.find(cp437_character(static_cast<std::uint8_t>(byte)));
      if (found == layout.glyph_of.end()) continue;
      glyph = found->second;
    }
    const auto source =
        bytes.begin() + static_cast<std::ptrdiff_t>(layout.glyphs_start + glyph * glyph_size);
    std::copy(source, source + static_cast<std::ptrdiff_t>(glyph_size),
              font.glyphs.begin() + static_cast<std::ptrdiff_t>(byte * glyph_size));
  }
  return font;
}

Font load_psf_font(const std::string& path) {
  // gzread reads an uncompressed file as it is.
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot read the font " + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  if (got < 0) {
    // A folder opens, and fails at the read; zlib's own errors have their
    // own words.
    int error = Z_OK;
    const char* zlib_reason = gzerror(file, &error);
    const std::string reason = error == Z_ERRNO ? std::strerror(errno) : zlib_reason;
    gzclose(file);
    throw std::runtime_error("cannot read the font " + path + ": " + reason);
  }
  gzclose(file);
  try {
    return parse_psf_font(bytes);
  } catch (const std::runtime_error& bad) {
    throw std::runtime_error(path + ": " + bad.what());
  }
}

}  // namespace pcsim
