#include "runtime/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_binding.h"
#include "runtime/closing.h"
#include "runtime/console_state.h"
#include "sim/machine.h"
#include "sim/screen.h"
#include "support/program_ending.h"
#include "support/screen_text.h"
#include "support/text_views.h"
#include "support/wording.h"

namespace {

using testing_support::view_of;
using testing_support::wrong_expression;

// The count must not be negative: the cast would turn it into a huge size and the string
// constructor would throw.
std::string repeated(char c, int count) {
  return std::string(static_cast<std::size_t>(count), c);
}

// A cursor cell. The equality and the stream operator below let EXPECT_EQ compare two of them and
// print both as (row, column) on a failure.
struct Position {
  int row;  // 0-based, as the BIOS counts
  int column;
  bool operator==(const Position& o) const { return row == o.row && column == o.column; }
};

std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "(" << p.row << ", " << p.column << ")";
}

// One console operation.
struct Step {
  // Selects the field that counts: text and line use item, integer and single use number.
  enum Kind { text, line, integer, single } kind;
  std::string item;
  // A double holds each 16-bit integer and each float exactly, so the casts in run() give back the
  // value that was stored.
  double number;
};

Step text(const std::string& item) {
  return {Step::text, item, 0};
}
Step line(const std::string& item) {
  return {Step::line, item, 0};
}
Step integer(int value) {
  // Within braces, an int variable to double is a narrowing conversion and needs the cast; float
  // to double, in single(), does not.
  return {Step::integer, "", static_cast<double>(value)};
}
Step single(float value) {
  return {Step::single, "", value};
}

// Performs one step through the runtime, so that a table of steps can be replayed on either output
// route.
void run(const Step& step) {
  switch (step.kind) {
    case Step::text:
      runtime::put_text(view_of(step.item));
      break;
    case Step::line:
      runtime::put_line(view_of(step.item));
      break;
    case Step::integer:
      // The cast also picks the put_number overload: int16_t prints an integer such as " 9 ",
      // float a single such as " .5 ".
      runtime::put_number(static_cast<std::int16_t>(step.number));
      break;
    case Step::single:
      runtime::put_number(static_cast<float>(step.number));
      break;
  }
}

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::power_on(m);
    platform::bind_machine(&m);
  }
  // The platform holds a pointer to m, which dies with the fixture, so the binding must not
  // outlive the test.
  void TearDown() override { platform::bind_machine(nullptr); }

  // Mode and cursor are set before console_start, so that the console starts from them. Row and
  // column are 0-based and must fit in a byte.
  void start(std::uint8_t mode, std::uint8_t rows, int row, int column) {
    sim::set_text_mode(m, mode, rows);
    sim::place_cursor(m, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
    runtime::console_start();
  }

  // The device is chosen before console_start, so that the console starts with its output already
  // redirected. Video mode and cursor stay as the test left them.
  void start_redirected(sim::Device device = sim::Device::file) {
    m.dos.output = device;
    runtime::console_start();
  }

  // A machine just switched on, bound to the platform.
  void restart() {
    // Assigning a new machine also drops the requests, output bytes and counters of the case
    // before, so loops over a table can compare absolute counts.
    m = sim::Machine{};
    sim::power_on(m);
    platform::bind_machine(&m);
  }

  // Gives each row a text of its own, so that a scroll shows: after one scroll, row 0 reads "row
  // 1".
  void number_rows() {
    for (int row = 0; row < sim::screen_rows(m); ++row)
      sim::write_screen_row(m, static_cast<std::uint8_t>(row), "row " + std::to_string(row));
  }

  // Trailing blanks do not show in the result: an 80-column row holding " 9 " reads as " 9", and a
  // blank row as an empty string. The cursor position is what reveals a trailing blank.
  std::string row(int number) {
    return testing_support::screen_line(m, static_cast<std::uint8_t>(number));
  }

  std::vector<std::string> rows(int count) {
    std::vector<std::string> shown;
    for (int r = 0; r < count; ++r) shown.push_back(row(r));
    return shown;
  }

  Position bios_cursor() {
    const sim::ScreenCursor cursor = sim::screen_cursor(m);
    return {cursor.row, cursor.column};
  }

  std::uint16_t cursor_shape() { return sim::screen_cursor(m).shape; }

  std::uint8_t bda_mode() { return sim::video_mode(m); }

  // What standard output holds once the console has handed over what it
  // gathered of the last line, as it does before any other output and at
  // the end.
  std::string stream() {
    runtime::console_flush();
    return written();
  }
  // What DOS has been given so far.
  std::string written() {
    // No flush here, so a test can see that the console is still holding a line back.
    return std::string(m.dos.output_bytes.begin(), m.dos.output_bytes.end());
  }

  // Requests are named by interrupt and function in hexadecimal: "21/40" is the DOS write, "21/06"
  // direct console output, "10/02" the BIOS call that places the cursor.
  long requests_named(const std::string& name) {
    return std::count(m.dos.requests.begin(), m.dos.requests.end(), name);
  }

  sim::Machine m;
};

// ---- The fit rule, on both routes ----

struct FitCase {
  // Also becomes part of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores only.
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> screen;  // the first rows of an 80-column screen
  Position cursor;                  // where the BIOS cursor stands after the steps
  std::string stream;               // what the same steps write to a file
};

// The case's name stands for it in test names and messages.
void PrintTo(const FitCase& given, std::ostream* out) {
  *out << given.name;
}

// Lengths around the 80-column width: after 78 characters a two-character text still fits (80),
// while the number " 9 " does not (81); 100 is longer than a whole line.
const std::string x78 = repeated('x', 78);
const std::string x79 = repeated('x', 79);
const std::string x80 = repeated('x', 80);
const std::string x100 = repeated('x', 100);

std::vector<FitCase> fit_cases() {
  return {
      {"TwoEmptyLinesAtTheStart", {line(""), line("")}, {"", "", ""}, {2, 0}, "\r\n\r\n"},
      {"ANumberThatDoesNotFitEndsTheLineFirst",
       {text(x78), integer(9)},
       {x78, " 9"},
       {1, 3},
       x78 + "\r\n 9 "},
      {"ATextThatJustFillsTheLine", {text(x78), text("ab")}, {x78 + "ab", ""}, {0, 79}, x78 + "ab"},
      {"ATextOneTooLongGoesToTheNextLine",
       {text(x79), text("ab")},
       {x79, "ab"},
       {1, 2},
       x79 + "\r\nab"},
      {"AnEmptyTextOnAFullLineWritesNothing", {text(x80), text("")}, {x80, ""}, {0, 79}, x80},
      {"AnEmptyTextAfterAnEmptyLineWritesNothing", {line(""), text("")}, {"", ""}, {1, 0}, "\r\n"},
      {"AFullLineThenALineEndAdvancesOneLine",
       {line(x80), text("b")},
       {x80, "b", ""},
       {1, 1},
       x80 + "\r\nb"},
      {"AFullPutLineAdvancesOneLine",
       {line(x80), line(x80), text("c")},
       {x80, x80, "c"},
       {2, 1},
       x80 + "\r\n" + x80 + "\r\nc"},
      {"ALongTextFromColumnOneWrapsWithoutALineEndFirst",
       {text(x100)},
       {x80, repeated('x', 20), ""},
       {1, 20},
       x100},
      {"ALongTextAfterOthersStartsANewLine",
       {text("abcd"), text(x100)},
       {"abcd", x80, repeated('x', 20)},
       {2, 20},
       "abcd\r\n" + x100},
      {"ARealNumberIsOneItem", {text(x79), single(0.5f)}, {x79, " .5"}, {1, 4}, x79 + "\r\n .5 "},
      {"ItemsFollowWithNothingBetween",
       {text("Wrong expression("), integer(3), line(") !!")},
       {wrong_expression(3), ""},
       {1, 0},
       wrong_expression(3) + "\r\n"},
  };
}

class FitRule : public Console, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitRule, OnTheScreen) {
  start(3, 25, 0, 0);
  for (const Step& step : GetParam().steps) run(step);
  // Compares as many rows as the case lists, so each case decides how far down it looks.
  EXPECT_EQ(rows(static_cast<int>(GetParam().screen.size())), GetParam().screen);
  EXPECT_EQ(bios_cursor(), GetParam().cursor);
  // The screen route passes nothing through DOS output.
  EXPECT_TRUE(m.dos.output_bytes.empty());
}

using runtime::kGatheredSize;

// The write requests that a stream takes: one for each line, its CR LF
// included, and one for what stands after the last line end; a part longer
// than the gathering goes in requests of that size.
long writes_for(const std::string& stream) {
  // Cuts the stream after each CR LF and counts the requests for each piece. An empty stream takes
  // none; "abcd\r\n" followed by 100 characters takes 1 + 2 = 3.
  long writes = 0;
  for (std::size_t start = 0; start < stream.size();) {
    const std::size_t line_end = stream.find("\r\n", start);
    // The CR LF belongs to the piece it ends; without one, the piece runs to the end of the
    // stream. Either way end lies past start, so the loop finishes.
    const std::size_t end = line_end == std::string::npos ? stream.size() : line_end + 2;
    // Division rounded up: 82 bytes (80 and CR LF) give 163 / 82 = 1 request, 100 bytes give 181 /
    // 82 = 2.
    writes += static_cast<long>((end - start + kGatheredSize - 1) / kGatheredSize);
    start = end;
  }
  return writes;
}

TEST_P(FitRule, OnTheStream) {
  // A marker on the screen, so that stray screen output would show in the check of row 0 below.
  sim::write_screen_row(m, 0, "left alone");
  start_redirected();
  for (const Step& step : GetParam().steps) run(step);
  // Must come before the count of writes: stream() flushes, and that flush is itself a write when
  // the last line has no line end.
  EXPECT_EQ(stream(), GetParam().stream);
  EXPECT_EQ(m.dos.output_writes, writes_for(GetParam().stream));
  EXPECT_EQ(row(0), "left alone");
  EXPECT_EQ(bios_cursor(), (Position{0, 0}));
}

// Names each instance after its case; without the generator, instances would carry only their
// index.
INSTANTIATE_TEST_SUITE_P(Console, FitRule, ::testing::ValuesIn(fit_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// After 100 characters the column is past the width of 80, so a line end is due before the next
// item. The result holds exactly one, whereas after exactly 80 characters an empty text adds none,
// as the fit cases show.
TEST_F(Console, OnTheStreamALineRunPastTheWidthEndsBeforeEvenAnEmptyItem) {
  start_redirected();
  runtime::put_text(view_of(x100));
  runtime::put_text(view_of(""));
  runtime::put_text(view_of("a"));
  EXPECT_EQ(stream(), x100 + "\r\na");
}

TEST_F(Console, TheStreamTakesItsWidthFromTheDisplay) {
  // Mode 1 has 40 columns: 30 + 10 just fill the line, and "z" would be the 41st character, so it
  // gets a line end first.
  sim::set_text_mode(m, 1, 25);
  start_redirected();
  runtime::put_text(view_of(repeated('x', 30)));
  runtime::put_text(view_of(repeated('y', 10)));
  runtime::put_text(view_of("z"));
  EXPECT_EQ(stream(), repeated('x', 30) + repeated('y', 10) + "\r\nz");
}

TEST_F(Console, TheStreamStartsInColumnOneWhereverTheScreensCursorStands) {
  // The last cell of the screen. If the stream took its column from here, a line end would come
  // before the 80 characters as well.
  sim::place_cursor(m, 24, 79);
  start_redirected();
  runtime::put_text(view_of(repeated('x', 80)));
  runtime::put_text(view_of("y"));
  EXPECT_EQ(stream(), repeated('x', 80) + "\r\ny");
}

TEST_F(Console, TheStreamWritesALineAndItsLineEndInOneWrite) {
  start_redirected();
  runtime::put_text(view_of("Wrong expression("));
  runtime::put_number(std::int16_t{3});
  EXPECT_EQ(m.dos.output_writes, 0);
  EXPECT_EQ(written(), "");
  runtime::put_line(view_of(") !!"));
  EXPECT_EQ(m.dos.output_writes, 1);
  EXPECT_EQ(written(), wrong_expression(3) + "\r\n");
  runtime::console_flush();
  EXPECT_EQ(m.dos.output_writes, 1) << "nothing was left to write";
}

// The fit rule's line end before an item hands the line over as well.
TEST_F(Console, TheStreamWritesALineThatTheFitRuleEnds) {
  start_redirected();
  runtime::put_text(view_of(x78));
  runtime::put_number(std::int16_t{9});
  EXPECT_EQ(m.dos.output_writes, 1);
  EXPECT_EQ(written(), x78 + "\r\n");
  // The number needs three columns after 78, so its line end completed the first write. The " 9 "
  // stayed gathered until stream() flushes it, which is the second write.
  EXPECT_EQ(stream(), x78 + "\r\n 9 ");
  EXPECT_EQ(m.dos.output_writes, 2);
}

// A line longer than the gathering goes out as each part of it fills it.
TEST_F(Console, TheStreamWritesALongLineInPartsOfTheGathering) {
  // 200 is 2 * 82 + 36: two full parts go out at once and 36 bytes wait.
  const std::string x200 = repeated('x', 200);
  start_redirected();
  runtime::put_text(view_of(x200));
  EXPECT_EQ(m.dos.output_writes, 2);
  EXPECT_EQ(written(), x200.substr(0, 2 * kGatheredSize));
  // The column is past the width, so a line end comes before the empty item and sends the 36 bytes
  // with it as the third write; the line end of put_line itself is the fourth.
  runtime::put_line(view_of(""));
  EXPECT_EQ(m.dos.output_writes, 4);
  EXPECT_EQ(written(), x200 + "\r\n\r\n");
}

// The run-time error report and the closing prompt go through DOS direct
// console output, after what the line so far holds.
TEST_F(Console, DirectOutputComesAfterTheGatheredLine) {
  start_redirected();
  runtime::put_text(view_of(testing_support::kCopyingIntoDos));
  runtime::write_direct("\r\nreport");
  EXPECT_EQ(written(), testing_support::kCopyingIntoDos + std::string("\r\nreport"));
  const auto direct = std::find(m.dos.requests.begin(), m.dos.requests.end(), "21/06");
  EXPECT_EQ(std::count(m.dos.requests.begin(), direct, "21/40"), 1);
  EXPECT_EQ(m.dos.output_writes, 1 + 8) << "the line's request, then a request for each byte";
}

// Direct output after bytes that standard output lost may be lost as well:
// the console shows it too, through handle 2, which DOS keeps there. A
// stream that lost nothing, and the screen route, get it once.
TEST_F(Console, DirectOutputReachesTheConsoleOnceTheStreamLostBytes) {
  const struct {
    const char* name;
    sim::Device output;
    std::size_t room;
    const char* stream;
    std::vector<std::string> screen;  // the top three rows
    long console_writes;
  } cases[] = {
      {"stream_with_room", sim::Device::file, 100, "abcdefgh\r\n\r\nreport", {"", "", ""}, 0},
      {"stream_cut", sim::Device::file, 5, "abcde", {"", "report", ""}, 1},
      {"screen", sim::Device::console, 100, "", {"abcdefgh", "", "report"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    m.dos.output = c.output;
    m.dos.output_capacity = c.room;
    runtime::console_start();
    runtime::put_line(view_of("abcdefgh"));
    runtime::write_direct("\r\nreport");
    EXPECT_EQ(stream(), c.stream);
    EXPECT_EQ(rows(3), c.screen);
    EXPECT_EQ(m.dos.standard_error_writes, c.console_writes);
  }
}

// A device that fails at a line's write: the report names the call that
// handed the line over, the one that ended it, not the line's first item.
int line_ending_call = 0;

// Both branches share the first call and end the line from different call sites. If the report
// named the first item, the two runs would give the same address. The choice goes through a global
// because the function takes no arguments.
void two_items_on_a_line() {
  runtime::put_text(view_of("first "));
  if (line_ending_call == 0) {
    runtime::put_line(view_of("second"));
  } else {
    runtime::put_line(view_of("other second"));
  }
}

TEST(ConsoleReport, ACriticalErrorOnALineNamesTheCallThatEndedIt) {
  const auto failing_printer = [](sim::Machine& machine) {
    machine.dos.output = sim::Device::printer;
    machine.dos.output_fault = {0, 1, false, 0x0A};
  };
  std::string reported[2];
  for (int call = 0; call < 2; ++call) {
    line_ending_call = call;
    const testing_support::Ending run =
        testing_support::run_program(two_items_on_a_line, failing_printer);
    EXPECT_EQ(run.exit_code, 2);
    const std::string report =
        testing_support::report_stream(testing_support::messages::kDeviceFault);
    EXPECT_EQ(testing_support::mask_locations(run.output).rfind(report, 0), 0u) << run.output;
    reported[call] = testing_support::reported_address(run.output);
    EXPECT_EQ(reported[call].size(), 9u);
  }
  EXPECT_NE(reported[0], reported[1]);
}

// A full disk cuts a line where its room ends; the next lines are still
// asked for, and the console says that output was lost. A line that fits
// cuts nothing.
struct RoomCase {
  const char* name;
  std::size_t room;  // the bytes the disk takes
  std::vector<std::string> lines;
  std::vector<bool> cut_after;  // after each line
  std::string stream;
  long writes;
};

// The case's name stands for it in test names and messages.
void PrintTo(const RoomCase& given, std::ostream* out) {
  *out << given.name;
}

const RoomCase kRoomCases[] = {
    {"TheStreamIgnoresAShortWrite", 5, {"abcdefgh", "ij"}, {true, true}, "abcde", 2},
    {"AWriteThatFitsCutsNothing", 10, {"abcdefgh"}, {false}, "abcdefgh\r\n", 1},
};

class DiskRoom : public Console, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(DiskRoom, CutsTheStreamWhereItEnds) {
  const RoomCase& c = GetParam();
  m.dos.output_capacity = c.room;
  start_redirected();
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    runtime::put_line(view_of(c.lines[i]));
    EXPECT_EQ(runtime::console_output_cut(), c.cut_after[i]) << "after " << c.lines[i];
  }
  EXPECT_EQ(stream(), c.stream);
  EXPECT_EQ(m.dos.output_writes, c.writes);
  EXPECT_EQ(runtime::console_output_cut(), c.cut_after.back());
}

INSTANTIATE_TEST_SUITE_P(Console, DiskRoom, ::testing::ValuesIn(kRoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The route ----

TEST_F(Console, OnlyTheConsoleDeviceGetsTheScreen) {
  const struct {
    sim::Device device;
    bool screen;
  } cases[] = {{sim::Device::console, true},
               {sim::Device::file, false},
               {sim::Device::nul, false},
               {sim::Device::printer, false}};
  for (const auto& c : cases) {
    // Each case needs a fresh machine, because the counts below are totals since power-on.
    restart();
    m.dos.output = c.device;
    runtime::console_start();
    runtime::put_line(view_of("hello"));
    runtime::console_end();
    EXPECT_EQ(row(0), c.screen ? "hello" : "") << static_cast<int>(c.device);
    EXPECT_EQ(m.dos.output_writes, c.screen ? 0 : 1) << static_cast<int>(c.device);
    // On the screen route, one cursor request comes from put_line and one from console_end.
    EXPECT_EQ(requests_named("10/02"), c.screen ? 2 : 0) << static_cast<int>(c.device);
  }
}

// Standard output's device is asked once, at start: a device that DOS
// reports otherwise later does not move the console to the other route.
// The screen route draws without DOS; the stream's line is one request.
TEST_F(Console, TheRouteChosenAtStartStays) {
  const struct {
    sim::Device at_start;
    sim::Device later;
    long writes;
  } cases[] = {{sim::Device::console, sim::Device::file, 0},
               {sim::Device::file, sim::Device::console, 1}};
  for (const auto& c : cases) {
    restart();
    m.dos.output = c.at_start;
    runtime::console_start();
    m.dos.output = c.later;
    runtime::put_line(view_of("hello"));
    EXPECT_EQ(requests_named("21/40"), c.writes) << static_cast<int>(c.at_start);
    EXPECT_EQ(requests_named("10/02"), 1 - c.writes) << static_cast<int>(c.at_start);
  }
}

// The console is a character device with its console-input or
// console-output bit set; a word with only some of those bits is not.
TEST(ConsoleDevice, NeedsTheCharacterBitAndAConsoleBit) {
  // A word needs 80h together with 01h or 02h: 0081h has both parts, 0080h lacks a console bit,
  // 0003h lacks the character bit, and FF7Fh has all bits but 80h.
  const struct {
    std::uint16_t information;
    bool console;
  } cases[] = {
      {0x80D3, true},  {0x0081, true},  {0x0082, true},  {0x0083, true},  {0xFFFF, true},
      {0x0000, false}, {0x0080, false}, {0x0001, false}, {0x0003, false}, {0x8084, false},
      {0x80A0, false}, {0xFF7F, false}, {0xFF7C, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime::is_console_device(c.information), c.console) << std::hex << c.information;
  }
}

TEST_F(Console, TheStreamRouteLeavesTheScreenAlone) {
  sim::set_text_mode(m, 3, 50);
  sim::place_cursor(m, 49, 3);
  m.dos.output = sim::Device::file;
  runtime::console_start();
  // Starting the console may make requests of its own, so only those after this point are
  // compared. The single write is "a" with its line end; following the display and ending the
  // console must add none.
  const std::size_t requests_at_start = m.dos.requests.size();
  runtime::put_line(view_of("a"));
  runtime::console_follow_display();
  runtime::console_end();
  EXPECT_EQ(
      std::vector<std::string>(m.dos.requests.begin() + requests_at_start, m.dos.requests.end()),
      (std::vector<std::string>{"21/40"}));
}

// ---- The screen's geometry ----

TEST_F(Console, TheDateAndTimeLinesOnAFortyColumnScreen) {
  // Mode 1 has 40 columns. The first four items take 9 + 5 + 13 + 5 = 32, so the ten-character
  // date (42) moves to the next row, while the eight-character time ends at exactly 40 and stays.
  // The rule of 43 characters wraps after 40 and leaves "---".
  start(1, 25, 0, 0);
  for (const char* item : {"  [DATE] ", "RTC: ", "04-14-1990   ", "DOS: "})
    runtime::put_text(view_of(item));
  runtime::put_line(view_of("04-14-2023"));
  for (const char* item : {"  [TIME] ", "RTC: ", "12:34:56     ", "DOS: "})
    runtime::put_text(view_of(item));
  runtime::put_line(view_of("12:34:58"));
  runtime::put_line(view_of(" " + repeated('-', 42)));
  EXPECT_EQ(rows(6), (std::vector<std::string>{"  [DATE] RTC: 04-14-1990   DOS:", "04-14-2023",
                                               "  [TIME] RTC: 12:34:56     DOS: 12:34:58",
                                               " " + repeated('-', 39), "---", ""}));
  EXPECT_EQ(bios_cursor(), (Position{5, 0}));
}

TEST_F(Console, TheCursorOnTheLastRowScrollsTheWindowOnceBeforeTheFirstOutput) {
  sim::set_text_mode(m, 3, 25);
  number_rows();
  sim::place_cursor(m, 24, 5);
  runtime::console_start();
  EXPECT_EQ(row(0), "row 0");  // nothing moves before the first output

  // Output may use rows 0 to 23 only. The first output scrolls these up by one and moves the
  // cursor from row 24 to row 23 in the same column, hence the five blanks before "abc"; row 24
  // keeps its text.
  runtime::put_text(view_of("abc"));
  EXPECT_EQ(row(0), "row 1");
  EXPECT_EQ(row(22), "row 23");
  EXPECT_EQ(row(23), "     abc");
  EXPECT_EQ(row(24), "row 24");
  EXPECT_EQ(bios_cursor(), (Position{23, 8}));

  // The line end on row 23, the bottom of the window, scrolls again and leaves that row blank.
  runtime::put_line(view_of("d"));
  EXPECT_EQ(row(22), "     abcd");
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(row(24), "row 24");
  EXPECT_EQ(bios_cursor(), (Position{23, 0}));
}

TEST_F(Console, OutputNeverReachesTheLastRow) {
  sim::set_text_mode(m, 3, 25);
  sim::write_screen_row(m, 24, "status line");
  sim::place_cursor(m, 20, 0);
  runtime::console_start();
  for (int i = 0; i < 30; ++i) runtime::put_line(view_of("line " + std::to_string(i)));
  runtime::put_text(view_of(repeated('y', 200)));
  EXPECT_EQ(row(20), "line 29");
  EXPECT_EQ(row(21), repeated('y', 80));
  EXPECT_EQ(row(23), repeated('y', 40));
  EXPECT_EQ(row(24), "status line");
  EXPECT_EQ(bios_cursor(), (Position{23, 40}));
}

// A text mode found at start and what becomes of it. The two adapters differ where the mode's row
// count must be one that the adapter the console finds does not offer.
struct ModeCase {
  const char* name;
  sim::Adapter adapter_for_mode;  // the adapter that could set the mode up
  sim::Adapter adapter;           // the adapter the console finds
  std::uint8_t mode;
  std::uint8_t rows;
  bool kept;
  std::uint8_t columns;  // of the mode the console draws in
  std::uint8_t mode_after;
};

// The case's name stands for it in test names and messages.
void PrintTo(const ModeCase& given, std::ostream* out) {
  *out << given.name;
}

class ScreenMode : public Console, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ScreenMode, IsKeptOrReplacedAtTheFirstOutput) {
  const ModeCase& c = GetParam();
  m.video.adapter = c.adapter_for_mode;
  sim::set_text_mode(m, c.mode, c.rows);
  // Swapped only after the mode is set, so the machine still reports the rows of the first
  // adapter, such as 50 on an EGA.
  m.video.adapter = c.adapter;
  number_rows();
  sim::place_cursor(m, static_cast<std::uint8_t>(c.rows - 1), 2);
  runtime::console_start();
  // Starting the console must not change the mode or the screen; both wait for the first output.
  EXPECT_EQ(requests_named("10/00"), 0);
  EXPECT_EQ(row(0), "row 0");

  runtime::put_text(view_of("ab"));
  EXPECT_EQ(bda_mode(), c.mode_after);
  EXPECT_EQ(sim::screen_columns(m), c.columns);
  if (c.kept) {
    // The cursor was on the last row: one scroll, then output on the row above.
    EXPECT_EQ(requests_named("10/00"), 0);
    EXPECT_EQ(row(c.rows - 2), "  ab");
    EXPECT_EQ(row(c.rows - 1), "row " + std::to_string(c.rows - 1));
    EXPECT_EQ(bios_cursor(), (Position{c.rows - 2, 4}));
  } else {
    // A mode of the console's own: a cleared 25-row screen, output from the top.
    EXPECT_EQ(requests_named("10/00"), 1);
    EXPECT_EQ(sim::screen_rows(m), 25);
    EXPECT_EQ(row(0), "ab");
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(bios_cursor(), (Position{0, 2}));
    // Enough lines to scroll the new screen. Row 23 is blank because the last line end scrolled
    // the window, and row 24 because output stops above it.
    for (int i = 0; i < 30; ++i) runtime::put_line(view_of("z"));
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), "");
  }
}

// 43 rows are kept on EGA and VGA, 50 rows on VGA only. A replaced mode keeps its width and
// number: mode 1 stays at 40 columns and mode 7 stays mode 7.
const ModeCase kModeCases[] = {
    {"Colour80x25", sim::Adapter::vga, sim::Adapter::vga, 3, 25, true, 80, 3},
    {"Colour40x25", sim::Adapter::cga, sim::Adapter::cga, 1, 25, true, 40, 1},
    {"Grey40x25", sim::Adapter::cga, sim::Adapter::cga, 0, 25, true, 40, 0},
    {"Grey80x25", sim::Adapter::cga, sim::Adapter::cga, 2, 25, true, 80, 2},
    {"Monochrome", sim::Adapter::mda, sim::Adapter::mda, 7, 25, true, 80, 7},
    {"FortyThreeRowsOnEga", sim::Adapter::ega, sim::Adapter::ega, 3, 43, true, 80, 3},
    {"FortyThreeRowsOnVga", sim::Adapter::vga, sim::Adapter::vga, 3, 43, true, 80, 3},
    {"FiftyRowsOnVga", sim::Adapter::vga, sim::Adapter::vga, 3, 50, true, 80, 3},
    {"FiftyRowsOnEga", sim::Adapter::vga, sim::Adapter::ega, 3, 50, false, 80, 3},
    {"FiftyRowsForty", sim::Adapter::vga, sim::Adapter::ega, 1, 50, false, 40, 1},
    {"FiftyRowsMonochrome", sim::Adapter::vga, sim::Adapter::ega, 7, 50, false, 80, 7},
};

INSTANTIATE_TEST_SUITE_P(Console, ScreenMode, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Console, AModeThatIsNoTextModeGivesWayToTheConsolesOwn) {
  const struct {
    std::uint8_t mode;
    std::uint8_t columns;
    std::uint8_t rows_byte;  // rows - 1, as an EGA or VGA BIOS keeps it
    std::uint8_t own_mode;
    int width;
  } cases[] = {
      {4, 40, 24, 1, 40},                         // 320 x 200 graphics
      {6, 80, 24, 3, 80},                         // 640 x 200 graphics
      {0x13, 40, 24, 1, 40}, {3, 80, 27, 3, 80},  // a 28-row text mode
      {1, 40, 29, 1, 40},                         // a 30-row text mode
  };
  for (const auto& c : cases) {
    restart();
    // Writes the mode straight into the BIOS data area instead of setting it, as the table holds
    // graphics modes and row counts that are to be refused.
    m.memory[sim::kBiosData + sim::kBdaMode] = c.mode;
    m.memory[sim::kBiosData + sim::kBdaColumns] = c.columns;
    m.memory[sim::kBiosData + sim::kBdaRows] = c.rows_byte;
    sim::place_cursor(m, 10, 10);
    runtime::console_start();
    // Fills one row of the expected width, so that "y" lands at the start of row 1 only if the
    // console uses that width.
    runtime::put_text(view_of(repeated('x', c.width)));
    runtime::put_text(view_of("y"));
    EXPECT_EQ(bda_mode(), c.own_mode) << int{c.mode};
    EXPECT_EQ(row(0), repeated('x', c.width)) << int{c.mode};
    EXPECT_EQ(row(1), "y") << int{c.mode};
  }
}

// ---- The cursor ----

TEST_F(Console, TheCursorIsHiddenFromTheFirstOutputAndRestoredAtTheEnd) {
  sim::set_text_mode(m, 3, 25);
  // Set before the console starts, so that the shape read after console_end can be compared with
  // the one it found.
  sim::set_word_at(m, sim::kBiosData + sim::kBdaCursorShape, 0x0D0E);
  sim::place_cursor(m, 3, 7);
  runtime::console_start();
  EXPECT_TRUE(sim::cursor_visible(m));

  runtime::put_line(view_of(""));
  EXPECT_FALSE(sim::cursor_visible(m));
  runtime::put_text(view_of("abc"));
  EXPECT_FALSE(sim::cursor_visible(m));
  runtime::console_end();
  EXPECT_EQ(cursor_shape(), 0x0D0E);
  EXPECT_EQ(bios_cursor(), (Position{4, 3}));
  // One request hides the cursor at the first output and one restores it at the end; the second
  // output does not hide it again.
  EXPECT_EQ(requests_named("10/01"), 2);
}

// An empty text does not count as output. The cursor starts on the last row, so real output would
// scroll ("10/06"), and the end has neither shape nor position to restore.
TEST_F(Console, TheEndDoesNothingWithoutScreenOutput) {
  start(3, 25, 24, 5);
  runtime::put_text(view_of(""));
  runtime::console_end();
  EXPECT_EQ(requests_named("10/01"), 0);
  EXPECT_EQ(requests_named("10/02"), 0);
  EXPECT_EQ(requests_named("10/06"), 0);
  EXPECT_EQ(bios_cursor(), (Position{24, 5}));
}

// A cursor that the display keeps past the right edge (left there by a
// wider mode) stands in the last column: a one-character item still fits.
TEST_F(Console, ACursorFoundPastTheRightEdgeIsInTheLastColumn) {
  start(1, 25, 5, 60);
  runtime::put_text(view_of("a"));
  runtime::put_text(view_of("b"));
  EXPECT_EQ(row(5), repeated(' ', 39) + "a");
  EXPECT_EQ(row(6), "b");
}

TEST_F(Console, TheEndPlacesTheCursorInTheLastColumnOfAFullLine) {
  start(3, 25, 2, 0);
  runtime::put_text(view_of(x80));
  runtime::console_end();
  // The column after 80 characters lies one past the edge and no line end was written, so the
  // cursor is shown in column 79 of the same row.
  EXPECT_EQ(bios_cursor(), (Position{2, 79}));
  EXPECT_TRUE(sim::cursor_visible(m));
}

TEST_F(Console, TheBiosCursorFollowsEachOperationWithOneRequest) {
  start(3, 25, 5, 10);
  // Each expected cursor follows from the one before: column 10 + 3 = 13, "-32768 " adds 7 for 20,
  // and 60 more fill the line. The 170 characters cover two rows and 10 columns, and "
  // 1.234568E+07 " adds 14 for 24.
  const struct {
    Step step;
    Position cursor;
  } steps[] = {
      {text("abc"), {5, 13}},
      {integer(-32768), {5, 20}},
      {text(repeated('x', 60)), {5, 79}},  // column 81: shown in the last column
      {text(""), {5, 79}},
      {line(""), {6, 0}},
      {text(repeated('y', 170)), {8, 10}},
      {single(12345678.0f), {8, 24}},
      {line("z"), {9, 0}},
  };
  long placed = requests_named("10/02");
  for (const auto& s : steps) {
    run(s.step);
    EXPECT_EQ(bios_cursor(), s.cursor) << s.step.item;
    const long now = requests_named("10/02");
    // One request per operation, even for the text that wraps over three rows; an empty text moves
    // nothing and makes none.
    EXPECT_EQ(now - placed, s.step.kind == Step::text && s.step.item.empty() ? 0 : 1)
        << s.step.item;
    placed = now;
  }
  EXPECT_EQ(row(5), repeated(' ', 10) + "abc-32768 " + repeated('x', 60));
  EXPECT_EQ(row(8), repeated('y', 10) + " 1.234568E+07 z");
}

// Text that DOS's teletype writes, as a run-time error report is, moves the
// display's cursor: the console follows it there, onto the last row too,
// and its end leaves the cursor there, shown.
struct DosTextCase {
  const char* name;
  int start_row;
  std::string item;      // through the console first
  std::string dos_text;  // then through DOS direct output
  int row;               // the row that shows the last line of `dos_text`
  std::string shown;
  Position cursor;
};

// The case's name stands for it in test names and messages.
void PrintTo(const DosTextCase& given, std::ostream* out) {
  *out << given.name;
}

using testing_support::messages::kIllegalFunctionCall;

const DosTextCase kDosTextCases[] = {
    {"TextWrittenThroughDos",
     3,
     testing_support::kCopyingIntoDos,
     "\r\n" + std::string(kIllegalFunctionCall) + "\r\n",
     4,
     kIllegalFunctionCall,
     {5, 0}},
    {"DosOntoTheLastRow", 23, "abc", "\r\nreport", 24, "report", {24, 6}},
};

class DosText : public Console, public ::testing::WithParamInterface<DosTextCase> {};

TEST_P(DosText, TheConsoleFollows) {
  const DosTextCase& c = GetParam();
  start(3, 25, c.start_row, 0);
  runtime::put_text(view_of(c.item));
  for (char byte : c.dos_text) platform::direct_console_output(byte);
  runtime::console_follow_display();
  runtime::console_end();
  EXPECT_EQ(row(c.row), c.shown);
  EXPECT_EQ(bios_cursor(), c.cursor);
  EXPECT_TRUE(sim::cursor_visible(m));
}

INSTANTIATE_TEST_SUITE_P(Console, DosText, ::testing::ValuesIn(kDosTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Control codes ----

struct ControlCase {
  // One text with control codes, printed from a given cell over numbered rows, so that leftovers
  // such as the "ow 1" in "zow 1" show which cells were not touched.
  const char* name;
  Position start;
  std::string text;
  std::vector<std::string> screen;  // rows 0 to 3 of a screen whose rows read "row n"
  Position cursor;
};

// The case's name stands for it in test names and messages.
void PrintTo(const ControlCase& given, std::ostream* out) {
  *out << given.name;
}

// A tab writes blanks up to the next multiple of 8: from column 2 it blanks six cells and "c"
// lands in column 8; on a stop it blanks eight. The moves erase nothing and stop at the edges.
// Literals are split after a hex escape because a following "a", "b", "c" or "d" would be read as
// another hex digit, and the text that begins with a zero byte is built with its length, as it
// would otherwise end there.
std::vector<ControlCase> control_cases() {
  return {
      {"TabBlanksToTheNextStop", {0, 0}, "ab\tc", {"ab      c", "row 1", "row 2", "row 3"}, {0, 9}},
      {"TabOnAStop",
       {1, 8},
       "\t!",
       {"row 0", "row 1   " + repeated(' ', 8) + "!", "row 2", "row 3"},
       {1, 17}},
      {"TabStopsAtTheRightEdge", {0, 0}, x79 + "\tz", {x79, "zow 1", "row 2", "row 3"}, {1, 1}},
      {"CarriageReturnEndsTheLine", {0, 2}, "a\rb", {"roa 0", "bow 1", "row 2", "row 3"}, {1, 1}},
      {"LineFeedEndsTheLine", {0, 2}, "a\nb", {"roa 0", "bow 1", "row 2", "row 3"}, {1, 1}},
      {"EachOfCarriageReturnAndLineFeedEndsALine",
       {0, 0},
       "a\r\nb",
       {"aow 0", "row 1", "bow 2", "row 3"},
       {2, 1}},
      {"HomeGoesToTheTopLeft",
       {2, 3},
       "ab\x0B"
       "c",
       {"cow 0", "row 1", "rowab", "row 3"},
       {0, 1}},
      {"ClearBlanksTheWindowAndGoesHome",
       {2, 3},
       "ab\x0C"
       "c",
       {"c", "", "", ""},
       {0, 1}},
      {"RightAndLeft",
       {1, 0},
       "ab\x1D\x1D"
       "c\x1C"
       "d",
       {"row 0", "cbd 1", "row 2", "row 3"},
       {1, 3}},
      {"UpAndDown",
       {1, 1},
       "\x1E"
       "a\x1F\x1F"
       "b",
       {"raw 0", "row 1", "rob 2", "row 3"},
       {2, 3}},
      {"MovesStopAtTheTopLeft",
       {0, 0},
       "\x1E\x1D"
       "a",
       {"aow 0", "row 1", "row 2", "row 3"},
       {0, 1}},
      {"RightStopsAtTheLastColumn",
       {0, 76},
       "\x1C\x1C\x1C"
       "a",
       {"row 0" + repeated(' ', 74) + "a", "row 1", "row 2", "row 3"},
       {0, 79}},
      {"LeftFromAFullLine",
       {0, 0},
       x80 + "\x1D"
             "a",
       {x79 + "a", "row 1", "row 2", "row 3"},
       {0, 79}},
      {"OtherControlBytesAreGlyphs",
       {0, 0},
       std::string("\x00\x01\x08\x1B\x7F", 5),
       {std::string("\x00\x01\x08\x1B\x7F", 5), "row 1", "row 2", "row 3"},
       {0, 5}},
  };
}

class ControlCode : public Console, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlCode, OnTheScreen) {
  const ControlCase& c = GetParam();
  sim::set_text_mode(m, 3, 25);
  // Must precede the output: the expected rows mix the new characters with what is left of these
  // texts.
  number_rows();
  sim::place_cursor(m, static_cast<std::uint8_t>(c.start.row),
                    static_cast<std::uint8_t>(c.start.column));
  runtime::console_start();
  runtime::put_text(view_of(c.text));
  EXPECT_EQ(rows(4), c.screen);
  EXPECT_EQ(bios_cursor(), c.cursor);
  // Control codes must not carry output or a clear onto the last row either.
  EXPECT_EQ(row(24), "row 24");
}

INSTANTIATE_TEST_SUITE_P(Console, ControlCode, ::testing::ValuesIn(control_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every byte below the blank on both routes: the screen acts on its ten
// control bytes and draws each other byte as its glyph; the stream passes
// every byte on but CR and LF, each a line end.
TEST_F(Console, EachByteBelowTheBlankIsAGlyphUnlessTheRouteActsOnIt) {
  const std::string screen_controls = "\x07\x09\x0A\x0B\x0C\x0D\x1C\x1D\x1E\x1F";
  for (int code = 0; code < 0x20; ++code) {
    SCOPED_TRACE(code);
    const char byte = static_cast<char>(code);
    const std::string text = std::string("a") + byte + "c";
    restart();
    start(3, 25, 0, 0);
    runtime::put_text(view_of(text));
    if (screen_controls.find(byte) == std::string::npos) {
      EXPECT_EQ(row(0), text);
      EXPECT_EQ(bios_cursor(), (Position{0, 3}));
    } else {
      EXPECT_NE(row(0), text) << "drawn as a glyph";
    }
    restart();
    start_redirected();
    runtime::put_text(view_of(text));
    EXPECT_EQ(stream(), byte == '\r' || byte == '\n' ? "a\r\nc" : text);
  }
}

TEST_F(Console, TheBellSoundsAndDrawsNothing) {
  start(3, 25, 0, 0);
  runtime::put_text(
      view_of("a\x07"
              "b"));
  EXPECT_EQ(m.video.bells, 1);
  EXPECT_EQ(row(0), "ab");
}

// Three moves down from row 22 stop at row 23, the bottom of the window, so "a" must not land on
// the status row.
TEST_F(Console, MovesStayInsideTheWindow) {
  sim::set_text_mode(m, 3, 25);
  sim::write_screen_row(m, 24, "status");
  sim::place_cursor(m, 22, 0);
  runtime::console_start();
  runtime::put_text(
      view_of("\x1F\x1F\x1F"
              "a"));
  EXPECT_EQ(row(23), "a");
  EXPECT_EQ(row(24), "status");
}

TEST_F(Console, TheStreamTurnsCarriageReturnAndLineFeedIntoLineEnds) {
  start_redirected();
  // Carriage return and line feed each become a CR LF. The other control bytes pass through
  // unchanged and count one column each, the tab too: "c" and four codes make 5, and 75 more make
  // 80.
  runtime::put_text(view_of("a\rb\nc\x07\t\x0C\x1C"));
  runtime::put_text(view_of(repeated('x', 75)));  // the line holds 80 now
  runtime::put_text(view_of("y"));
  EXPECT_EQ(stream(), "a\r\nb\r\nc\x07\t\x0C\x1C" + repeated('x', 75) + "\r\ny");
  // The bell byte goes to the file as data and makes no sound.
  EXPECT_EQ(m.video.bells, 0);
}

}  // namespace
