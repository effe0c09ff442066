#include "scenario.h"
#include "src/mc146818/registers.h"

namespace scenarios {
namespace {

using namespace mc146818;

using Lines = std::vector<std::string>;

const std::string kRule = " ------------------------------------------";

Lines banner() {
  return {"",
          "",
          kRule,
          "      Quorvane Ver 1.0a",
          "           Battery clock utility",
          "         (MC146818 Address E0h/E1h)",
          kRule};
}

Lines report(const std::string& rtc_date, const std::string& dos_date, const std::string& rtc_time,
             const std::string& dos_time) {
  return {"  [DATE] RTC: " + rtc_date + "   DOS: " + dos_date,
          "  [TIME] RTC: " + rtc_time + "     DOS: " + dos_time, kRule};
}

Lines first_report() {
  return report("04-14-1990", "01-01-1980", "12:34:56", "00:00:00");
}

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::uint8_t> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string crlf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The chip writes of a copy into the chip that finds DOS at the given BCD
// date and time: SET on, year 90h, month, day, hours, minutes, seconds, SET off.
std::vector<sim::ChipWrite> chip_copy(std::uint8_t month, std::uint8_t day, std::uint8_t hours,
                                      std::uint8_t minutes, std::uint8_t seconds) {
  return {{kStatusB, kSet | kTwentyFourHour},
          {kYear, 0x90},
          {kMonth, month},
          {kDayOfMonth, day},
          {kHours, hours},
          {kMinutes, minutes},
          {kSeconds, seconds},
          {kStatusB, kTwentyFourHour}};
}

std::function<void(sim::Machine&)> chip_register(std::uint8_t reg, std::uint8_t value) {
  return [=](sim::Machine& m) { m.chip.registers[reg] = value; };
}

const std::string kReport5 = "Illegal function call in module KELDOR   at address ####:####";

std::vector<Scenario> build_table() {
  const sim::Date dos_start{1980, 1, 1};
  const sim::Time midnight{0, 0, 0, 0};
  std::vector<Scenario> table;
  auto add = [&table](Scenario s) { table.push_back(std::move(s)); };

  // ---- Reports without a copy ----
  add({"no_argument",
       sim::typed_tail(""),
       nullptr,
       banner() + first_report(),
       "",
       0,
       dos_start,
       midnight,
       {}});
  add({"mode_letter_other_than_r_or_s",
       sim::typed_tail(" X"),
       nullptr,
       banner() + first_report(),
       "",
       0,
       dos_start,
       midnight,
       {}});
  add({"wrong_length_argument",
       sim::typed_tail("AB"),
       nullptr,
       banner() + Lines{"  [DATE] RTC: Wrong expression( 2 ) !!", kRule},
       "",
       1,
       dos_start,
       midnight,
       {}});
  add({"seven_character_argument",
       sim::typed_tail("R 20245"),
       nullptr,
       banner() + Lines{"  [DATE] RTC: Wrong expression( 7 ) !!", kRule},
       "",
       1,
       dos_start,
       midnight,
       {}});
  add({"tab_before_r_is_kept",
       bytes("\tR\r"),
       nullptr,
       banner() + Lines{"  [DATE] RTC: Wrong expression( 2 ) !!", kRule},
       "",
       1,
       dos_start,
       midnight,
       {}});
  add({"year_register_not_bcd",
       sim::typed_tail(""),
       chip_register(kYear, 0x9A),
       banner() + Lines{"  [DATE] RTC: Wrong RTC Date( 9 : 9A) !!", kRule},
       "",
       1,
       dos_start,
       midnight,
       {}});
  add({"month_register_not_bcd",
       sim::typed_tail(""),
       chip_register(kMonth, 0xA0),
       banner() + Lines{"  [DATE] RTC: Wrong RTC Date( 8 : A0) !!", kRule},
       "",
       1,
       dos_start,
       midnight,
       {}});
  add({"date_register_checked_before_argument",
       sim::typed_tail("ABC"),
       chip_register(kDayOfMonth, 0xFF),
       banner() + Lines{"  [DATE] RTC: Wrong RTC Date( 7 : FF) !!", kRule},
       "",
       1,
       dos_start,
       midnight,
       {}});
  add({"minute_register_60_passes",
       sim::typed_tail(""),
       chip_register(kMinutes, 0x60),
       banner() + report("04-14-1990", "01-01-1980", "12:60:56", "00:00:00"),
       "",
       0,
       dos_start,
       midnight,
       {}});
  add({"minute_register_61_fails",
       sim::typed_tail(""),
       chip_register(kMinutes, 0x61),
       banner() + Lines{"  [DATE] RTC: 04-14-1990   DOS: 01-01-1980",
                        "  [TIME] RTC: Wrong RTC Time( 2 : 61) !!", kRule},
       "",
       1,
       dos_start,
       midnight,
       {}});

  // ---- Copy into DOS ----
  const Lines copied_to_dos = banner() + first_report() +
                              Lines{"  Set Date & Time to DOS...Done!", kRule} +
                              report("04-14-1990", "04-14-2023", "12:34:56", "12:34:56");
  add({"r_copies_chip_into_dos",
       sim::typed_tail(" r  "),
       nullptr,
       copied_to_dos,
       "",
       0,
       {2023, 4, 14},
       {12, 34, 56, 0},
       {}});
  add({"r_nul_x_is_r",
       bytes("r\0x\r"),
       nullptr,
       copied_to_dos,
       "",
       0,
       {2023, 4, 14},
       {12, 34, 56, 0},
       {}});
  add({"r_with_year",
       sim::typed_tail("R 2024"),
       nullptr,
       banner() + first_report() + Lines{"  Set Date & Time to DOS...Done!", kRule} +
           report("04-14-1990", "04-14-2024", "12:34:56", "12:34:56"),
       "",
       0,
       {2024, 4, 14},
       {12, 34, 56, 0},
       {}});
  add({"seconds_letter_ends_the_field",
       sim::typed_tail("R"),
       chip_register(kSeconds, 0x3F),
       banner() + report("04-14-1990", "01-01-1980", "12:34:3F", "00:00:00") +
           Lines{"  Set Date & Time to DOS...Done!", kRule} +
           report("04-14-1990", "04-14-2023", "12:34:3F", "12:34:03"),
       "",
       0,
       {2023, 4, 14},
       {12, 34, 3, 0},
       {}});

  // ---- Refusals in the copy into DOS: error 5 and the closing prompt ----
  auto refused = [](std::function<void(sim::Machine&)> chip) {
    return [chip](sim::Machine& m) {
      chip(m);
      m.dos.keys_after_flush = {'x'};
    };
  };
  add({"refused_date",
       sim::typed_tail("R"),
       refused(chip_register(kDayOfMonth, 0x1A)),
       banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00") +
           Lines{"  Set Date & Time to DOS", kReport5, "", "Hit any key to return to system"},
       "",
       2,
       dos_start,
       midnight,
       {},
       true});
  add({"refused_time_keeps_new_date",
       sim::typed_tail("R"),
       refused(chip_register(kMinutes, 0x60)),
       banner() + report("04-14-1990", "01-01-1980", "12:60:56", "00:00:00") +
           Lines{"  Set Date & Time to DOS.", kReport5, "", "Hit any key to return to system"},
       "",
       2,
       {2023, 4, 14},
       midnight,
       {},
       true});
  add({"refused_argument_year",
       sim::typed_tail("R2024X"),
       refused([](sim::Machine&) {}),
       banner() + first_report() +
           Lines{"  Set Date & Time to DOS", kReport5, "", "Hit any key to return to system"},
       "",
       2,
       dos_start,
       midnight,
       {},
       true});
  add({"refused_with_input_redirected_has_no_prompt",
       sim::typed_tail("R"),
       [](sim::Machine& m) {
         m.chip.registers[kDayOfMonth] = 0x1A;
         m.dos.input = sim::Device::nul;
       },
       banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00") +
           Lines{"  Set Date & Time to DOS", kReport5},
       "",
       2,
       dos_start,
       midnight,
       {}});

  // ---- Copy into the chip ----
  add({"s_copies_dos_into_chip",
       sim::typed_tail("s"),
       [](sim::Machine& m) {
         m.dos.date = {2023, 12, 31};
         m.dos.time = {23, 59, 58, 0};
       },
       banner() + report("04-14-1990", "12-31-2023", "12:34:56", "23:59:58") +
           Lines{"  Set Date & Time to RTC...Done!", kRule} +
           report("12-31-1990", "12-31-2023", "23:59:58", "23:59:58"),
       "",
       0,
       {2023, 12, 31},
       {23, 59, 58, 0},
       chip_copy(0x12, 0x31, 0x23, 0x59, 0x58)});
  add({"s_with_year_keeps_only_s", sim::typed_tail("s 2024"), nullptr,
       banner() + first_report() + Lines{"  Set Date & Time to RTC...Done!", kRule} +
           report("01-01-1990", "01-01-1980", "00:00:00", "00:00:00"),
       "", 0, dos_start, midnight, chip_copy(0x01, 0x01, 0x00, 0x00, 0x00)});

  // ---- Redirected output ----
  add({"redirected_report",
       sim::typed_tail(""),
       [](sim::Machine& m) { m.dos.output = sim::Device::file; },
       {},
       crlf(banner() + first_report()),
       0,
       dos_start,
       midnight,
       {}});
  add({"redirected_wrong_expression",
       sim::typed_tail("ABC"),
       [](sim::Machine& m) { m.dos.output = sim::Device::file; },
       {},
       crlf(banner() + Lines{"  [DATE] RTC: Wrong expression( 3 ) !!", kRule}),
       1,
       dos_start,
       midnight,
       {}});
  add({"redirected_refusal_ends_with_report",
       sim::typed_tail("R"),
       [](sim::Machine& m) {
         m.dos.output = sim::Device::file;
         m.chip.registers[kDayOfMonth] = 0x1A;
       },
       {},
       crlf(banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00")) +
           "  Set Date & Time to DOS\r\n" + kReport5 + "\r\n",
       2,
       dos_start,
       midnight,
       {}});

  // ---- The screen ----
  add({"forty_columns",
       sim::typed_tail(""),
       [](sim::Machine& m) { sim::set_text_mode(m, 1, 25); },
       Lines{"", "", " " + std::string(39, '-'), "---", "      Quorvane Ver 1.0a",
             "           Battery clock utility", "         (MC146818 Address E0h/E1h)",
             std::string(" ") + std::string(39, '-'), "---",
             "  [DATE] RTC: 04-14-1990   DOS: ", "01-01-1980",
             "  [TIME] RTC: 12:34:56     DOS: 00:00:00", " " + std::string(39, '-'), "---"},
       "",
       0,
       dos_start,
       midnight,
       {}});

  // ---- Where the screen stands when the program starts ----
  add({"cursor_on_last_row_scrolls_the_window_once",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         sim::write_screen_row(m, 23, "C>dir");
         sim::write_screen_row(m, 24, "C>QUORVANE");
         sim::place_cursor(m, 24, 10);
       },
       Lines(12) + Lines{"C>dir"} + banner() + first_report() + Lines{"", "C>QUORVANE"},
       "",
       0,
       dos_start,
       midnight,
       {},
       false,
       23,
       0});
  add({"output_starts_at_the_cursor",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         sim::write_screen_row(m, 0, "C>QUORVANE");
         sim::place_cursor(m, 1, 0);
       },
       Lines{"C>QUORVANE"} + banner() + first_report(),
       "",
       0,
       dos_start,
       midnight,
       {},
       false,
       11,
       0});
  add({"fifty_rows_on_vga_are_kept",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         sim::set_text_mode(m, 3, 50);
         sim::write_screen_row(m, 49, "C>QUORVANE");
         sim::place_cursor(m, 49, 10);
       },
       Lines(38) + banner() + first_report() + Lines{"", "C>QUORVANE"},
       "",
       0,
       dos_start,
       midnight,
       {},
       false,
       48,
       0});
  add({"forty_three_rows_on_ega_are_kept",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         m.video.adapter = sim::Adapter::ega;
         sim::set_text_mode(m, 3, 43);
         sim::place_cursor(m, 40, 0);
       },
       Lines(31) + banner() + first_report(),
       "",
       0,
       dos_start,
       midnight,
       {},
       false,
       41,
       0});
  add({"graphics_mode_gets_a_text_mode_of_its_own",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         sim::place_cursor(m, 12, 5);
         // 640x200 graphics, 80 columns: the simulated adapter draws no
         // graphics, but the BIOS data tell the program the mode.
         m.memory[sim::kBiosData + sim::kBdaMode] = 0x06;
       },
       banner() + first_report(),
       "",
       0,
       dos_start,
       midnight,
       {},
       false,
       10,
       0});
  add({"monochrome_adapter",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         m.video.adapter = sim::Adapter::mda;
         sim::set_text_mode(m, 7, 25);
       },
       banner() + first_report(),
       "",
       0,
       dos_start,
       midnight,
       {},
       false,
       10,
       0});

  // ---- What start-up changes comes back ----
  add({"break_check_on_comes_back_on_after_an_error",
       sim::typed_tail("R"),
       [](sim::Machine& m) {
         m.dos.break_check = true;
         m.chip.registers[kDayOfMonth] = 0x1A;
         m.dos.type_ahead = {'a', 'b'};
         m.dos.keys_after_flush = {'x'};
       },
       banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00") +
           Lines{"  Set Date & Time to DOS", kReport5, "", "Hit any key to return to system"},
       "",
       2,
       dos_start,
       midnight,
       {},
       true});

  // ---- Ctrl-C and Ctrl-Break (both leave 03h for DOS) ----
  // Typed before the program starts with the break check on: DOS ends it at
  // its first request, before anything was changed.
  add({"ctrl_c_typed_ahead_with_break_on",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         m.dos.break_check = true;
         m.dos.type_ahead = {0x03};
       },
       {"^C"},
       "",
       0,
       dos_start,
       midnight,
       {}});
  // Typed while the program runs: with the break check off DOS does not look,
  // the run completes, and DOS finds the Ctrl-C at the end, after the break
  // check and the handlers are back.
  for (std::size_t after : {1, 3, 10, 40}) {
    add({"ctrl_c_typed_after_request_" + std::to_string(after),
         sim::typed_tail(""),
         [after](sim::Machine& m) {
           m.dos.break_check = true;
           m.dos.keys_during_run = {{after, 0x03}};
         },
         banner() + first_report() + Lines{"^C"},
         "",
         0,
         dos_start,
         midnight,
         {}});
  }

  // ---- The chip ----
  add({"no_chip_ends_the_bounded_wait",
       sim::typed_tail(""),
       [](sim::Machine& m) { m.chip.present = false; },
       banner() + Lines{"  [DATE] RTC: Wrong RTC Date( 9 : FF) !!", kRule},
       "",
       1,
       dos_start,
       midnight,
       {}});
  add({"chip_updating_during_the_reads",
       sim::typed_tail(""),
       [](sim::Machine& m) { m.chip.update_window = 3; },
       banner() + report("04-14-1990", "01-01-1980", "12:34:57", "00:00:00"),
       "",
       0,
       dos_start,
       midnight,
       {}});

  // ---- Faults of redirected output ----
  add({"disk_fills_mid_run",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         m.dos.output = sim::Device::file;
         m.dos.output_capacity = 100;
       },
       {},
       crlf(banner() + first_report()).substr(0, 100),
       0,
       dos_start,
       midnight,
       {}});
  add({"output_to_nul",
       sim::typed_tail(""),
       [](sim::Machine& m) { m.dos.output = sim::Device::nul; },
       {},
       "",
       0,
       dos_start,
       midnight,
       {}});
  add({"printer_out_of_paper",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         m.dos.output = sim::Device::printer;
         m.dos.output_fault = {2, 1, false, 0x09};
       },
       {},
       "\r\n\r\n\r\nOut of paper in module KELDOR   at address ####:####\r\n",
       2,
       dos_start,
       midnight,
       {}});
  // The third write fails once, on DOS major.minor, with the break check on:
  // the handler answers Fail from DOS 3.10 on and Ignore before, the report
  // names the fault (code 02h is a disk not ready, a device timing out), and
  // the end gives back the break check.
  auto third_write_fails = [](sim::Device output, std::uint8_t major, std::uint8_t minor) {
    return [=](sim::Machine& m) {
      m.dos.major = major;
      m.dos.minor = minor;
      m.dos.break_check = true;
      m.dos.output = output;
      m.dos.output_fault = {2, 1, output == sim::Device::file, 0x02};
    };
  };
  add({"disk_not_ready_answered_fail",
       sim::typed_tail(""),
       third_write_fails(sim::Device::file, 3, 30),
       {},
       "\r\n\r\n\r\nDisk not ready in module KELDOR   at address ####:####\r\n",
       2,
       dos_start,
       midnight,
       {}});
  add({"disk_not_ready_answered_ignore_on_dos_3_00",
       sim::typed_tail(""),
       third_write_fails(sim::Device::file, 3, 0),
       {},
       "\r\n\r\n\r\nDisk not ready in module KELDOR   at address ####:####\r\n",
       2,
       dos_start,
       midnight,
       {}});
  add({"printer_not_ready_answered_ignore_on_dos_3_00",
       sim::typed_tail(""),
       third_write_fails(sim::Device::printer, 3, 0),
       {},
       "\r\n\r\n\r\nDevice timeout in module KELDOR   at address ####:####\r\n",
       2,
       dos_start,
       midnight,
       {}});
  // A device that fails while the chip is stopped between the date and the
  // time writes: the end starts the chip again.
  add({"device_fails_while_the_chip_is_stopped",
       sim::typed_tail("S"),
       [](sim::Machine& m) {
         m.dos.output = sim::Device::printer;
         m.dos.output_fault = {27, -1, false, 0x0A};  // the dot after the date
       },
       {},
       crlf(banner() + first_report()) + "  Set Date & Time to RTC.",
       2,
       dos_start,
       midnight,
       {{kStatusB, kSet | kTwentyFourHour},
        {kYear, 0x90},
        {kMonth, 0x01},
        {kDayOfMonth, 0x01},
        {kStatusB, kTwentyFourHour}}});

  // ---- Start-up ----
  add({"dos_2_00_is_refused",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         m.dos.major = 2;
         m.dos.minor = 0;
       },
       Lines{"", "Requires DOS 2.10 or later"},
       "",
       3,
       dos_start,
       midnight,
       {}});
  add({"dos_1_ends_without_a_word",
       sim::typed_tail(""),
       [](sim::Machine& m) {
         m.dos.major = 1;
         m.dos.minor = 10;
       },
       {},
       "",
       -1,
       dos_start,
       midnight,
       {}});
  return table;
}

}  // namespace

void base_machine(sim::Machine& machine) {
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
}

const std::vector<Scenario>& scenario_table() {
  static const std::vector<Scenario> table = build_table();
  return table;
}

std::string mask_locations(std::string text) {
  const std::string marker = "at address ";
  auto is_digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + 1)) {
    const std::size_t start = at + marker.size();
    if (start + 9 > text.size() || text[start + 4] != ':') continue;
    bool location = true;
    for (std::size_t i = 0; i < 9; ++i) location &= i == 4 || is_digit(text[start + i]);
    if (location) text.replace(start, 9, "####:####");
  }
  return text;
}

}  // namespace scenarios
