#include "runtime/clock_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sim/sim_binding.h"
#include "runtime/text_space.h"
#include "sim/machine.h"
#include "support/text_views.h"

namespace {

using runtime::TextView;

using testing_support::string_of;
using testing_support::view_of;

// ---- Reading a date ----

struct DateReading {
  const char* text;
  bool accepted;
  std::uint16_t year;
  std::uint8_t month;
  std::uint8_t day;
};

// The reader judges the form only: dates that DOS refuses are read as given.
const DateReading kDateReadings[] = {
    {"04-14-2023", true, 2023, 4, 14},
    {"02-29-2024", true, 2024, 2, 29},
    {"02-29-2023", true, 2023, 2, 29},
    {"13-01-2023", true, 2023, 13, 1},
    {"00-00-2023", true, 2023, 0, 0},
    {"04-14-1979", true, 1979, 4, 14},
    {"04-14-2100", true, 2100, 4, 14},
    {"99-99-9999", true, 9999, 99, 99},
    {"4/5/2023", true, 2023, 4, 5},
    {"04/14-2023", true, 2023, 4, 14},
    {"04-14/2023", true, 2023, 4, 14},
    {"04-14-99", true, 1999, 4, 14},
    {"4-5-99", true, 1999, 4, 5},
    {"04-14-23", true, 1923, 4, 14},
    {"04-14-7", true, 1907, 4, 14},
    {"04-14-20234", true, 2023, 4, 14},
    {"04-14-2023 ", true, 2023, 4, 14},
    {"04-14-2023-X", true, 2023, 4, 14},
    {"", false, 0, 0, 0},
    {" 04-14-2023", false, 0, 0, 0},
    {"1A-05-2023", false, 0, 0, 0},
    {"04-1F-2023", false, 0, 0, 0},
    {"A4-14-2023", false, 0, 0, 0},
    {"04-14-ABCD", false, 0, 0, 0},
    {"04-14-20 3", false, 0, 0, 0},
    {"04-14-202X", false, 0, 0, 0},
    {"04-14-2X23", false, 0, 0, 0},
    {"04-14-202", false, 0, 0, 0},
    {"04-14-99 ", false, 0, 0, 0},
    {"04-14-9X", false, 0, 0, 0},
    {"04-14-", false, 0, 0, 0},
    {"04-14", false, 0, 0, 0},
    {"04-", false, 0, 0, 0},
    {"04", false, 0, 0, 0},
    {"04 14 2023", false, 0, 0, 0},
    {"04.14.2023", false, 0, 0, 0},
    {"04:14:2023", false, 0, 0, 0},
    {"123-14-2023", false, 0, 0, 0},
    {"04--14-2023", false, 0, 0, 0},
    {"04-14-20/3", false, 0, 0, 0},
    {"04-14-20:3", false, 0, 0, 0},
};

TEST(ReadDateText, FollowsTheReadingRulesFromLeftToRight) {
  for (const DateReading& reading : kDateReadings) {
    SCOPED_TRACE(std::string("'") + reading.text + "'");
    platform::DosDate date{0, 0, 0};
    ASSERT_EQ(runtime::read_date_text(view_of(reading.text), &date), reading.accepted);
    if (!reading.accepted) continue;
    EXPECT_EQ(date.year, reading.year);
    EXPECT_EQ(date.month, reading.month);
    EXPECT_EQ(date.day, reading.day);
  }
}

TEST(ReadDateText, ReadsNothingBeyondTheTextsLength) {
  const std::string bytes = "04-14-2023";
  platform::DosDate date{0, 0, 0};
  ASSERT_TRUE(runtime::read_date_text({view_of(bytes).bytes, 8}, &date));
  EXPECT_EQ(date.year, 1920);
  EXPECT_FALSE(runtime::read_date_text({view_of(bytes).bytes, 9}, &date));
  EXPECT_FALSE(runtime::read_date_text({view_of(bytes).bytes, 6}, &date));
  EXPECT_FALSE(runtime::read_date_text({view_of(bytes).bytes, 0}, &date));
}

// ---- Reading a time ----

struct TimeReading {
  const char* text;
  bool accepted;
  std::uint8_t hours;
  std::uint8_t minutes;
  std::uint8_t seconds;
};

const TimeReading kTimeReadings[] = {
    {"12:34:56", true, 12, 34, 56},
    {"12:30:5A", true, 12, 30, 5},
    {"05:06:0F", true, 5, 6, 0},
    {"12:60:00", true, 12, 60, 0},
    {"12:30:60", true, 12, 30, 60},
    {"24:00:00", true, 24, 0, 0},
    {"60:00:00", true, 60, 0, 0},
    {"99:99:99", true, 99, 99, 99},
    {"12.30.45", true, 12, 30, 45},
    {"12.30:45", true, 12, 30, 45},
    {"12:30:45.67", true, 12, 30, 45},
    {"12:30:45:99", true, 12, 30, 45},
    {"12:30:45 ", true, 12, 30, 45},
    {"12:30:456", true, 12, 30, 45},
    {"9:5:3", true, 9, 5, 3},
    {"12:30:5", true, 12, 30, 5},
    {"12:30", true, 12, 30, 0},
    {"12:30:", true, 12, 30, 0},
    {"1:30", true, 1, 30, 0},
    {"12:3:", true, 12, 3, 0},
    // Shorter texts are completed with zeros like '12:3:'.
    {"12", true, 12, 0, 0},
    {"12:", true, 12, 0, 0},
    {"12:3", true, 12, 3, 0},
    {"7", true, 7, 0, 0},
    {"", false, 0, 0, 0},
    {" 12:30:00", false, 0, 0, 0},
    {"1A:00:00", false, 0, 0, 0},
    {"12:3A:00", false, 0, 0, 0},
    {"12:30 ", false, 0, 0, 0},
    {"12:30:x", false, 0, 0, 0},
    {"12:30: 5", false, 0, 0, 0},
    {"12 30 00", false, 0, 0, 0},
    {"12-30-00", false, 0, 0, 0},
    {"123:00:00", false, 0, 0, 0},
    {"12:300:00", false, 0, 0, 0},
    {"12::30", false, 0, 0, 0},
    {"12:/0:00", false, 0, 0, 0},
    {":30:00", false, 0, 0, 0},
};

TEST(ReadTimeText, FollowsTheReadingRulesFromLeftToRight) {
  for (const TimeReading& reading : kTimeReadings) {
    SCOPED_TRACE(std::string("'") + reading.text + "'");
    platform::DosTime time{0, 0, 0, 77};
    ASSERT_EQ(runtime::read_time_text(view_of(reading.text), &time), reading.accepted);
    if (!reading.accepted) continue;
    EXPECT_EQ(time.hours, reading.hours);
    EXPECT_EQ(time.minutes, reading.minutes);
    EXPECT_EQ(time.seconds, reading.seconds);
    EXPECT_EQ(time.hundredths, 0);
  }
}

TEST(ReadTimeText, ReadsNothingBeyondTheTextsLength) {
  const std::string bytes = "12:34:56";
  platform::DosTime time{0, 0, 0, 0};
  ASSERT_TRUE(runtime::read_time_text({view_of(bytes).bytes, 7}, &time));
  EXPECT_EQ(time.seconds, 5);
  ASSERT_TRUE(runtime::read_time_text({view_of(bytes).bytes, 4}, &time));
  EXPECT_EQ(time.minutes, 3);
  EXPECT_EQ(time.seconds, 0);
  EXPECT_FALSE(runtime::read_time_text({view_of(bytes).bytes, 0}, &time));
}

// ---- Forming the texts ----

struct DateForm {
  platform::DosDate date;
  const char* text;
};

const DateForm kDateForms[] = {
    {{2023, 4, 14}, "04-14-2023"},  {{1980, 1, 1}, "01-01-1980"},   {{1999, 12, 31}, "12-31-1999"},
    {{2000, 1, 1}, "01-01-2000"},   {{2099, 12, 31}, "12-31-2099"}, {{1987, 9, 5}, "09-05-1987"},
    {{2010, 10, 30}, "10-30-2010"},
};

TEST(FormDateText, WritesMonthDayAndFourDigitYear) {
  for (const DateForm& form : kDateForms) {
    SCOPED_TRACE(form.text);
    std::uint8_t out[10] = {};
    runtime::form_date_text(form.date, out);
    EXPECT_EQ(string_of({out, 10}), form.text);
  }
}

struct TimeForm {
  platform::DosTime time;
  const char* text;
};

const TimeForm kTimeForms[] = {
    {{9, 5, 3, 0}, "09:05:03"},     {{0, 0, 0, 0}, "00:00:00"},     {{12, 34, 56, 49}, "12:34:56"},
    {{12, 34, 56, 50}, "12:34:57"}, {{12, 34, 59, 50}, "12:35:00"}, {{12, 59, 59, 50}, "13:00:00"},
    {{23, 59, 59, 50}, "00:00:00"}, {{23, 59, 59, 99}, "00:00:00"}, {{23, 59, 59, 49}, "23:59:59"},
    {{23, 59, 58, 50}, "23:59:59"}, {{23, 58, 59, 50}, "23:59:00"}, {{10, 20, 30, 99}, "10:20:31"},
};

TEST(FormTimeText, WritesTheTimeToTheNearestSecond) {
  for (const TimeForm& form : kTimeForms) {
    SCOPED_TRACE(form.text);
    std::uint8_t out[8] = {};
    runtime::form_time_text(form.time, out);
    EXPECT_EQ(string_of({out, 8}), form.text);
  }
}

// ---- The whole operations on a simulated PC ----

class ClockTextOnMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime::text_space_start(space, sizeof space));
    switch_on();
  }

  // A machine of its own for every run, since a refusal ends the program.
  void switch_on() {
    machine = sim::Machine();
    sim::power_on(machine);
    platform::bind_machine(&machine);
    machine.dos.keys_after_flush.push_back(' ');  // for the error report's closing prompt
    machine.dos.date = {2023, 4, 14};
    machine.dos.time = {9, 5, 3, 47};
    machine.dos.requests.clear();
  }

  long requests_of(const std::string& request) const {
    return std::count(machine.dos.requests.begin(), machine.dos.requests.end(), request);
  }

  sim::Machine machine;
  std::uint8_t space[2048] = {};
};

TEST_F(ClockTextOnMachine, GetDateTextGivesTheDosDate) {
  machine.dos.date = {1999, 12, 31};
  const runtime::Text text = runtime::get_date_text();
  EXPECT_EQ(string_of(text), "12-31-1999");
  EXPECT_EQ(machine.dos.requests, std::vector<std::string>{"21/2A"});
}

TEST_F(ClockTextOnMachine, GetTimeTextRoundsPastMidnightWithoutTouchingTheDate) {
  machine.dos.time = {23, 59, 59, 99};
  const runtime::Text text = runtime::get_time_text();
  EXPECT_EQ(string_of(text), "00:00:00");
  EXPECT_EQ(machine.dos.requests, std::vector<std::string>{"21/2C"});
  EXPECT_EQ(machine.dos.date, (sim::Date{2023, 4, 14}));
  EXPECT_EQ(machine.dos.time, (sim::Time{23, 59, 59, 99}));
}

struct AcceptedDate {
  const char* text;
  sim::Date date;
};

TEST_F(ClockTextOnMachine, SetDateTextSetsTheDateRead) {
  const AcceptedDate cases[] = {
      {"02-29-2024", {2024, 2, 29}},
      {"4/5/2023", {2023, 4, 5}},
      {"12-31-99", {1999, 12, 31}},
      {"01-01-19801", {1980, 1, 1}},
  };
  for (const AcceptedDate& accepted : cases) {
    SCOPED_TRACE(accepted.text);
    switch_on();
    runtime::set_date_text(view_of(accepted.text));
    EXPECT_EQ(machine.dos.date, accepted.date);
    EXPECT_EQ(machine.dos.requests, std::vector<std::string>{"21/2B"});
    EXPECT_EQ(machine.dos.time, (sim::Time{9, 5, 3, 47}));
  }
}

struct AcceptedTime {
  const char* text;
  sim::Time time;
};

TEST_F(ClockTextOnMachine, SetTimeTextSetsTheTimeReadWithHundredthsZero) {
  const AcceptedTime cases[] = {
      {"12:34:56", {12, 34, 56, 0}},
      {"12:30:5A", {12, 30, 5, 0}},
      {"23:59:59", {23, 59, 59, 0}},
      {"1:30", {1, 30, 0, 0}},
  };
  for (const AcceptedTime& accepted : cases) {
    SCOPED_TRACE(accepted.text);
    switch_on();
    runtime::set_time_text(view_of(accepted.text));
    EXPECT_EQ(machine.dos.time, accepted.time);
    EXPECT_EQ(machine.dos.requests, std::vector<std::string>{"21/2D"});
    EXPECT_EQ(machine.dos.date, (sim::Date{2023, 4, 14}));
  }
}

// A text that the reading refuses is never handed to DOS; one that DOS
// refuses is asked for once. Either ends the program as a run-time error
// does, the DOS clock as it was.
struct Refusal {
  const char* text;
  void (*set)(const TextView&);
  const char* request;  // the DOS request that sets the clock
  long asked;           // how often DOS is asked to
};

TEST_F(ClockTextOnMachine, ARefusedTextEndsTheProgramWithTheClockUnchanged) {
  const Refusal refusals[] = {
      {"02-29-2023", runtime::set_date_text, "21/2B", 1},
      {"13-01-2023", runtime::set_date_text, "21/2B", 1},
      {"24:00:00", runtime::set_time_text, "21/2D", 1},
      {"1A-05-2023", runtime::set_date_text, "21/2B", 0},
      {"04-14-202", runtime::set_date_text, "21/2B", 0},
      {"", runtime::set_date_text, "21/2B", 0},
      {"12:3A:00", runtime::set_time_text, "21/2D", 0},
      {"12:30 ", runtime::set_time_text, "21/2D", 0},
      {"", runtime::set_time_text, "21/2D", 0},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(std::string(refusal.request) + " '" + refusal.text + "'");
    switch_on();
    EXPECT_THROW(refusal.set(view_of(refusal.text)), platform::ProgramEnded);
    EXPECT_EQ(requests_of(refusal.request), refusal.asked);
    EXPECT_EQ(machine.dos.exit_code, 2);
    EXPECT_EQ(machine.dos.date, (sim::Date{2023, 4, 14}));
    EXPECT_EQ(machine.dos.time, (sim::Time{9, 5, 3, 47}));
  }
}

}  // namespace
