// What pcsim prints of a run with redirected output: the stream as lines,
// each CR LF a line end and any other control byte visible, and the end
// state on a line of its own even after a stream cut inside a line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pcsim/options.h"
#include "pcsim/report.h"
#include "pcsim/run.h"
#include "sim/machine.h"

namespace {

struct StreamCase {
  const char* name;
  std::string bytes;
  const char* shown;
};

void PrintTo(const StreamCase& stream, std::ostream* out) {
  *out << stream.name;
}

const StreamCase kStreams[] = {
    {"line_ends_become_the_hosts", "ab\r\ncd\r\n", "ab\ncd\n"},
    {"a_lone_carriage_return_shows", "ab\rcd\r\n", "ab<0D>cd\n"},
    {"a_lone_line_feed_shows", "ab\ncd\r\n", "ab<0A>cd\n"},
    {"other_control_bytes_show", std::string("a\x07\x1A\0b\r\n", 7), "a<07><1A><00>b\n"},
    {"a_cut_line_says_so", "ab\r\ncd", "ab\ncd<no line end>\n"},
    {"a_cut_line_end_says_so", "ab\r", "ab<0D><no line end>\n"},
    {"nothing_written_shows_nothing", "", ""},
};

class StreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, IsShownAsLinesWithItsOtherBytesVisible) {
  sim::Machine machine;
  sim::power_on(machine);
  machine.dos.output = sim::Device::file;
  machine.dos.output_bytes.assign(GetParam().bytes.begin(), GetParam().bytes.end());
  std::ostringstream out;

  pcsim::print_screen(out, machine);

  EXPECT_EQ(out.str(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Bytes, StreamTest, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(Report, TheEndStateStartsOnALineOfItsOwnAfterAStreamCutShort) {
  sim::Machine machine;
  sim::power_on(machine);
  machine.dos.output = sim::Device::file;
  const std::string cut = "\r\n\r\n ------";
  machine.dos.output_bytes.assign(cut.begin(), cut.end());
  pcsim::Options options;
  options.engine = pcsim::EngineKind::native;
  std::ostringstream out;

  pcsim::print_screen(out, machine);
  pcsim::print_end_state(out, machine, options, {});

  EXPECT_EQ(out.str().rfind("\n\n ------<no line end>\n---- end of run (engine: native) ----\n", 0),
            0u)
      << out.str();
}

// A redirected run whose report went to the console as well: the screen's
// rows follow the stream under a line of their own. A blank screen adds
// nothing (nothing_written_shows_nothing above).
TEST(Report, AScreenThatGotTextFollowsTheStream) {
  sim::Machine machine;
  sim::power_on(machine);
  machine.dos.output = sim::Device::file;
  const std::string line = "ab\r\n";
  machine.dos.output_bytes.assign(line.begin(), line.end());
  sim::write_screen_row(machine, 1, "Disk not ready");
  std::ostringstream out;

  pcsim::print_screen(out, machine);

  EXPECT_EQ(out.str(), "ab\n---- the screen ----\n\nDisk not ready\n");
}

// Only function 40h counts as a write: direct console output (06h), which
// reaches a redirected file as well, and the other requests do not. Those
// on handle 2, the console's, are named apart.
TEST(Report, TheEndStateCountsTheWriteRequests) {
  const struct {
    std::vector<std::string> requests;
    long on_handle_2;
    const char* line;
  } cases[] = {
      {{}, 0, "\nDOS writes: 0 (INT 21h function 40h)\n"},
      {{"21/4400", "21/40", "21/06", "21/40", "21/4C"},
       0,
       "\nDOS writes: 2 (INT 21h function 40h)\n"},
      {{"21/06", "21/06", "21/68"}, 0, "\nDOS writes: 0 (INT 21h function 40h)\n"},
      {{"21/40", "21/40", "21/40"},
       2,
       "\nDOS writes: 3 (INT 21h function 40h), 2 of them on handle 2, the console\n"},
  };
  for (const auto& c : cases) {
    sim::Machine machine;
    sim::power_on(machine);
    machine.dos.requests = c.requests;
    machine.dos.standard_error_writes = c.on_handle_2;
    pcsim::Options options;
    options.engine = pcsim::EngineKind::native;
    std::ostringstream out;

    pcsim::print_end_state(out, machine, options, {});

    EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
  }
}

}  // namespace
