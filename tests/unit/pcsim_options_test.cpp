// pcsim's command line and exit codes: the values it refuses and why, the
// options that do not apply together, and the code each end gives, from
// the real QUORVANE.COM on the emulated engine.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nasm_map.h"
#include "pcsim/command.h"
#include "pcsim/options.h"
#include "sim/machine.h"
#include "src/mc146818/registers.h"
#include "support/built_map.h"
#include "support/pcsim_command.h"
#include "support/wording.h"

namespace {

using testing_support::PcsimRun;
using testing_support::run_pcsim;

std::vector<const char*> argv_of(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"pcsim"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return argv;
}

pcsim::CommandLine parse(const std::vector<std::string>& arguments) {
  const std::vector<const char*> argv = argv_of(arguments);
  return pcsim::parse_command_line(static_cast<int>(argv.size()), argv.data());
}

// ---- Usage errors: one line that names the option and the value ----

struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string error;
};

void PrintTo(const UsageCase& usage, std::ostream* out) {
  *out << usage.name;
}

const UsageCase kUsageErrors[] = {
    // Values that DOS cannot hold.
    {"dos_date_of_no_month",
     {"--dos-date", "99-99-9999", "--dos-time", "99:99:99.00"},
     "--dos-date 99-99-9999: month out of range 1 to 12"},
    {"dos_date_past_the_month",
     {"--dos-date", "02-30-2024"},
     "--dos-date 02-30-2024: day out of range 1 to 29 (month 02 of 2024)"},
    {"dos_date_past_a_common_february",
     {"--dos-date", "02-29-2023"},
     "--dos-date 02-29-2023: day out of range 1 to 28 (month 02 of 2023)"},
    {"dos_date_after_2099",
     {"--dos-date", "01-01-2108"},
     "--dos-date 01-01-2108: year out of range 1980 to 2099"},
    {"dos_date_before_1980",
     {"--dos-date", "12-31-1979"},
     "--dos-date 12-31-1979: year out of range 1980 to 2099"},
    {"dos_date_form", {"--dos-date", "01-01"}, "--dos-date 01-01: not in the form MM-DD-YYYY"},
    {"dos_time_of_no_hour",
     {"--dos-time", "99:99:99.00"},
     "--dos-time 99:99:99.00: hours out of range 0 to 23"},
    {"dos_time_second_60",
     {"--dos-time", "23:59:60"},
     "--dos-time 23:59:60: seconds out of range 0 to 59"},
    {"dos_time_three_digit_hundredths",
     {"--dos-time", "23:59:59.100"},
     "--dos-time 23:59:59.100: hundredths take one or two digits"},
    {"dos_version_three_digit_minor",
     {"--dos-version", "3.300"},
     "--dos-version 3.300: the minor version takes one or two digits, as 3.3 or 3.30"},
    {"dos_version_form", {"--dos-version", "3"}, "--dos-version 3: not in the form M.mm"},
    // Other values.
    {"chip_month_13", {"--chip-date", "13-01"}, "--chip-date 13-01: month out of range 1 to 12"},
    {"chip_register_past_3F",
     {"--chip-reg", "09=90", "--chip-reg", "40=00"},
     "--chip-reg 40=00: register out of range 0 to 3F"},
    {"steps_zero", {"--steps", "0"}, "--steps 0: out of range 1 to 2147483647"},
    {"memory_not_hex", {"--memory", "A0G0"}, "--memory A0G0: not a hex number"},
    {"tail_hex_odd", {"--tail-hex", "72 0"}, "--tail-hex '72 0': needs pairs of hex digits"},
    {"tail_hex_without_its_carriage_return",
     {"--tail-hex", "52"},
     "--tail-hex 52: no 0D, the carriage return that ends every command tail DOS leaves (52 0D)"},
    {"tail_hex_past_the_tail_area",
     {"--tail-hex", std::string(254, '2') + "0D"},
     "--tail-hex " + std::string(254, '2') +
         "0D: 128 bytes, and the tail area from 81h to FFh holds 127"},
    {"argument_past_the_tail_area",
     {"--", std::string(126, 'R')},
     "the program's argument is 127 characters with the blank before each word, and the "
     "command tail holds 126 before its 0D"},
    {"cpu_unknown", {"--cpu", "286"}, "--cpu 286: not one of 8086, 386"},
    {"adapter_unknown",
     {"--adapter", "hercules"},
     "--adapter hercules: not one of mda, cga, ega, vga"},
    {"value_missing", {"--dos-date"}, "--dos-date: 1 required MM-DD-YYYY missing"},
    // Dates and times in another form.
    {"dos_date_year_first",
     {"--dos-date", "2024-04-14"},
     "--dos-date 2024-04-14: not in the form MM-DD-YYYY"},
    {"dos_date_two_digit_year",
     {"--dos-date", "04-14-24"},
     "--dos-date 04-14-24: not in the form MM-DD-YYYY"},
    {"dos_time_three_digit_hours",
     {"--dos-time", "123:00:00"},
     "--dos-time 123:00:00: not in the form HH:MM:SS.hh"},
    {"chip_date_with_a_year",
     {"--chip-date", "04-14-1990"},
     "--chip-date 04-14-1990: not in the form MM-DD"},
    {"chip_time_of_letters",
     {"--chip-time", "12:3a:00"},
     "--chip-time 12:3a:00: not in the form HH:MM:SS"},
    // Screens that the adapter does not offer.
    {"mda_mode_3",
     {"--adapter", "mda", "--mode", "3"},
     "--adapter mda --mode 3: the MDA offers text mode 7"},
    {"mda_mode_0",
     {"--adapter", "mda", "--mode", "0"},
     "--adapter mda --mode 0: the MDA offers text mode 7"},
    {"cga_mode_7",
     {"--mode", "7", "--adapter", "cga"},
     "--adapter cga --mode 7: the CGA offers text modes 0, 1, 2 or 3"},
    {"graphics_mode_13",
     {"--mode", "13"},
     "--mode 13: the VGA (the default adapter) offers text modes 0, 1, 2, 3 or 7"},
    {"graphics_mode_4",
     {"--mode", "4"},
     "--mode 4: the VGA (the default adapter) offers text modes 0, 1, 2, 3 or 7"},
    {"vga_rows_30",
     {"--rows", "30"},
     "--rows 30: the VGA (the default adapter) offers 25, 43 or 50 rows in mode 3"},
    {"cga_rows_43",
     {"--adapter", "cga", "--rows", "43"},
     "--adapter cga --rows 43: the CGA offers 25 rows in mode 3"},
    {"ega_rows_50",
     {"--adapter", "ega", "--rows", "50"},
     "--adapter ega --rows 50: the EGA offers 25 or 43 rows in mode 3"},
    {"cursor_below_the_screen",
     {"--cursor", "30,0"},
     "--cursor 30,0: outside the screen of 25 rows and 80 columns (rows 0 to 24, columns 0 to "
     "79)"},
    {"cursor_past_forty_columns",
     {"--mode", "1", "--cursor", "0,40"},
     "--cursor 0,40: outside the screen of 25 rows and 40 columns (rows 0 to 24, columns 0 to "
     "39)"},
    // Options that would have no effect.
    {"font_without_picture",
     {"--font", "/usr/share/consolefonts/default8x16.psf.gz"},
     "--font gives the picture's glyphs, and no picture is asked for (--png FILE)"},
    {"disk_space_on_the_console",
     {"--disk-space", "100"},
     "--disk-space is the room on the disk of redirected output, and standard output is not a "
     "file (--stdout file)"},
    {"disk_space_on_a_printer",
     {"--stdout", "printer", "--disk-space", "100"},
     "--disk-space is the room on the disk of redirected output, and standard output is not a "
     "file (--stdout file)"},
    {"disk_fault_on_the_console",
     {"--disk-fault", "not-ready"},
     "--disk-fault makes the disk of redirected output fail, and standard output is not a file "
     "(--stdout file)"},
    {"disk_fault_on_nul",
     {"--disk-fault", "write-protect", "--stdout", "nul"},
     "--disk-fault makes the disk of redirected output fail, and standard output is not a file "
     "(--stdout file)"},
    {"write_behind_on_the_console",
     {"--write-behind"},
     "--write-behind holds the writes to a redirected file in DOS's buffers, and standard output "
     "is not a file (--stdout file)"},
    {"write_behind_on_a_printer",
     {"--stdout", "printer", "--write-behind"},
     "--write-behind holds the writes to a redirected file in DOS's buffers, and standard output "
     "is not a file (--stdout file)"},
    // Words that are no option, options that do not apply.
    {"argument_without_dashes",
     {"--chip-date", "04-14", "R", "2024"},
     "'R' is not an option: the program's argument goes after --, as in pcsim [OPTIONS] -- R "
     "2024"},
    {"unknown_option", {"--chip-dat", "04-14"}, "unknown option '--chip-dat'"},
    {"unknown_option_after_the_version", {"--version", "--bogus"}, "unknown option '--bogus'"},
    {"unknown_option_after_the_help", {"--help", "--bogus"}, "unknown option '--bogus'"},
    {"argument_without_dashes_after_the_version",
     {"--version", "R"},
     "'R' is not an option: the program's argument goes after --, as in pcsim [OPTIONS] -- R"},
    {"bad_value_beside_the_version",
     {"--dos-date", "2024-04-14", "--version"},
     "--dos-date 2024-04-14: not in the form MM-DD-YYYY"},
    {"native_with_steps",
     {"--engine", "native", "--steps", "5"},
     "--steps limits the emulated CPU's instructions, and --engine native has no emulated CPU"},
    {"native_with_profile",
     {"--profile", "p", "--engine", "native"},
     "--profile writes the emulated CPU's counts, and --engine native has no emulated CPU"},
    {"native_with_com",
     {"--engine", "native", "--com", "Q.COM"},
     "--com names the .COM file for the emulated CPU, and --engine native has no emulated CPU"},
    {"native_with_cpu",
     {"--engine", "native", "--cpu", "386"},
     "--cpu chooses the emulated CPU, and --engine native has no emulated CPU"},
    {"no_chip_with_its_time",
     {"--no-chip", "--chip-time", "12:00:00"},
     "--chip-time sets the clock chip, and --no-chip takes it away"},
    {"two_command_tails",
     {"--tail-hex", "0D", "--", "R"},
     "--tail-hex and the words after -- both give the command tail"},
};

class UsageErrorTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, EndsBeforeTheRunWithOneLine) {
  const PcsimRun outputs = run_pcsim(GetParam().arguments);

  EXPECT_EQ(outputs.code, pcsim::kUsageError);
  EXPECT_EQ(outputs.out, "");
  EXPECT_EQ(outputs.err, "pcsim: " + GetParam().error + "; try --help\n");
}

INSTANTIATE_TEST_SUITE_P(Values, UsageErrorTest, testing::ValuesIn(kUsageErrors),
                         [](const testing::TestParamInfo<UsageCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- The exit codes of runs, and what each end prints ----

struct RunCase {
  const char* name;
  std::vector<std::string> arguments;
  int code;
  std::string out;  // a part of the report; empty: none must come
  const char* err;  // a part of pcsim's message; empty: none must come
};

void PrintTo(const RunCase& run_case, std::ostream* out) {
  *out << run_case.name;
}

const char* const kPressed = "key wait: after the type-ahead was emptied, pcsim pressed Enter";
const char* const kNoDirectory = "/nonexistent-directory/file";

const RunCase kRuns[] = {
    // The program's own codes.
    {"report", {"--chip-date", "04-14", "--chip-time", "12:34:56"}, 0, "exit code: 0", ""},
    {"year_dos_refuses_waits_and_gets_a_key", {"--", "R", "1979"}, 2, kPressed, ""},
    {"chip_date_dos_refuses",
     {"--chip-date", "02-30", "--", "R"},
     2,
     testing_support::kClosingPrompt,
     ""},
    {"key_from_keys_later",
     {"--keys-later", "x", "--", "R", "1979"},
     2,
     "key wait: after the type-ahead was emptied, --keys-later gave the key",
     ""},
    {"year_register_not_bcd",
     {"--chip-reg", "09=9A"},
     1,
     testing_support::wrong_date_register(mc146818::kYear, 0x9A),
     ""},
    {"no_chip", {"--no-chip"}, 1, "chip registers: none, no chip at E0h/E1h", ""},
    {"dos_2_09", {"--dos-version", "2.09"}, 3, testing_support::kRequiresDos210, ""},
    {"dos_2_1_is_2_10", {"--dos-version", "2.1"}, 0, "exit code: 0", ""},
    {"dos_1_gives_no_code", {"--dos-version", "1.0"}, 0, "exit code: none", ""},
    {"last_day_of_a_leap_february",
     {"--dos-date", "02-29-2024", "--dos-time", "23:59:59.5"},
     0,
     "DOS clock: 02-29-2024 23:59:59.50",
     ""},
    {"help", {"--help"}, 0, "usage: pcsim [OPTIONS] [-- ARGUMENT...]", ""},
    {"help_before_the_version",
     {"--help", "--version"},
     0,
     "usage: pcsim [OPTIONS] [-- ARGUMENT...]",
     ""},
    {"help_after_the_version",
     {"--version", "--help"},
     0,
     "usage: pcsim [OPTIONS] [-- ARGUMENT...]",
     ""},
    {"help_before_the_checks_across_options",
     {"--adapter", "mda", "--mode", "3", "--help"},
     0,
     "usage: pcsim [OPTIONS] [-- ARGUMENT...]",
     ""},
    {"version_with_the_argument", {"--version", "--", "R"}, 0, "pcsim ", ""},
    // The end state's first line names the engine, and the emulated CPU.
    {"emulated_8086_named", {}, 0, "\n---- end of run (engine: emulated, cpu: 8086) ----\n", ""},
    {"emulated_386_named",
     {"--cpu", "386"},
     0,
     "---- end of run (engine: emulated, cpu: 386) ----",
     ""},
    {"native_named", {"--engine", "native"}, 0, "\n---- end of run (engine: native) ----\n", ""},
    {"failed_run_names_its_engine",
     {"--steps", "1000"},
     pcsim::kRunFailed,
     "---- the run failed here (engine: emulated, cpu: 8086) ----",
     "step limit"},
    // Options after -- are the program's argument; the run goes on.
    {"option_after_the_dashes_warns",
     {"--chip-date", "04-14", "--", "--rows"},
     0,
     "exit code: 0",
     "pcsim: warning: '--rows' after -- goes to the program as part of its argument; pcsim's "
     "options go before --\n"},
    {"option_with_value_after_the_dashes_warns",
     {"--", "R", "--chip-date=04-14"},
     1,
     testing_support::wrong_expression(19),  // "R --chip-date=04-14"
     "'--chip-date=04-14' after -- goes to the program"},
    // pcsim's failures; a failed run shows the screen so far first.
    {"key_never_comes",
     {"--strict-keys", "--", "R", "1979"},
     pcsim::kRunFailed,
     testing_support::kClosingPrompt,
     "waits for a key that never comes"},
    {"step_limit", {"--steps", "1000"}, pcsim::kRunFailed, "instructions: 1001", "step limit"},
    {"com_file_missing",
     {"--com", kNoDirectory},
     pcsim::kCannotRead,
     "",
     "cannot read the program file /nonexistent-directory/file: No such file or directory "
     "(build it, give --com FILE, or run --engine native)"},
    {"com_file_a_folder",
     {"--com", "/"},
     pcsim::kCannotRead,
     "",
     "cannot read the program file /: Is a directory (build it, give --com FILE, or run --engine "
     "native)"},
    {"font_missing",
     {"--png", kNoDirectory, "--font", kNoDirectory},
     pcsim::kCannotRead,
     "",
     "cannot read the font /nonexistent-directory/file: No such file or directory"},
    {"font_a_folder",
     {"--png", kNoDirectory, "--font", "/"},
     pcsim::kCannotRead,
     "",
     "cannot read the font /: Is a directory"},
    // Outputs are checked before the run: none runs for nothing.
    {"picture_unwritable",
     {"--png", kNoDirectory},
     pcsim::kCannotWrite,
     "",
     "pcsim: cannot write the picture /nonexistent-directory/file: No such file or directory\n"},
    {"profile_unwritable",
     {"--profile", kNoDirectory},
     pcsim::kCannotWrite,
     "",
     "pcsim: cannot write the profile /nonexistent-directory/file: No such file or directory\n"},
    {"picture_into_a_folder",
     {"--png", "/tmp"},
     pcsim::kCannotWrite,
     "",
     "pcsim: cannot write the picture /tmp: Is a directory\n"},
    // A folder that is there but takes no files, whatever the permissions.
    {"picture_into_proc",
     {"--png", "/proc/x.png"},
     pcsim::kCannotWrite,
     "",
     "pcsim: cannot write the picture /proc/x.png: No such file or directory\n"},
    {"profile_into_proc",
     {"--profile", "/proc/x"},
     pcsim::kCannotWrite,
     "",
     "pcsim: cannot write the profile /proc/x: No such file or directory\n"},
};

class RunTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunTest, GivesItsExitCodeAndSaysWhy) {
  const RunCase& expected = GetParam();

  const PcsimRun outputs = run_pcsim(expected.arguments);

  EXPECT_EQ(outputs.code, expected.code) << outputs.err;
  const std::string out_part = expected.out;
  const std::string err_part = expected.err;
  EXPECT_EQ(out_part.empty(), outputs.out.empty()) << outputs.out;
  EXPECT_NE(outputs.out.find(out_part), std::string::npos) << outputs.out;
  EXPECT_EQ(err_part.empty(), outputs.err.empty()) << outputs.err;
  EXPECT_NE(outputs.err.find(err_part), std::string::npos) << outputs.err;
}

INSTANTIATE_TEST_SUITE_P(Ends, RunTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<RunCase>& info) {
                           return std::string(info.param.name);
                         });

// Room for the image but not for the stack it needs: DOS's memory ends one
// paragraph past the image's end, wherever the build puts that.
TEST(Command, TooLittleMemoryForTheStackIsTheLowestLayersFault) {
  const route::SymbolTable symbols = route::read_nasm_map(testing_support::built_map_path());
  const unsigned image_end = route::address_of(symbols, "dos_memory_end");
  std::ostringstream top;
  top << std::hex << sim::kProgramSegment + (image_end + 15) / 16 + 1;

  const PcsimRun outputs = run_pcsim({"--memory", top.str()});

  EXPECT_EQ(outputs.code, 255) << outputs.err;
  EXPECT_NE(outputs.out.find(testing_support::kStackOverflowCode), std::string::npos)
      << outputs.out;
}

TEST(Command, WhatCannotBeWrittenOnStandardOutputIsPcsimsFailure) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{}, "pcsim: cannot write the report on standard output\n"},
      {{"--help"}, "pcsim: cannot write on standard output\n"},
      {{"--version"}, "pcsim: cannot write on standard output\n"},
  };
  for (const auto& c : cases) {
    const std::vector<const char*> argv = argv_of(c.arguments);
    std::ostream unwritable(nullptr);
    std::ostringstream err;

    const int code =
        pcsim::run_command(static_cast<int>(argv.size()), argv.data(), unwritable, err);

    EXPECT_EQ(code, pcsim::kCannotWrite) << argv.back();
    EXPECT_EQ(err.str(), c.message);
  }
}

// The pcsim command with its standard output closed: refused before the
// run, so that no run goes by unseen (its profile is never written).
TEST(Command, AClosedStandardOutputIsFoundBeforeTheRun) {
  const std::string profile =
      testing::TempDir() + "closed_stdout_" + std::to_string(::getpid()) + ".profile";
  const std::string command =
      std::string(PCSIM_EXECUTABLE) + " --profile " + profile + " >&- 2>/dev/null";

  const int status = std::system(command.c_str());

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), pcsim::kCannotWrite);
  EXPECT_FALSE(std::filesystem::exists(profile));
  std::filesystem::remove(profile);
}

TEST(Command, VersionIsTheOneTheProgramsBannerShows) {
  const PcsimRun version = run_pcsim({"--version"});
  const PcsimRun report = run_pcsim({});

  ASSERT_EQ(version.out.rfind("pcsim ", 0), 0u) << version.out;
  ASSERT_EQ(version.out.back(), '\n');
  const std::string number = version.out.substr(6, version.out.size() - 7);
  EXPECT_FALSE(number.empty());
  EXPECT_NE(report.out.find("Quorvane Ver " + number + "\n"), std::string::npos) << report.out;
  EXPECT_EQ(version.code, 0);
}

// The help's form of a profile line ("offset count cycles") has a word for
// each column that the profile file has.
TEST(ProfileOption, HelpNamesEachColumnOfTheFile) {
  const std::string help = pcsim::help_text();
  const std::size_t option = help.find("--profile FILE");
  ASSERT_NE(option, std::string::npos) << help;
  const std::size_t open = help.find('"', option);
  const std::size_t close = help.find('"', open + 1);
  ASSERT_NE(close, std::string::npos) << help.substr(option);
  std::istringstream form(help.substr(open + 1, close - open - 1));
  const std::string path =
      testing::TempDir() + "profile_columns_" + std::to_string(::getpid()) + ".txt";

  const PcsimRun outputs = run_pcsim({"--profile", path});

  ASSERT_EQ(outputs.code, 0) << outputs.err;
  std::ifstream profile(path);
  std::string first_line;
  ASSERT_TRUE(std::getline(profile, first_line));
  std::filesystem::remove(path);
  std::istringstream columns(first_line);
  std::vector<std::string> names, values;
  for (std::string word; form >> word;) names.push_back(word);
  for (std::string word; columns >> word;) values.push_back(word);
  EXPECT_EQ(names.size(), values.size()) << first_line;
}

// ---- What accepted values mean ----

struct VersionCase {
  const char* text;
  int major;
  int minor;
};

// "text_2_1" for 2.1.
std::string case_name(const VersionCase& version) {
  std::string name = std::string("text_") + version.text;
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

void PrintTo(const VersionCase& version, std::ostream* out) {
  *out << case_name(version);
}

class DosVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(DosVersionTest, ReadsAsDosWritesIt) {
  const pcsim::CommandLine line = parse({"--dos-version", GetParam().text});

  ASSERT_EQ(line.request, pcsim::Request::run) << line.text;
  EXPECT_EQ(line.options.dos.version.major, GetParam().major);
  EXPECT_EQ(line.options.dos.version.minor, GetParam().minor);
}

INSTANTIATE_TEST_SUITE_P(Texts, DosVersionTest,
                         testing::Values(VersionCase{"2.1", 2, 10}, VersionCase{"3.3", 3, 30},
                                         VersionCase{"2.01", 2, 1}, VersionCase{"3.30", 3, 30},
                                         VersionCase{"10.0", 10, 0}),
                         [](const auto& info) { return case_name(info.param); });

TEST(ChipOptions, RawRegistersComeAfterTheDateAndTime) {
  const pcsim::CommandLine line =
      parse({"--chip-reg", "08=13", "--chip-date", "04-14", "--chip-reg", "02=7F"});

  ASSERT_EQ(line.request, pcsim::Request::run) << line.text;
  const std::vector<pcsim::RegisterValue>& registers = line.options.chip.registers;
  ASSERT_EQ(registers.size(), 4u);
  EXPECT_EQ(registers[0].reg, mc146818::kMonth);
  EXPECT_EQ(registers[0].value, 0x04);
  EXPECT_EQ(registers[1].reg, mc146818::kDayOfMonth);
  EXPECT_EQ(registers[1].value, 0x14);
  EXPECT_EQ(registers[2].reg, mc146818::kMonth);
  EXPECT_EQ(registers[2].value, 0x13);
  EXPECT_EQ(registers[3].reg, mc146818::kMinutes);
  EXPECT_EQ(registers[3].value, 0x7F);
}

TEST(KeyOptions, RepeatedKeysFollowOneAnother) {
  const pcsim::CommandLine line = parse({"--keys", "ab", "--keys-later", "x", "--keys", "c"});

  ASSERT_EQ(line.request, pcsim::Request::run) << line.text;
  EXPECT_EQ(line.options.dos.type_ahead, "abc");
  EXPECT_EQ(line.options.dos.keys_later, "x");
}

// The longest tails that fit the PSP's area, and bytes after the 0D, which
// stand there as they are.
TEST(Argument, TailsThatFitTheTailAreaAreTaken) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::uint8_t> tail;
  } cases[] = {
      {{"--tail-hex", "52 0D 41"}, {0x52, 0x0D, 0x41}},
      {{"--tail-hex", std::string(252, '2') + "0D"},
       [] {
         std::vector<std::uint8_t> tail(126, 0x22);
         tail.push_back(0x0D);
         return tail;
       }()},
      {{"--", std::string(125, 'R')}, sim::typed_tail(" " + std::string(125, 'R'))},
  };
  for (const auto& c : cases) {
    const pcsim::CommandLine line = parse(c.arguments);

    ASSERT_EQ(line.request, pcsim::Request::run) << line.text;
    EXPECT_EQ(line.options.tail, c.tail);
  }
}

TEST(Argument, WordsAfterTheDashesAreTypedAsDosKeepsThem) {
  const pcsim::CommandLine line = parse({"--chip-date", "04-14", "--", "R", "2024"});

  ASSERT_EQ(line.request, pcsim::Request::run) << line.text;
  EXPECT_EQ(line.options.tail, sim::typed_tail(" R 2024"));
}

// ---- The --cpu option ----

std::string cpu_text(pcsim::Cpu cpu) {
  return cpu == pcsim::Cpu::i8086 ? "8086" : "386";
}

struct CpuOptionCase {
  std::vector<std::string> arguments;
  pcsim::Cpu cpu;
};

// "cpu_8086_then_386": the values in the order given.
std::string case_name(const CpuOptionCase& option) {
  std::string name;
  for (std::size_t i = 1; i < option.arguments.size(); i += 2)
    name += (name.empty() ? "cpu_" : "_then_") + option.arguments[i];
  return name;
}

void PrintTo(const CpuOptionCase& option, std::ostream* out) {
  *out << case_name(option);
}

class CpuOptionTest : public testing::TestWithParam<CpuOptionCase> {};

TEST_P(CpuOptionTest, ChoosesTheEmulatedCpuTheLastOneGiven) {
  const pcsim::CommandLine line = parse(GetParam().arguments);

  ASSERT_EQ(line.request, pcsim::Request::run) << line.text;
  EXPECT_EQ(line.options.emulation.cpu, GetParam().cpu);
  EXPECT_EQ(line.options.engine, pcsim::EngineKind::emulated);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CpuOptionTest,
    testing::Values(CpuOptionCase{{"--cpu", "386"}, pcsim::Cpu::i386},
                    CpuOptionCase{{"--cpu", "8086", "--cpu", "386"}, pcsim::Cpu::i386},
                    CpuOptionCase{{"--cpu", "386", "--cpu", "8086"}, pcsim::Cpu::i8086}),
    [](const auto& info) { return case_name(info.param); });

TEST(CpuOption, HelpListsItWithItsDefault) {
  const std::string expected = "--cpu 8086|386";
  const std::string help = pcsim::help_text();
  const std::size_t line = help.find(expected);

  ASSERT_NE(line, std::string::npos) << help;
  const std::string text = help.substr(line, help.find(')', line) - line + 1);
  EXPECT_NE(text.find("(default " + cpu_text(pcsim::EmulationSettings{}.cpu) + ")"),
            std::string::npos)
      << text;
}

}  // namespace
