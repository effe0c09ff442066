/*
 * Checks the simulated video BIOS by raising interrupt 10h and comparing three views of the
 * result: the returned registers, the BIOS data area and display memory. Small helpers pack the
 * registers, feed text through teletype output and read back words, rows and attributes. The tests
 * cover power-on state, teletype scrolling, cursor and mode requests, what the different adapters
 * support, and window scrolling. Mode, cursors and screen contents live in the machine, so the
 * requests within a test build on one another and their order counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sim/machine.h"
#include "sim/screen.h"
#include "sim_requests.h"

namespace {

using testing_support::powered_on;

sim::Registers video(sim::Machine& machine, std::uint16_t ax, std::uint16_t bx = 0,
                     std::uint16_t cx = 0, std::uint16_t dx = 0) {
  return testing_support::request(machine, 0x10, ax, bx, cx, dx);
}

void teletype(sim::Machine& machine, const std::string& text) {
  // AH 0Eh with the character in AL. Going through uint8_t keeps a character above 7Fh from
  // sign-extending and overwriting AH.
  for (char c : text) video(machine, static_cast<std::uint16_t>(0x0E00 | std::uint8_t(c)));
}

std::uint8_t bda(const sim::Machine& machine, std::uint32_t offset) {
  return machine.memory[sim::kBiosData + offset];
}
std::uint16_t bda_word(const sim::Machine& machine, std::uint32_t offset) {
  return sim::word_at(machine, sim::kBiosData + offset);
}

// The text must not be longer than width, since the subtraction is unsigned.
std::string padded(const std::string& text, std::size_t width = 80) {
  return text + std::string(width - text.size(), ' ');
}

// Holds for page 0 of an 80-column colour text mode only. A cell is a character byte followed by
// its attribute, so row 23, column 79 is cell 1919 and its attribute lies at 0xB8000 + 3839.
std::uint8_t attribute_at(const sim::Machine& machine, std::uint8_t row, std::uint8_t column) {
  return machine.memory[0xB8000 + (row * 80 + column) * 2 + 1];
}

// Gives the rows distinct text, so a scroll by one line shows as "row 1" standing on row 0.
void number_rows(sim::Machine& machine) {
  for (int row = 0; row < sim::screen_rows(machine); ++row)
    sim::write_screen_row(machine, static_cast<std::uint8_t>(row), "row " + std::to_string(row));
}

TEST(SimVideo, PowerOnGivesABlankMode3ScreenWithAConsistentBiosDataArea) {
  const sim::Machine machine = powered_on();
  EXPECT_EQ(bda(machine, sim::kBdaMode), 3);
  EXPECT_EQ(bda_word(machine, sim::kBdaColumns), 80);
  EXPECT_EQ(bda_word(machine, sim::kBdaPageSize), 0x1000);
  EXPECT_EQ(bda_word(machine, sim::kBdaPageStart), 0);
  EXPECT_EQ(bda_word(machine, sim::kBdaCursors), 0);
  EXPECT_EQ(bda_word(machine, sim::kBdaCursorShape), 0x0607);
  EXPECT_EQ(bda(machine, sim::kBdaActivePage), 0);
  // The data area holds the number of the last row, one less than the row count.
  EXPECT_EQ(bda(machine, sim::kBdaRows), 24);
  EXPECT_EQ(sim::screen_rows(machine), 25);
  EXPECT_EQ(sim::screen_columns(machine), 80);
  EXPECT_TRUE(sim::cursor_visible(machine));
  for (std::uint32_t cell = 0; cell < 80 * 25; ++cell) {
    // ASSERT stops at the first bad cell instead of reporting up to 2000 of them.
    ASSERT_EQ(machine.memory[0xB8000 + cell * 2], ' ');
    ASSERT_EQ(machine.memory[0xB8000 + cell * 2 + 1], 0x07);
  }
}

TEST(SimVideo, TeletypeOnTheLastRowScrollsTheWholeScreen) {
  sim::Machine machine = powered_on();
  number_rows(machine);
  // Marks the last cell of the last row before b is drawn there; after the scroll the mark is
  // looked for one row higher.
  machine.memory[0xB8000 + (24 * 80 + 79) * 2 + 1] = 0x1E;
  sim::place_cursor(machine, 24, 78);
  teletype(machine, "ab");  // b fills the last column and wraps
  EXPECT_EQ(sim::screen_row(machine, 0), padded("row 1"));
  EXPECT_EQ(sim::screen_row(machine, 23), padded("row 24").substr(0, 78) + "ab");
  EXPECT_EQ(attribute_at(machine, 23, 79), 0x1E);  // drawing kept the cell's attribute
  EXPECT_EQ(sim::screen_row(machine, 24), padded(""));
  EXPECT_EQ(attribute_at(machine, 24, 0), 0x07);
  // A cursor word has the row in its high byte and the column in its low byte.
  EXPECT_EQ(bda_word(machine, sim::kBdaCursors), 24 << 8);

  teletype(machine, "c\r\n");
  EXPECT_EQ(sim::screen_row(machine, 0), padded("row 2"));
  EXPECT_EQ(sim::screen_row(machine, 23), padded("c"));
  EXPECT_EQ(bda_word(machine, sim::kBdaCursors), 24 << 8);
}

TEST(SimVideo, TeletypeMovesWithinTheScreenAboveTheLastRow) {
  sim::Machine machine = powered_on();
  number_rows(machine);
  sim::place_cursor(machine, 3, 5);
  // From column 5, x and y advance to 7, two backspaces return to 5 without erasing, and Z
  // replaces x, leaving the cursor at 6. The bells do not move it, and the line feed goes down a
  // row but keeps column 6.
  teletype(machine, "xy\b\bZ\a\a\n");
  EXPECT_EQ(sim::screen_row(machine, 3), padded("row 3Zy"));
  EXPECT_EQ(machine.video.bells, 2);
  EXPECT_EQ(bda_word(machine, sim::kBdaCursors), (4 << 8) | 6);
  // A backspace at column 0 stays there instead of climbing to the row above.
  teletype(machine, "\r\b");
  EXPECT_EQ(bda_word(machine, sim::kBdaCursors), 4 << 8);
  EXPECT_EQ(sim::screen_row(machine, 0), padded("row 0"));
}

TEST(SimVideo, TallTextModesScrollAtTheirOwnLastRow) {
  for (std::uint8_t rows : {43, 50}) {
    sim::Machine machine = powered_on();
    sim::set_text_mode(machine, 3, rows);
    EXPECT_EQ(sim::screen_rows(machine), rows);
    EXPECT_EQ(bda(machine, sim::kBdaRows), rows - 1);
    number_rows(machine);
    // Starts one row above the last: the first line feed only moves down, the second has to
    // scroll. A scroll fixed at row 24 would already fail at the first.
    sim::place_cursor(machine, static_cast<std::uint8_t>(rows - 2), 0);
    teletype(machine, "\n");
    EXPECT_EQ(sim::screen_row(machine, 0), padded("row 0"));
    teletype(machine, "\n");
    EXPECT_EQ(sim::screen_row(machine, 0), padded("row 1"));
    EXPECT_EQ(sim::screen_row(machine, static_cast<std::uint8_t>(rows - 1)), padded(""));
  }
}

TEST(SimVideo, CursorRequestsKeepTheBiosDataArea) {
  sim::Machine machine = powered_on();
  video(machine, 0x0200, 0x0000, 0, 0x1734);
  // Page 3 has its own cursor word, 3 * 2 = 6 bytes in, and setting it leaves page 0's cursor
  // alone.
  video(machine, 0x0200, 0x0300, 0, 0x0102);
  EXPECT_EQ(bda_word(machine, sim::kBdaCursors), 0x1734);
  EXPECT_EQ(bda_word(machine, sim::kBdaCursors + 6), 0x0102);
  // Bit 5 of CH hides the cursor; the shape word is stored as given and read back in CX below.
  video(machine, 0x0100, 0, 0x2000);
  EXPECT_FALSE(sim::cursor_visible(machine));
  const sim::Registers cursor = video(machine, 0x0300, 0x0000);
  EXPECT_EQ(cursor.dx, 0x1734);
  EXPECT_EQ(cursor.cx, 0x2000);
  video(machine, 0x0100, 0, 0x0D0E);
  EXPECT_TRUE(sim::cursor_visible(machine));
  EXPECT_EQ(bda_word(machine, sim::kBdaCursorShape), 0x0D0E);
  // BH asks for page 8, while pages run from 0 to 7.
  EXPECT_THROW(video(machine, 0x0200, 0x0800), sim::Failure);
}

TEST(SimVideo, SetModeResetsScreenCursorsAndRows) {
  sim::Machine machine = powered_on();
  // Leaves 50 rows, text, a moved cursor on page 2 and a hidden cursor behind, so that the mode
  // request has something to reset.
  sim::set_text_mode(machine, 3, 50);
  sim::write_screen_row(machine, 0, "left over");
  video(machine, 0x0200, 0x0200, 0, 0x0A0A);
  video(machine, 0x0100, 0, 0x2000);
  video(machine, 0x0001);
  EXPECT_EQ(bda(machine, sim::kBdaMode), 1);
  EXPECT_EQ(sim::screen_columns(machine), 40);
  EXPECT_EQ(sim::screen_rows(machine), 25);
  EXPECT_EQ(bda_word(machine, sim::kBdaPageSize), 0x0800);
  EXPECT_EQ(bda_word(machine, sim::kBdaCursors + 4), 0);
  EXPECT_EQ(bda_word(machine, sim::kBdaCursorShape), 0x0607);
  EXPECT_EQ(sim::screen_row(machine, 0), padded("", 40));
  const sim::Registers mode = video(machine, 0x0F00);
  // AH returns the columns, 28h = 40, and AL the mode.
  EXPECT_EQ(mode.ax, 0x2801);
  EXPECT_EQ(sim::high(mode.bx), 0);

  video(machine, 0x0007);
  EXPECT_EQ(bda_word(machine, sim::kBdaCursorShape), 0x0B0C);
  // Mode 7 displays from B0000h, not B8000h, so a byte written there must show up in row 0.
  machine.memory[0xB0000] = 'M';
  EXPECT_EQ(sim::screen_row(machine, 0)[0], 'M');

  // EGA and VGA keep display memory when AL bit 7 asks for it.
  sim::write_screen_row(machine, 0, "kept");
  video(machine, 0x0087);
  EXPECT_EQ(sim::screen_row(machine, 0).substr(0, 4), "kept");
}

// The mode and the row count must both suit the adapter: the EGA has 43 rows but not 50, and the
// VGA refuses 30 rows as well as the graphics mode 13h.
TEST(SimVideo, ModesAndRowsTheAdapterLacksFail) {
  const struct {
    sim::Adapter adapter;
    std::uint8_t mode, rows;
    bool exists;
  } cases[] = {{sim::Adapter::mda, 7, 25, true},     {sim::Adapter::mda, 3, 25, false},
               {sim::Adapter::cga, 3, 25, true},     {sim::Adapter::cga, 7, 25, false},
               {sim::Adapter::cga, 3, 43, false},    {sim::Adapter::ega, 3, 43, true},
               {sim::Adapter::ega, 3, 50, false},    {sim::Adapter::vga, 0, 50, true},
               {sim::Adapter::vga, 0x13, 25, false}, {sim::Adapter::vga, 3, 30, false}};
  for (const auto& c : cases) {
    sim::Machine machine = powered_on();
    machine.video.adapter = c.adapter;
    if (c.exists)
      EXPECT_NO_THROW(sim::set_text_mode(machine, c.mode, c.rows));
    else
      EXPECT_THROW(sim::set_text_mode(machine, c.mode, c.rows), sim::Failure);
  }
  // The same refusal has to come through the interrupt, not just through set_text_mode.
  sim::Machine machine = powered_on();
  machine.video.adapter = sim::Adapter::mda;
  EXPECT_THROW(video(machine, 0x0003), sim::Failure);
}

// The requests go in with 1111h, 2222h and 3310h in registers that an answer would change, so
// finding these values again means the adapter left the query unanswered. In the font answer DL is
// the last row and CX the character height: 43 rows on the EGA give 2Ah and 8, while DH keeps its
// 11h.
TEST(SimVideo, AdapterQueriesAnswerOnlyWhereTheAdapterKnowsThem) {
  const struct {
    sim::Adapter adapter;
    std::uint8_t mode, rows;
    std::uint16_t font_dx, font_cx, ega_bx, combination_ax, combination_bx;
  } cases[] = {
      {sim::Adapter::mda, 7, 25, 0x1111, 0x2222, 0x3310, 0x1A00, 0x3310},
      {sim::Adapter::cga, 3, 25, 0x1111, 0x2222, 0x3310, 0x1A00, 0x3310},
      {sim::Adapter::ega, 3, 43, 0x112A, 0x0008, 0x0003, 0x1A00, 0x3310},
      {sim::Adapter::ega, 3, 25, 0x1118, 0x000E, 0x0003, 0x1A00, 0x3310},
      {sim::Adapter::vga, 3, 25, 0x1118, 0x0010, 0x0003, 0x1A1A, 0x0008},
      {sim::Adapter::vga, 3, 50, 0x1131, 0x0008, 0x0003, 0x1A1A, 0x0008},
      {sim::Adapter::vga, 7, 25, 0x1118, 0x0010, 0x0103, 0x1A1A, 0x0008},
  };
  for (const auto& c : cases) {
    sim::Machine machine = powered_on();
    machine.video.adapter = c.adapter;
    sim::set_text_mode(machine, c.mode, c.rows);
    EXPECT_EQ(sim::screen_rows(machine), c.rows);
    const sim::Registers font = video(machine, 0x1130, 0, 0x2222, 0x1111);
    EXPECT_EQ(font.dx, c.font_dx) << int(c.adapter) << " " << int{c.rows};
    EXPECT_EQ(font.cx, c.font_cx) << int(c.adapter) << " " << int{c.rows};
    EXPECT_EQ(video(machine, 0x1200, 0x3310).bx, c.ega_bx) << int(c.adapter);
    const sim::Registers combination = video(machine, 0x1A00, 0x3310);
    EXPECT_EQ(combination.ax, c.combination_ax) << int(c.adapter);
    EXPECT_EQ(combination.bx, c.combination_bx) << int(c.adapter);
  }
}

TEST(SimVideo, ScrollUpMovesOnlyTheWindow) {
  sim::Machine machine = powered_on();
  const char* rows[] = {"abcdef", "ghijkl", "mnopqr", "stuvwx", "yz"};
  for (std::uint8_t row = 0; row < 5; ++row) sim::write_screen_row(machine, row, rows[row]);
  // BH supplies the attribute for the vacated line. Row 1 takes "mno" from row 2 but keeps its own
  // "jkl", as column 3 lies outside the window.
  video(machine, 0x0601, 0x1E00, 0x0100, 0x0302);  // rows 1-3, columns 0-2, one line
  EXPECT_EQ(sim::screen_row(machine, 0), padded("abcdef"));
  EXPECT_EQ(sim::screen_row(machine, 1), padded("mnojkl"));
  EXPECT_EQ(sim::screen_row(machine, 2), padded("stupqr"));
  EXPECT_EQ(sim::screen_row(machine, 3), padded("   vwx"));
  EXPECT_EQ(sim::screen_row(machine, 4), padded("yz"));
  EXPECT_EQ(attribute_at(machine, 3, 2), 0x1E);
  EXPECT_EQ(attribute_at(machine, 3, 3), 0x07);

  machine = powered_on();
  number_rows(machine);
  // Without the clipping, column 255 of row 23 would reach past the end of that row and blank row
  // 24, which the last check expects untouched.
  video(machine, 0x0600, 0x0700, 0x0100, 0x17FF);  // AL 0 blanks; the right edge is clipped
  EXPECT_EQ(sim::screen_row(machine, 0), padded("row 0"));
  EXPECT_EQ(sim::screen_row(machine, 1), padded(""));
  EXPECT_EQ(sim::screen_row(machine, 23), padded(""));
  EXPECT_EQ(sim::screen_row(machine, 24), padded("row 24"));
}

}  // namespace
