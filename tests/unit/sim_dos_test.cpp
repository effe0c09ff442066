#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "sim/screen.h"
#include "sim/services.h"
#include "sim_requests.h"

namespace {

using testing_support::powered_on;

sim::Registers dos(sim::Machine& machine, std::uint16_t ax, std::uint16_t bx = 0,
                   std::uint16_t cx = 0, std::uint16_t dx = 0) {
  return testing_support::request(machine, 0x21, ax, bx, cx, dx);
}

std::string failure_of(sim::Machine& machine, std::uint8_t number, sim::Registers r) {
  try {
    sim::interrupt(machine, number, r);
  } catch (const sim::Failure& failure) {
    return failure.what();
  }
  return "no failure";
}

// Writes `text` through function 40h from DS:DX = 2000h:0000h.
sim::Registers write_handle(sim::Machine& machine, const std::string& text,
                            std::uint16_t handle = 1) {
  for (std::size_t i = 0; i < text.size(); ++i)
    sim::byte_at(machine, 0x2000, static_cast<std::uint16_t>(i)) =
        static_cast<std::uint8_t>(text[i]);
  sim::Registers r;
  r.ax = 0x4000, r.bx = handle, r.cx = static_cast<std::uint16_t>(text.size());
  r.ds = 0x2000, r.dx = 0;
  sim::interrupt(machine, 0x21, r);
  return r;
}

std::string output_of(const sim::Machine& machine) {
  return std::string(machine.dos.output_bytes.begin(), machine.dos.output_bytes.end());
}

// ---- Date and time ----

struct DateCase {
  std::uint16_t year;
  std::uint8_t month, day;
  bool accepted;
};

const DateCase kDates[] = {
    {1980, 1, 1, true},    {1979, 12, 31, false}, {2099, 12, 31, true}, {2100, 1, 1, false},
    {2024, 2, 29, true},   {2023, 2, 29, false},  {2000, 2, 29, true},  {2023, 2, 28, true},
    {2023, 4, 30, true},   {2023, 4, 31, false},  {2023, 6, 31, false}, {2023, 9, 31, false},
    {2023, 11, 31, false}, {2023, 12, 31, true},  {2023, 1, 32, false}, {2023, 1, 0, false},
    {2023, 0, 1, false},   {2023, 13, 1, false},  {0, 0, 0, false},     {9999, 99, 99, false},
};

TEST(SimDos, SetDateAcceptsOnlyExistingDatesFrom1980To2099) {
  for (const DateCase& c : kDates) {
    sim::Machine machine = powered_on();
    machine.dos.date = {2001, 7, 9};
    machine.dos.time = {13, 14, 15, 16};
    const sim::Registers r =
        dos(machine, 0x2B00, 0, c.year, static_cast<std::uint16_t>((c.month << 8) | c.day));
    const std::string what =
        std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
    EXPECT_EQ(sim::low(r.ax), c.accepted ? 0x00 : 0xFF) << what;
    const sim::Date expected =
        c.accepted ? sim::Date{c.year, c.month, c.day} : sim::Date{2001, 7, 9};
    EXPECT_EQ(machine.dos.date, expected) << what;
    EXPECT_EQ(machine.dos.time, (sim::Time{13, 14, 15, 16})) << what;
  }
}

struct TimeCase {
  std::uint8_t hours, minutes, seconds, hundredths;
  bool accepted;
};

const TimeCase kTimes[] = {
    {0, 0, 0, 0, true},     {23, 59, 59, 99, true},  {24, 0, 0, 0, false}, {12, 60, 0, 0, false},
    {12, 30, 60, 0, false}, {12, 30, 0, 100, false}, {60, 0, 0, 0, false}, {99, 99, 99, 0, false},
};

TEST(SimDos, SetTimeAcceptsOnlyTimesOfADay) {
  for (const TimeCase& c : kTimes) {
    sim::Machine machine = powered_on();
    machine.dos.date = {2001, 7, 9};
    machine.dos.time = {13, 14, 15, 16};
    const sim::Registers r =
        dos(machine, 0x2D00, 0, static_cast<std::uint16_t>((c.hours << 8) | c.minutes),
            static_cast<std::uint16_t>((c.seconds << 8) | c.hundredths));
    const std::string what = std::to_string(c.hours) + ":" + std::to_string(c.minutes) + ":" +
                             std::to_string(c.seconds) + "." + std::to_string(c.hundredths);
    EXPECT_EQ(sim::low(r.ax), c.accepted ? 0x00 : 0xFF) << what;
    const sim::Time expected = c.accepted ? sim::Time{c.hours, c.minutes, c.seconds, c.hundredths}
                                          : sim::Time{13, 14, 15, 16};
    EXPECT_EQ(machine.dos.time, expected) << what;
    EXPECT_EQ(machine.dos.date, (sim::Date{2001, 7, 9})) << what;
  }
}

TEST(SimDos, GetDateGivesTheDayOfTheWeekAndGetTimeTheHundredths) {
  const struct {
    sim::Date date;
    std::uint8_t weekday;  // 0 Sunday
  } cases[] = {{{1980, 1, 1}, 2}, {{2023, 4, 14}, 5}, {{2000, 2, 29}, 2}, {{2099, 12, 31}, 4}};
  for (const auto& c : cases) {
    sim::Machine machine = powered_on();
    machine.dos.date = c.date;
    const sim::Registers r = dos(machine, 0x2A00);
    EXPECT_EQ(r.cx, c.date.year);
    EXPECT_EQ(r.dx, (c.date.month << 8) | c.date.day);
    EXPECT_EQ(sim::low(r.ax), c.weekday) << c.date.year;
  }
  sim::Machine machine = powered_on();
  machine.dos.time = {23, 59, 58, 97};
  const sim::Registers r = dos(machine, 0x2C00);
  EXPECT_EQ(r.cx, 0x173B);
  EXPECT_EQ(r.dx, 0x3A61);
}

// ---- Version, break check, vectors ----

TEST(SimDos, VersionIsMajorInAlMinorInAhAndDos1KnowsNoLaterFunctions) {
  sim::Machine machine = powered_on();
  EXPECT_EQ(dos(machine, 0x3000).ax, 0x1E03);
  machine.dos.major = 1;
  machine.dos.minor = 25;
  EXPECT_EQ(sim::low(dos(machine, 0x3000).ax), 0);
  sim::Registers terminate;
  terminate.ax = 0x4C00;
  EXPECT_NE(failure_of(machine, 0x21, terminate).find("needs DOS 2.0"), std::string::npos);
  EXPECT_FALSE(machine.dos.ended);
}

TEST(SimDos, BreakCheckAndVectorsRoundTrip) {
  sim::Machine machine = powered_on();
  EXPECT_EQ(sim::low(dos(machine, 0x3300).dx), 0);
  dos(machine, 0x3301, 0, 0, 1);
  EXPECT_TRUE(machine.dos.break_check);
  EXPECT_EQ(sim::low(dos(machine, 0x3300).dx), 1);

  sim::Registers set;
  set.ax = 0x2524, set.ds = 0x1000, set.dx = 0xFF08;
  sim::interrupt(machine, 0x21, set);
  const sim::Registers got = dos(machine, 0x3524);
  EXPECT_EQ(got.es, 0x1000);
  EXPECT_EQ(got.bx, 0xFF08);
  EXPECT_EQ(sim::word_at(machine, 0x24 * 4), 0xFF08);
  EXPECT_EQ(sim::word_at(machine, 0x24 * 4 + 2), 0x1000);
  EXPECT_NE(sim::word_at(machine, 0x23 * 4 + 2), 0x1000);
}

// ---- Standard input and output ----

TEST(SimDos, DeviceInformationDescribesStandardInputAndOutput) {
  const struct {
    sim::Device device;
    std::uint16_t word;
  } cases[] = {{sim::Device::console, 0x80D3},
               {sim::Device::nul, 0x8084},
               {sim::Device::printer, 0x80A0},
               {sim::Device::file, 0x0002}};
  for (const auto& c : cases) {
    sim::Machine machine = powered_on();
    machine.dos.input = c.device;
    const sim::Registers input = dos(machine, 0x4400, 0);
    EXPECT_FALSE(input.carry);
    EXPECT_EQ(input.dx, c.word);
    machine.dos.input = sim::Device::console;
    machine.dos.output = c.device;
    EXPECT_EQ(dos(machine, 0x4400, 1).dx, c.word);
    EXPECT_EQ(dos(machine, 0x4400, 0).dx, 0x80D3);
  }
  sim::Machine machine = powered_on();
  const sim::Registers refused = dos(machine, 0x4400, 7);
  EXPECT_TRUE(refused.carry);
  EXPECT_EQ(refused.ax, 6);
}

TEST(SimDos, WritesToAFileStopShortWhenTheDiskFills) {
  sim::Machine machine = powered_on();
  machine.dos.output = sim::Device::file;
  machine.dos.output_capacity = 6;
  const sim::Registers first = write_handle(machine, "ABCD");
  const sim::Registers second = write_handle(machine, "EFGH");
  const sim::Registers third = write_handle(machine, "IJ");
  EXPECT_EQ(first.ax, 4);
  EXPECT_EQ(second.ax, 2);
  EXPECT_EQ(third.ax, 0);
  EXPECT_FALSE(first.carry || second.carry || third.carry);
  EXPECT_EQ(output_of(machine), "ABCDEF");
  EXPECT_EQ(machine.dos.output_writes, 3);
  EXPECT_EQ(sim::screen_row(machine, 0), std::string(80, ' '));
}

TEST(SimDos, WritesReachTheDeviceBehindStandardOutput) {
  sim::Machine machine = powered_on();
  EXPECT_EQ(write_handle(machine, "Hi\r\nyo").ax, 6);
  EXPECT_EQ(sim::screen_row(machine, 0).substr(0, 3), "Hi ");
  EXPECT_EQ(sim::screen_row(machine, 1).substr(0, 3), "yo ");
  EXPECT_EQ(machine.dos.output_writes, 0);

  machine.dos.output = sim::Device::nul;
  EXPECT_EQ(write_handle(machine, "lost").ax, 4);
  machine.dos.output = sim::Device::printer;
  EXPECT_EQ(write_handle(machine, "paper").ax, 5);
  dos(machine, 0x0600, 0, 0, '!');
  EXPECT_EQ(output_of(machine), "paper!");
  EXPECT_EQ(machine.dos.output_writes, 3);

  // Standard error stays on the screen, counted apart.
  EXPECT_EQ(write_handle(machine, "err", 2).ax, 3);
  EXPECT_EQ(sim::screen_row(machine, 1).substr(0, 5), "yoerr");
  EXPECT_EQ(output_of(machine), "paper!");
  EXPECT_EQ(machine.dos.output_writes, 3);
  EXPECT_EQ(machine.dos.standard_error_writes, 1);
}

struct Fault {
  std::uint8_t major, minor;
  bool on_disk;
  std::uint8_t answer;
  std::uint8_t expected_ah;
};

TEST(SimDos, AFailingWriteAsksTheCriticalErrorHandler) {
  const Fault faults[] = {{3, 30, true, 3, 0x3F},
                          {3, 30, false, 3, 0xB9},
                          {3, 30, true, 0, 0x3F},
                          {3, 0, true, 0, 0x3F},
                          {2, 11, false, 0, 0xB9}};
  for (const Fault& f : faults) {
    sim::Machine machine = powered_on();
    machine.dos.major = f.major, machine.dos.minor = f.minor;
    machine.dos.output = sim::Device::file;
    machine.dos.output_fault = {1, 2, f.on_disk, 0x0A};
    std::vector<std::pair<std::uint8_t, std::uint16_t>> calls;
    machine.call_critical_error = [&](sim::Machine&, std::uint8_t ah, std::uint16_t di) {
      calls.push_back({ah, di});
      return f.answer;
    };
    const sim::Registers ok = write_handle(machine, "one");
    const sim::Registers failing = write_handle(machine, "two");
    dos(machine, 0x0600, 0, 0, '!');  // the second failing write
    const sim::Registers after = write_handle(machine, "six");
    EXPECT_EQ(ok.ax, 3);
    EXPECT_FALSE(ok.carry);
    if (f.answer == 3) {
      EXPECT_TRUE(failing.carry);
      EXPECT_EQ(failing.ax, 0x53);
    } else {
      EXPECT_FALSE(failing.carry);
      EXPECT_EQ(failing.ax, 3);
    }
    EXPECT_EQ(after.ax, 3);
    EXPECT_EQ(output_of(machine), "onesix");
    const std::vector<std::pair<std::uint8_t, std::uint16_t>> expected = {{f.expected_ah, 0x0A},
                                                                          {f.expected_ah, 0x0A}};
    EXPECT_EQ(calls, expected) << int{f.major} << "." << int{f.minor};
    const std::string answered =
        "24/" + sim::hex_byte(f.expected_ah) + "=" + sim::hex_byte(f.answer);
    EXPECT_EQ(std::count(machine.dos.requests.begin(), machine.dos.requests.end(), answered), 2);
    EXPECT_EQ(machine.dos.output_writes, 4);
  }
}

TEST(SimDos, FailIsCarriedOutFromDos310On) {
  const struct {
    std::uint8_t major, minor;
    bool fail;
  } versions[] = {{2, 0, false}, {2, 11, false}, {2, 99, false}, {3, 0, false},
                  {3, 9, false}, {3, 10, true},  {3, 30, true},  {4, 0, true},
                  {5, 0, true},  {6, 22, true},  {10, 0, true}};
  for (const auto& v : versions) {
    sim::Dos dos;
    dos.major = v.major, dos.minor = v.minor;
    EXPECT_EQ(sim::carries_out_fail(dos), v.fail) << int{v.major} << "." << int{v.minor};
  }
}

TEST(SimDos, CriticalErrorsThatDosCannotCarryOutStopTheRun) {
  sim::Machine machine = powered_on();
  machine.dos.output = sim::Device::file;
  machine.dos.output_fault.fails_from_write = 0;
  EXPECT_THROW(write_handle(machine, "x"), sim::Failure);  // no handler at all

  machine.call_critical_error = [](sim::Machine&, std::uint8_t, std::uint16_t) {
    return std::uint8_t{3};
  };
  machine.dos.minor = 0;  // DOS 3.00 has no Fail answer
  EXPECT_THROW(write_handle(machine, "x"), sim::Failure);
  machine.dos.minor = 30;
  machine.call_critical_error = [](sim::Machine&, std::uint8_t, std::uint16_t) {
    return std::uint8_t{2};  // Abort
  };
  EXPECT_THROW(write_handle(machine, "x"), sim::Failure);
  EXPECT_TRUE(machine.dos.output_bytes.empty());
}

// ---- Write-behind ----

sim::Machine writing_behind(std::uint8_t major, std::uint8_t minor, sim::OutputFault fault = {}) {
  sim::Machine machine = powered_on();
  machine.dos.major = major, machine.dos.minor = minor;
  machine.dos.output = sim::Device::file;
  machine.dos.write_behind = true;
  machine.dos.output_fault = fault;
  return machine;
}

// Held in DOS's buffers, the writes reach the disk at a commit (68h, from
// DOS 3.30; before it the function does not exist and writes nothing) or at
// the close of a duplicate of handle 1 (every DOS from 2.0); the disk's room
// is taken at the write.
TEST(SimDos, WriteBehindHoldsTheWritesUntilDosWritesItsBuffers) {
  const struct {
    std::uint8_t major, minor;
    bool commit_writes;
  } versions[] = {{2, 10, false}, {3, 20, false}, {3, 30, true}, {5, 0, true}};
  for (const auto& v : versions) {
    sim::Machine machine = writing_behind(v.major, v.minor);
    machine.dos.output_capacity = 5;
    EXPECT_EQ(write_handle(machine, "abc").ax, 3);
    EXPECT_EQ(write_handle(machine, "def").ax, 2) << "the disk's room is taken at once";
    EXPECT_EQ(output_of(machine), "");
    const sim::Registers commit = dos(machine, 0x6800, 1);
    EXPECT_FALSE(commit.carry);
    EXPECT_EQ(output_of(machine), v.commit_writes ? "abcde" : "");
    const sim::Registers duplicate = dos(machine, 0x4500, 1);
    EXPECT_FALSE(duplicate.carry);
    EXPECT_EQ(duplicate.ax, 5);
    EXPECT_FALSE(dos(machine, 0x3E00, duplicate.ax).carry);
    EXPECT_EQ(output_of(machine), "abcde") << int{v.major} << "." << int{v.minor};
    EXPECT_TRUE(machine.dos.output_duplicates.empty());
  }
}

// A disk that fails is met when DOS writes its buffers: in a request of the
// program's, its critical-error handler answers; after the end, the shell
// meets it, and the program's exit code says nothing of it.
TEST(SimDos, AFailingDiskShowsWhenDosWritesItsBuffers) {
  const sim::OutputFault write_protected = {0, -1, true, 0x00};
  sim::Machine machine = writing_behind(3, 30, write_protected);
  std::vector<std::uint8_t> asked;
  machine.call_critical_error = [&asked](sim::Machine&, std::uint8_t ah, std::uint16_t di) {
    asked.push_back(ah);
    asked.push_back(sim::low(di));
    return std::uint8_t{3};
  };
  EXPECT_FALSE(write_handle(machine, "abc").carry);
  EXPECT_TRUE(asked.empty()) << "nothing reached the disk yet";
  const sim::Registers commit = dos(machine, 0x6800, 1);
  EXPECT_TRUE(commit.carry);
  EXPECT_EQ(commit.ax, 0x53);
  EXPECT_EQ(asked, (std::vector<std::uint8_t>{0x3F, 0x00}));
  EXPECT_TRUE(machine.dos.held_bytes.empty()) << "DOS drops what it could not write";

  // A program that does not commit: the shell meets the disk after the end.
  sim::Machine uncommitted = writing_behind(3, 30, write_protected);
  write_handle(uncommitted, "abc");
  dos(uncommitted, 0x4C00);
  EXPECT_EQ(uncommitted.dos.exit_code, 0);
  EXPECT_TRUE(uncommitted.dos.failed_after_end);
  EXPECT_EQ(output_of(uncommitted), "");

  // A sound disk takes what is left at the end.
  sim::Machine sound = writing_behind(3, 30);
  write_handle(sound, "abc");
  dos(sound, 0x4C00);
  EXPECT_FALSE(sound.dos.failed_after_end);
  EXPECT_EQ(output_of(sound), "abc");
}

// ---- Keys ----

TEST(SimDos, FlushDropsTypeAheadThenReadsAKeyThatCameAfterIt) {
  sim::Machine machine = powered_on();
  machine.dos.type_ahead = {'a', 'b'};
  machine.dos.keys_after_flush = {'c', 'd'};
  EXPECT_EQ(dos(machine, 0x0C07).ax, 0x0C00 | 'c');
  EXPECT_EQ(machine.dos.type_ahead, (std::deque<std::uint8_t>{'d'}));
  EXPECT_EQ(dos(machine, 0x0800).ax, 0x0800 | 'd');

  // A second flush finds nothing more to come.
  machine.dos.type_ahead = {'e'};
  sim::Registers again;
  again.ax = 0x0C08;
  EXPECT_NE(failure_of(machine, 0x21, again).find("waits for a key that never comes"),
            std::string::npos);
  EXPECT_TRUE(machine.dos.type_ahead.empty());
}

TEST(SimDos, FlushWithEchoShowsTheKey) {
  sim::Machine machine = powered_on();
  machine.dos.keys_after_flush = {'y'};
  EXPECT_EQ(sim::low(dos(machine, 0x0C01).ax), 'y');
  EXPECT_EQ(sim::screen_row(machine, 0)[0], 'y');
}

TEST(SimDos, ReadingAKeyThatNeverComesFails) {
  for (std::uint16_t ax : {0x0700, 0x0800, 0x0C07}) {
    sim::Machine machine = powered_on();
    sim::Registers r;
    r.ax = ax;
    EXPECT_NE(failure_of(machine, 0x21, r).find("never comes"), std::string::npos) << ax;
  }
  sim::Machine machine = powered_on();
  sim::Registers r;
  EXPECT_NE(failure_of(machine, 0x16, r).find("never comes"), std::string::npos);
}

TEST(SimDos, KeyboardBiosChecksAndReadsTypeAhead) {
  sim::Machine machine = powered_on();
  sim::Registers check;
  check.ax = 0x0100;
  sim::interrupt(machine, 0x16, check);
  EXPECT_TRUE(check.zero);
  machine.dos.type_ahead = {'k'};
  sim::interrupt(machine, 0x16, check);
  EXPECT_FALSE(check.zero);
  EXPECT_EQ(machine.dos.type_ahead.size(), 1u);
  sim::Registers read;
  sim::interrupt(machine, 0x16, read);
  EXPECT_EQ(sim::low(read.ax), 'k');
  EXPECT_TRUE(machine.dos.type_ahead.empty());
}

TEST(SimDos, DirectConsoleInputAnswersInTheZeroFlag) {
  sim::Machine machine = powered_on();
  const sim::Registers none = dos(machine, 0x0600, 0, 0, 0x00FF);
  EXPECT_TRUE(none.zero);
  EXPECT_EQ(sim::low(none.ax), 0);
  machine.dos.type_ahead = {'q'};
  const sim::Registers key = dos(machine, 0x0600, 0, 0, 0x00FF);
  EXPECT_FALSE(key.zero);
  EXPECT_EQ(sim::low(key.ax), 'q');
  EXPECT_EQ(sim::screen_row(machine, 0), std::string(80, ' '));
}

TEST(SimDos, KeysFromRedirectedStandardInputAreNotModelled) {
  sim::Machine machine = powered_on();
  machine.dos.input = sim::Device::nul;
  machine.dos.type_ahead = {'k'};
  sim::Registers r;
  r.ax = 0x0C07;
  EXPECT_NE(failure_of(machine, 0x21, r).find("redirected standard input"), std::string::npos);
}

// ---- Ctrl-C and Ctrl-Break ----

constexpr std::uint8_t kCtrlC = 0x03;

void set_vector(sim::Machine& machine, std::uint8_t number, std::uint16_t segment,
                std::uint16_t offset) {
  sim::set_word_at(machine, number * 4u, offset);
  sim::set_word_at(machine, number * 4u + 2, segment);
}

// A program that replaced the divide-fault vector and switched the break
// check off, as start-up does, and then reads the closing prompt's key: on
// FreeDOS a Ctrl-C read there goes to INT 23h, and the shell's handler ends
// the program with code 3 and the vector pointing into freed memory, while
// MS-DOS takes the Ctrl-C as the key.
TEST(SimDos, FreeDosEndsTheProgramForACtrlCReadInAKeyRequest) {
  const struct {
    sim::DosFlavour flavour;
    bool ended;
    int exit_code;
  } cases[] = {{sim::DosFlavour::ms_dos, false, -1}, {sim::DosFlavour::freedos, true, 3}};
  for (const auto& c : cases) {
    sim::Machine machine = powered_on();
    sim::build_psp(machine, sim::typed_tail(""));
    machine.dos.flavour = c.flavour;
    set_vector(machine, 0x00, sim::kProgramSegment, 0x0200);
    machine.dos.keys_after_flush = {kCtrlC};
    const sim::Registers key = dos(machine, 0x0C07);
    EXPECT_EQ(machine.dos.ended, c.ended);
    EXPECT_EQ(machine.dos.ended_by_break, c.ended);
    EXPECT_EQ(machine.dos.exit_code, c.exit_code);
    if (!c.ended) {
      EXPECT_EQ(sim::low(key.ax), kCtrlC);
    }
    EXPECT_EQ(sim::word_at(machine, 0x02), sim::kProgramSegment) << "vector 00h left as it was";
    EXPECT_FALSE(machine.dos.break_check);
  }
}

// With the program's own handler in vector 23h, DOS calls it and, when it
// returns, starts the key request again: the flush, then the key pressed
// after the ^C showed.
TEST(SimDos, TheProgramsCtrlBreakHandlerLetsTheKeyRequestStartAgain) {
  sim::Machine machine = powered_on();
  sim::build_psp(machine, sim::typed_tail(""));
  machine.dos.flavour = sim::DosFlavour::freedos;
  set_vector(machine, 0x23, sim::kProgramSegment, 0x0300);
  int calls = 0;
  machine.call_ctrl_break = [&calls](sim::Machine&) { ++calls; };
  machine.dos.keys_after_flush = {kCtrlC, 'x'};
  EXPECT_EQ(sim::low(dos(machine, 0x0C07).ax), 'x');
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(machine.dos.ended);
  EXPECT_EQ(machine.dos.requests, (std::vector<std::string>{"21/0C07", "23", "21/0C07"}));
  EXPECT_EQ(sim::screen_row(machine, 0).substr(0, 3), "^C ");
  EXPECT_EQ(sim::screen_cursor(machine).row, 1);
}

// With the break check on, DOS looks on entry to a request: the program's
// handler lets the request go on; the shell's ends the program first.
TEST(SimDos, ACtrlCFoundOnEntryGoesToVector23h) {
  for (bool own : {false, true}) {
    sim::Machine machine = powered_on();
    sim::build_psp(machine, sim::typed_tail(""));
    if (own) set_vector(machine, 0x23, sim::kProgramSegment, 0x0300);
    int calls = 0;
    machine.call_ctrl_break = [&calls](sim::Machine&) { ++calls; };
    machine.dos.break_check = true;
    machine.dos.type_ahead = {kCtrlC};
    machine.dos.date = {2001, 7, 9};
    const sim::Registers date = dos(machine, 0x2A00);
    EXPECT_EQ(calls, own ? 1 : 0);
    EXPECT_EQ(machine.dos.ended, !own);
    EXPECT_EQ(machine.dos.exit_code, own ? -1 : 0);
    if (own) {
      EXPECT_EQ(date.cx, 2001);
    }
    EXPECT_TRUE(machine.dos.type_ahead.empty());
  }
}

// Every end puts vectors 22h, 23h and 24h back as the PSP keeps them.
TEST(SimDos, TheEndPutsBackTheVectorsOfThePsp) {
  for (std::uint16_t ax : {0x4C00, 0x0000}) {
    sim::Machine machine = powered_on();
    sim::build_psp(machine, sim::typed_tail(""));
    std::vector<std::uint16_t> before;
    for (std::uint8_t number : {0x22, 0x23, 0x24}) {
      before.push_back(sim::word_at(machine, number * 4u));
      before.push_back(sim::word_at(machine, number * 4u + 2));
      set_vector(machine, number, sim::kProgramSegment, number);
    }
    set_vector(machine, 0x00, sim::kProgramSegment, 0x0400);
    dos(machine, ax);
    ASSERT_TRUE(machine.dos.ended);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sim::word_at(machine, 0x22 * 4u + 2 * i), before[i]);
    EXPECT_EQ(sim::word_at(machine, 0x00), 0x0400) << "vector 00h is the program's to give back";
  }
}

// ---- Ending, the request log and unknown requests ----

TEST(SimDos, TerminationRecordsTheExitCodeAndNothingRunsAfterIt) {
  sim::Machine machine = powered_on();
  dos(machine, 0x4C07);
  EXPECT_TRUE(machine.dos.ended);
  EXPECT_EQ(machine.dos.exit_code, 7);
  EXPECT_THROW(dos(machine, 0x3000), sim::Failure);

  sim::Machine old = powered_on();
  sim::Registers r;
  sim::interrupt(old, 0x20, r);
  EXPECT_TRUE(old.dos.ended);
  EXPECT_EQ(old.dos.exit_code, -1);
}

TEST(SimDos, RequestsAreLoggedByFunctionAndSubfunction) {
  sim::Machine machine = powered_on();
  dos(machine, 0x3000);
  dos(machine, 0x4400, 1);
  dos(machine, 0x3301);
  dos(machine, 0x2A00);
  sim::Registers video;
  video.ax = 0x1130;
  sim::interrupt(machine, 0x10, video);
  video.ax = 0x0E41;
  sim::interrupt(machine, 0x10, video);
  video.ax = 0x1200, video.bx = 0x0010;
  sim::interrupt(machine, 0x10, video);
  sim::Registers end;
  sim::interrupt(machine, 0x20, end);
  const std::vector<std::string> expected = {"21/30",   "21/4400", "21/3301", "21/2A",
                                             "10/1130", "10/0E",   "10/1210", "20"};
  EXPECT_EQ(machine.dos.requests, expected);
}

TEST(SimDos, UnknownRequestsFailNamingTheRequest) {
  const struct {
    std::uint8_t number;
    std::uint16_t ax, bx;
    const char* named;
  } cases[] = {
      {0x21, 0x5F00, 0, "INT 21h AH=5Fh"},        {0x21, 0x4401, 1, "INT 21h AH=44h AL=01h"},
      {0x21, 0x3302, 0, "INT 21h AH=33h AL=02h"}, {0x21, 0x0C06, 0, "INT 21h AH=0Ch AL=06h"},
      {0x10, 0x0500, 0, "INT 10h AH=05h"},        {0x10, 0x1200, 0x20, "INT 10h AH=12h BL=20h"},
      {0x10, 0x1A01, 0, "INT 10h AH=1Ah AL=01h"}, {0x16, 0x1000, 0, "INT 16h AH=10h"},
      {0x1A, 0x0100, 0, "INT 1Ah AH=01h"},        {0x29, 0x0041, 0, "INT 29h"}};
  for (const auto& c : cases) {
    sim::Machine machine = powered_on();
    sim::Registers r;
    r.ax = c.ax, r.bx = c.bx;
    EXPECT_NE(failure_of(machine, c.number, r).find(c.named), std::string::npos) << c.named;
    EXPECT_TRUE(machine.dos.requests.empty()) << c.named;
  }
}

}  // namespace
