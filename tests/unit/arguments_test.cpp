// The argument as the driver reads it once from the program segment prefix:
// the mode letter, the year of the DOS date text and the length the report
// judges.
#include "app/arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/sim/sim_binding.h"
#include "runtime/text_space.h"
#include "sim/machine.h"
#include "support/text_space_fixture.h"
#include "support/text_views.h"

namespace {

using testing_support::string_of;

struct ArgumentCase {
  const char* name;
  std::string typed;
  const char* mode;
  const char* year;
  std::int16_t length;
  bool wrong;
};

const ArgumentCase kArguments[] = {
    {"none", "", "", "2023", 0, false},
    {"blanks only", "   ", "", "2023", 0, false},
    {"a letter between blanks, in lower case", " r  ", "R", "2023", 1, false},
    {"a letter other than R and S", "x", "X", "2023", 1, false},
    {"a letter and a year", "s 2024", "S", "2024", 6, false},
    {"six characters, the year not examined", "R2024x", "R", "024X", 6, false},
    {"a year cut short", "R 202", "R", "2023", 5, true},
    {"a year too long", "R 20245", "R", "2023", 7, true},
    {"a tab before the letter", "\tR", "\t", "2023", 2, true},
    {"blanks and a tab after the letter", "R  \t", "R", "2023", 4, true},
    {"a NUL ends the text", std::string("r\0x", 3), "R", "2023", 1, false},
    {"inner blanks stay", "R  2024", "R", "2023", 7, true},
};

class Arguments : public testing_support::TextSpaceTest<1024> {
 protected:
  void SetUp() override {
    TextSpaceTest::SetUp();
    sim::power_on(machine_);
    platform::bind_machine(&machine_);
  }
  void TearDown() override {
    platform::bind_machine(nullptr);
    TextSpaceTest::TearDown();
  }

  sim::Machine machine_;
};

TEST_F(Arguments, TheTailIsReadIntoModeYearAndLength) {
  for (const ArgumentCase& c : kArguments) {
    sim::build_psp(machine_, sim::typed_tail(c.typed));
    const app::Argument argument = app::parse_argument(app::command_tail());
    EXPECT_EQ(string_of(argument.mode), c.mode) << c.name;
    EXPECT_EQ(string_of(argument.year), c.year) << c.name;
    EXPECT_EQ(argument.length, c.length) << c.name;
    EXPECT_EQ(app::wrong_length(argument), c.wrong) << c.name;
  }
}

}  // namespace
