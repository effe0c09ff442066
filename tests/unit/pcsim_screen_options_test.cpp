// pcsim's screen options together: every combination of adapter, mode,
// rows and cursor either runs on the screen it asks for or is refused
// before the run with one line that names what the adapter offers; none
// ends pcsim with an exception.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "pcsim/command.h"
#include "pcsim/options.h"
#include "pcsim/png_screen.h"
#include "pcsim/run.h"
#include "sim/screen.h"
#include "support/pcsim_command.h"

namespace {

using testing_support::PcsimRun;
using testing_support::run_pcsim;

// Each option left out (empty) or given one of its values; the modes are
// those the video BIOS knows, text and graphics, the rows around each
// count an adapter keeps, the cursor at the edges of each screen.
const std::vector<std::string> kAdapters = {"", "mda", "cga", "ega", "vga"};
const std::vector<std::string> kModes = {"",  "0", "1", "2", "3", "4",
                                         "5", "6", "7", "8", "D", "13"};
const std::vector<std::string> kRows = {"", "1", "24", "25", "26", "43", "50", "60"};
const std::vector<std::string> kCursors = {"",      "0,0",  "24,39", "24,40", "24,79",
                                           "24,80", "25,0", "42,79", "49,79"};

std::vector<std::string> arguments_of(const std::string& adapter, const std::string& mode,
                                      const std::string& rows, const std::string& cursor) {
  std::vector<std::string> arguments = {"--engine", "native"};
  const std::pair<const char*, const std::string&> options[] = {
      {"--adapter", adapter}, {"--mode", mode}, {"--rows", rows}, {"--cursor", cursor}};
  for (const auto& option : options) {
    if (!option.second.empty()) arguments.insert(arguments.end(), {option.first, option.second});
  }
  return arguments;
}

std::string shown(const std::vector<std::string>& arguments) {
  std::string text = "pcsim";
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}

TEST(ScreenOptions, EveryCombinationRunsOrIsRefusedWithOneLineBeforeTheRun) {
  int runs = 0, refusals = 0;
  for (const std::string& adapter : kAdapters) {
    for (const std::string& mode : kModes) {
      for (const std::string& rows : kRows) {
        for (const std::string& cursor : kCursors) {
          const std::vector<std::string> arguments = arguments_of(adapter, mode, rows, cursor);
          SCOPED_TRACE(shown(arguments));
          PcsimRun outputs;
          ASSERT_NO_THROW(outputs = run_pcsim(arguments));
          if (outputs.code == pcsim::kUsageError) {
            ++refusals;
            EXPECT_EQ(outputs.out, "");
            EXPECT_EQ(outputs.err.find('\n'), outputs.err.size() - 1) << outputs.err;
            const bool names_the_offer =
                outputs.err.find(" offers ") != std::string::npos ||
                outputs.err.find("outside the screen of") != std::string::npos;
            EXPECT_TRUE(names_the_offer) << outputs.err;
          } else {
            ++runs;
            EXPECT_EQ(outputs.code, 0) << outputs.err;
            EXPECT_EQ(outputs.err, "");
          }
        }
      }
    }
  }
  EXPECT_GT(runs, 0);
  EXPECT_GT(refusals, 0);
}

struct ScreenCase {
  const char* name;
  std::vector<std::string> arguments;
  int mode, rows, columns;
};

void PrintTo(const ScreenCase& screen, std::ostream* out) {
  *out << screen.name;
}

// What an accepted combination sets up is the screen it asked for.
const ScreenCase kScreens[] = {
    {"mda_by_default_in_mode_7", {"--adapter", "mda"}, 7, 25, 80},
    {"cga_forty_columns", {"--adapter", "cga", "--mode", "1"}, 1, 25, 40},
    {"ega_43_rows", {"--adapter", "ega", "--rows", "43"}, 3, 43, 80},
    {"ega_monochrome", {"--adapter", "ega", "--mode", "7"}, 7, 25, 80},
    {"vga_50_rows", {"--rows", "50", "--cursor", "49,79"}, 3, 50, 80},
    {"vga_mode_0", {"--mode", "0", "--cursor", "24,39"}, 0, 25, 40},
};

class ScreenSetUpTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSetUpTest, IsTheScreenAskedFor) {
  std::vector<const char*> argv = {"pcsim"};
  for (const std::string& argument : GetParam().arguments) argv.push_back(argument.c_str());
  const pcsim::CommandLine line =
      pcsim::parse_command_line(static_cast<int>(argv.size()), argv.data());
  ASSERT_EQ(line.request, pcsim::Request::run) << line.text;

  sim::Machine machine;
  pcsim::set_up_machine(machine, line.options);

  EXPECT_EQ(sim::video_mode(machine), GetParam().mode);
  EXPECT_EQ(sim::screen_rows(machine), GetParam().rows);
  EXPECT_EQ(sim::screen_columns(machine), GetParam().columns);
  EXPECT_EQ(sim::screen_cursor(machine).row, line.options.video.cursor.row);
  EXPECT_EQ(sim::screen_cursor(machine).column, line.options.video.cursor.column);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSetUpTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- The picture's sizes in --help ----

const char* const kAdapterNames[] = {"mda", "cga", "ega", "vga"};

// The size of the picture drawn of the screen that the options set up, with
// a blank font as high as the display's cells, as the display's own are.
std::string drawn_size(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"pcsim"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const pcsim::CommandLine line =
      pcsim::parse_command_line(static_cast<int>(argv.size()), argv.data());
  sim::Machine machine;
  pcsim::set_up_machine(machine, line.options);
  pcsim::Font font;
  font.width = 8;
  font.height = pcsim::text_display(machine).cell_height;
  font.glyphs.assign(256u * font.height, 0);
  const pcsim::ScreenPicture picture = pcsim::draw_text_screen(machine, font);
  return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

// The help's line of sizes for the adapter, "EGA 640x350, ...".
std::string help_sizes_of(const std::string& help, const std::string& adapter) {
  std::string name = adapter;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t start = help.find("  " + name + " ");
  if (start == std::string::npos) return "";
  return help.substr(start + 2, help.find('\n', start) - start - 2);
}

TEST(PictureSizes, HelpGivesEachAdaptersSizesAndTheScreensDrawnAtEach) {
  const std::string help = pcsim::help_text();
  const char* const expected[] = {
      "MDA 720x350",
      "CGA 640x200",
      "EGA 640x350, in mode 7 720x350",
      "VGA 720x400, at 43 rows 720x350",
  };
  for (std::size_t i = 0; i < std::size(kAdapterNames); ++i)
    EXPECT_EQ(help_sizes_of(help, kAdapterNames[i]), expected[i]) << help;
}

// Every screen each adapter offers, drawn, has a size that the adapter's
// line names; its default screen's is the first.
TEST(PictureSizes, HelpNamesTheSizeOfEveryScreenAsDrawn) {
  const std::string help = pcsim::help_text();
  for (const char* adapter : kAdapterNames) {
    const std::string sizes = help_sizes_of(help, adapter);
    ASSERT_FALSE(sizes.empty()) << adapter << " in:\n" << help;
    const std::string default_size = drawn_size({"--adapter", adapter});
    EXPECT_EQ(sizes.find(default_size), sizes.find(' ') + 1) << sizes;
    for (const std::string& mode : kModes) {
      for (const std::string& rows : kRows) {
        const std::vector<std::string> arguments = arguments_of(adapter, mode, rows, "");
        if (run_pcsim(arguments).code != 0) continue;  // a screen the adapter lacks
        const std::string size = drawn_size(arguments);
        EXPECT_NE(sizes.find(size), std::string::npos) << shown(arguments) << ": " << size;
      }
    }
  }
}

}  // namespace
