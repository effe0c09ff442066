#include "scenario.h"
#include "src/mc146818/registers.h"
#include "support/wording.h"

namespace scenarios {
namespace {

using namespace mc146818;
using namespace testing_support;
using namespace testing_support::messages;

using Lines = std::vector<std::string>;

const std::string kRule = rule_line();

Lines banner() {
  return banner_lines();
}

Lines report(const std::string& rtc_date, const std::string& dos_date, const std::string& rtc_time,
             const std::string& dos_time) {
  return {date_line(rtc_date, dos_date), time_line(rtc_time, dos_time), kRule};
}

Lines first_report() {
  return report("04-14-1990", "01-01-1980", "12:34:56", "00:00:00");
}

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Lines on a 40-column screen: a line longer than a row, as the rule is,
// runs on into the next row.
Lines on_forty_columns(const Lines& lines) {
  Lines rows;
  for (const std::string& line : lines) {
    rows.push_back(line.substr(0, 40));
    if (line.size() > 40) rows.push_back(line.substr(40));
  }
  return rows;
}

std::vector<std::uint8_t> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string crlf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

int count(const Lines& lines) {
  return static_cast<int>(lines.size());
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

const std::string kReport5 = report_line(kIllegalFunctionCall);
const std::string kCopiedIntoDos = kCopyingIntoDos + std::string(kCopyDone);
const std::string kCopiedIntoChip = kCopyingIntoChip + std::string(kCopyDone);

using Setup = std::function<void(sim::Machine&)>;

// A row of the table: the base row, then the changes that the row names.
// The base row runs without an argument on the base machine as it is, shows
// the banner and the first report, ends with code 0 and leaves DOS at
// 01-01-1980 00:00:00 and the chip unwritten.
class Row {
 public:
  explicit Row(std::string name) {
    scenario_.name = std::move(name);
    scenario_.tail = sim::typed_tail("");
    scenario_.screen = banner() + first_report();
    scenario_.date_after = {1980, 1, 1};
    scenario_.time_after = {0, 0, 0, 0};
  }
  // The command tail as typed after the name, or as the PSP's raw bytes.
  Row& typed(const std::string& tail) {
    scenario_.tail = sim::typed_tail(tail);
    return *this;
  }
  Row& tail_bytes(const std::string& tail) {
    scenario_.tail = bytes(tail);
    return *this;
  }
  Row& setup(Setup setup) {
    scenario_.setup = std::move(setup);
    return *this;
  }
  Row& shows(Lines screen) {
    scenario_.screen = std::move(screen);
    return *this;
  }
  // Standard output redirected: the screen stays blank.
  Row& streams(std::string stream) {
    scenario_.screen.clear();
    scenario_.stream = std::move(stream);
    return *this;
  }
  // Beside the stream, which lost bytes, the report with `message` went to
  // the console as well: on the screen where the cursor stood, its line end
  // first.
  Row& reports_on_screen(const std::string& message) {
    scenario_.screen = {"", report_line(message)};
    return *this;
  }
  // The write requests that carry the stream: one for each line, its line
  // end included, and one for a line that a report or the end cuts short.
  Row& in_writes(int writes) {
    scenario_.stream_writes = writes;
    return *this;
  }
  Row& exits(int code) {
    scenario_.exit_code = code;
    return *this;
  }
  Row& dos_after(sim::Date date, sim::Time time) {
    scenario_.date_after = date;
    scenario_.time_after = time;
    return *this;
  }
  Row& writes_chip(std::vector<sim::ChipWrite> writes) {
    scenario_.chip_writes = std::move(writes);
    return *this;
  }
  Row& ended_by_break() {
    scenario_.ended_by_break = true;
    return *this;
  }
  Row& pauses() {
    scenario_.prompt_paused = true;
    return *this;
  }
  Row& cursor_at(int row, int column) {
    scenario_.cursor_row = row;
    scenario_.cursor_column = column;
    return *this;
  }
  const Scenario& scenario() const { return scenario_; }

 private:
  Scenario scenario_;
};

std::vector<Scenario> build_table() {
  const sim::Time midnight{0, 0, 0, 0};
  std::vector<Scenario> table;
  auto add = [&table](const Row& row) { table.push_back(row.scenario()); };
  auto date_refused = [](const std::string& message) {
    return banner() + Lines{kDateLineStart + message, kRule};
  };
  const Lines first_run = banner() + first_report();

  // ---- Reports without a copy ----
  add(Row("no_argument"));
  add(Row("mode_letter_other_than_r_or_s").typed(" X"));
  add(Row("wrong_length_argument").typed("AB").shows(date_refused(wrong_expression(2))).exits(1));
  add(Row("seven_character_argument")
          .typed("R 20245")
          .shows(date_refused(wrong_expression(7)))
          .exits(1));
  add(Row("tab_before_r_is_kept")
          .tail_bytes("\tR\r")
          .shows(date_refused(wrong_expression(2)))
          .exits(1));
  add(Row("year_register_not_bcd")
          .setup(chip_register(kYear, 0x9A))
          .shows(date_refused(wrong_date_register(kYear, 0x9A)))
          .exits(1));
  add(Row("month_register_not_bcd")
          .setup(chip_register(kMonth, 0xA0))
          .shows(date_refused(wrong_date_register(kMonth, 0xA0)))
          .exits(1));
  add(Row("date_register_checked_before_argument")
          .typed("ABC")
          .setup(chip_register(kDayOfMonth, 0xFF))
          .shows(date_refused(wrong_date_register(kDayOfMonth, 0xFF)))
          .exits(1));
  add(Row("minute_register_60_passes")
          .setup(chip_register(kMinutes, 0x60))
          .shows(banner() + report("04-14-1990", "01-01-1980", "12:60:56", "00:00:00")));
  add(Row("minute_register_61_fails")
          .setup(chip_register(kMinutes, 0x61))
          .shows(banner() + Lines{date_line("04-14-1990", "01-01-1980"),
                                  kTimeLineStart + wrong_time_register(kMinutes, 0x61), kRule})
          .exits(1));

  // ---- Copy into DOS ----
  const Lines copied_to_dos = banner() + first_report() + Lines{kCopiedIntoDos, kRule} +
                              report("04-14-1990", "04-14-2023", "12:34:56", "12:34:56");
  add(Row("r_copies_chip_into_dos")
          .typed(" r  ")
          .shows(copied_to_dos)
          .dos_after({2023, 4, 14}, {12, 34, 56, 0}));
  add(Row("r_nul_x_is_r")
          .tail_bytes(std::string("r\0x\r", 4))
          .shows(copied_to_dos)
          .dos_after({2023, 4, 14}, {12, 34, 56, 0}));
  add(Row("r_with_year")
          .typed("R 2024")
          .shows(banner() + first_report() + Lines{kCopiedIntoDos, kRule} +
                 report("04-14-1990", "04-14-2024", "12:34:56", "12:34:56"))
          .dos_after({2024, 4, 14}, {12, 34, 56, 0}));
  add(Row("seconds_letter_ends_the_field")
          .typed("R")
          .setup(chip_register(kSeconds, 0x3F))
          .shows(banner() + report("04-14-1990", "01-01-1980", "12:34:3F", "00:00:00") +
                 Lines{kCopiedIntoDos, kRule} +
                 report("04-14-1990", "04-14-2023", "12:34:3F", "12:34:03"))
          .dos_after({2023, 4, 14}, {12, 34, 3, 0}));

  // ---- Refusals in the copy into DOS: error 5 and the closing prompt ----
  auto refused = [](Setup chip) {
    return [chip](sim::Machine& m) {
      chip(m);
      m.dos.keys_after_flush = {'x'};
    };
  };
  const Lines report_and_prompt = {kReport5, "", kClosingPrompt};
  add(Row("refused_date")
          .typed("R")
          .setup(refused(chip_register(kDayOfMonth, 0x1A)))
          .shows(banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00") +
                 Lines{kCopyingIntoDos} + report_and_prompt)
          .exits(2)
          .pauses());
  add(Row("refused_time_keeps_new_date")
          .typed("R")
          .setup(refused(chip_register(kMinutes, 0x60)))
          .shows(banner() + report("04-14-1990", "01-01-1980", "12:60:56", "00:00:00") +
                 Lines{kCopyingIntoDos + std::string(".")} + report_and_prompt)
          .exits(2)
          .dos_after({2023, 4, 14}, midnight)
          .pauses());
  add(Row("refused_argument_year")
          .typed("R2024X")
          .setup(refused([](sim::Machine&) {}))
          .shows(banner() + first_report() + Lines{kCopyingIntoDos} + report_and_prompt)
          .exits(2)
          .pauses());
  add(Row("refused_with_input_redirected_has_no_prompt")
          .typed("R")
          .setup([](sim::Machine& m) {
            m.chip.registers[kDayOfMonth] = 0x1A;
            m.dos.input = sim::Device::nul;
          })
          .shows(banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00") +
                 Lines{kCopyingIntoDos, kReport5})
          .exits(2));

  // ---- Copy into the chip ----
  add(Row("s_copies_dos_into_chip")
          .typed("s")
          .setup([](sim::Machine& m) {
            m.dos.date = {2023, 12, 31};
            m.dos.time = {23, 59, 58, 0};
          })
          .shows(banner() + report("04-14-1990", "12-31-2023", "12:34:56", "23:59:58") +
                 Lines{kCopiedIntoChip, kRule} +
                 report("12-31-1990", "12-31-2023", "23:59:58", "23:59:58"))
          .dos_after({2023, 12, 31}, {23, 59, 58, 0})
          .writes_chip(chip_copy(0x12, 0x31, 0x23, 0x59, 0x58)));
  add(Row("s_with_year_keeps_only_s")
          .typed("s 2024")
          .shows(banner() + first_report() + Lines{kCopiedIntoChip, kRule} +
                 report("01-01-1990", "01-01-1980", "00:00:00", "00:00:00"))
          .writes_chip(chip_copy(0x01, 0x01, 0x00, 0x00, 0x00)));

  // ---- Redirected output ----
  const Setup to_file = [](sim::Machine& m) { m.dos.output = sim::Device::file; };
  add(Row("redirected_report").setup(to_file).streams(crlf(first_run)).in_writes(count(first_run)));
  add(Row("redirected_wrong_expression")
          .typed("ABC")
          .setup(to_file)
          .streams(crlf(date_refused(wrong_expression(3))))
          .in_writes(count(date_refused("")))
          .exits(1));
  // The copy's line, still open, goes out before the report.
  add(Row("redirected_refusal_ends_with_report")
          .typed("R")
          .setup([](sim::Machine& m) {
            m.dos.output = sim::Device::file;
            m.chip.registers[kDayOfMonth] = 0x1A;
          })
          .streams(crlf(banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00") +
                        Lines{kCopyingIntoDos, kReport5}))
          .in_writes(count(first_run) + 1)
          .exits(2));
  add(Row("redirected_copy_into_dos")
          .typed("R")
          .setup(to_file)
          .streams(crlf(copied_to_dos))
          .in_writes(count(copied_to_dos))
          .dos_after({2023, 4, 14}, {12, 34, 56, 0}));

  // ---- The screen ----
  add(Row("forty_columns")
          .setup([](sim::Machine& m) { sim::set_text_mode(m, 1, 25); })
          .shows(
              on_forty_columns(banner()) +
              // DOS's date is an item of its own, which the fit rule
              // puts on the next row.
              Lines{date_line("04-14-1990", ""), "01-01-1980", time_line("12:34:56", "00:00:00")} +
              on_forty_columns({kRule})));

  // ---- Where the screen stands when the program starts ----
  add(Row("cursor_on_last_row_scrolls_the_window_once")
          .setup([](sim::Machine& m) {
            sim::write_screen_row(m, 23, "C>dir");
            sim::write_screen_row(m, 24, "C>QUORVANE");
            sim::place_cursor(m, 24, 10);
          })
          .shows(Lines(12) + Lines{"C>dir"} + banner() + first_report() + Lines{"", "C>QUORVANE"})
          .cursor_at(23, 0));
  add(Row("output_starts_at_the_cursor")
          .setup([](sim::Machine& m) {
            sim::write_screen_row(m, 0, "C>QUORVANE");
            sim::place_cursor(m, 1, 0);
          })
          .shows(Lines{"C>QUORVANE"} + banner() + first_report())
          .cursor_at(11, 0));
  add(Row("fifty_rows_on_vga_are_kept")
          .setup([](sim::Machine& m) {
            sim::set_text_mode(m, 3, 50);
            sim::write_screen_row(m, 49, "C>QUORVANE");
            sim::place_cursor(m, 49, 10);
          })
          .shows(Lines(38) + banner() + first_report() + Lines{"", "C>QUORVANE"})
          .cursor_at(48, 0));
  add(Row("forty_three_rows_on_ega_are_kept")
          .setup([](sim::Machine& m) {
            m.video.adapter = sim::Adapter::ega;
            sim::set_text_mode(m, 3, 43);
            sim::place_cursor(m, 40, 0);
          })
          .shows(Lines(31) + banner() + first_report())
          .cursor_at(41, 0));
  add(Row("graphics_mode_gets_a_text_mode_of_its_own")
          .setup([](sim::Machine& m) {
            sim::place_cursor(m, 12, 5);
            // 640x200 graphics, 80 columns: the simulated adapter draws no
            // graphics, but the BIOS data tell the program the mode.
            m.memory[sim::kBiosData + sim::kBdaMode] = 0x06;
          })
          .cursor_at(10, 0));
  add(Row("monochrome_adapter")
          .setup([](sim::Machine& m) {
            m.video.adapter = sim::Adapter::mda;
            sim::set_text_mode(m, 7, 25);
          })
          .cursor_at(10, 0));

  // ---- What start-up changes comes back ----
  add(Row("break_check_on_comes_back_on_after_an_error")
          .typed("R")
          .setup([](sim::Machine& m) {
            m.dos.break_check = true;
            m.chip.registers[kDayOfMonth] = 0x1A;
            m.dos.type_ahead = {'a', 'b'};
            m.dos.keys_after_flush = {'x'};
          })
          .shows(banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00") +
                 Lines{kCopyingIntoDos} + report_and_prompt)
          .exits(2)
          .pauses());

  // ---- Ctrl-C and Ctrl-Break (both leave 03h for DOS) ----
  // Typed before the program starts with the break check on: DOS finds it at
  // the program's first request, before the program's own handler is in
  // place, and the shell's handler ends it before anything was changed.
  add(Row("ctrl_c_typed_ahead_with_break_on")
          .setup([](sim::Machine& m) {
            m.dos.break_check = true;
            m.dos.type_ahead = {0x03};
          })
          .shows({"^C"})
          .ended_by_break());
  // Typed while the program runs: from the first request on, the program's
  // handler lets DOS go on. With the break check still on, DOS finds a
  // Ctrl-C typed after that request at once, at the top of the screen; with
  // the check off it does not look, and finds the Ctrl-C at the end, after
  // the break check is back, where the handler lets the end go on.
  add(Row("ctrl_c_typed_after_request_1")
          .setup([](sim::Machine& m) {
            m.dos.break_check = true;
            m.dos.keys_during_run = {{1, 0x03}};
          })
          .shows(Lines{"^C"} + banner() + first_report()));
  for (std::size_t after : {3, 10, 40}) {
    add(Row("ctrl_c_typed_after_request_" + std::to_string(after))
            .setup([after](sim::Machine& m) {
              m.dos.break_check = true;
              m.dos.keys_during_run = {{after, 0x03}};
            })
            .shows(banner() + first_report() + Lines{"^C"}));
  }
  // The end that DOS lets go on keeps the code the run earned.
  add(Row("ctrl_c_at_the_end_keeps_the_exit_code")
          .typed("AB")
          .setup([](sim::Machine& m) {
            m.dos.break_check = true;
            m.dos.keys_during_run = {{20, 0x03}};
          })
          .shows(date_refused(wrong_expression(2)) + Lines{"^C"})
          .exits(1));
  // At the closing prompt: MS-DOS reads the Ctrl-C as the key; FreeDOS acts
  // on it whatever the break check says, and its request starts again once
  // the handler lets it go on, for the key pressed after the ^C.
  const Lines refused_day = banner() + report("04-1A-1990", "01-01-1980", "12:34:56", "00:00:00") +
                            Lines{kCopyingIntoDos, kReport5, ""};
  add(Row("ctrl_c_at_the_prompt_is_the_key")
          .typed("R")
          .setup([](sim::Machine& m) {
            m.dos.break_check = true;
            m.chip.registers[kDayOfMonth] = 0x1A;
            m.dos.keys_after_flush = {0x03};
          })
          .shows(refused_day + Lines{kClosingPrompt})
          .exits(2)
          .pauses());
  for (bool break_on : {false, true}) {
    add(Row(std::string("ctrl_break_at_the_prompt_on_freedos_break_") + (break_on ? "on" : "off"))
            .typed("R")
            .setup([break_on](sim::Machine& m) {
              m.dos.flavour = sim::DosFlavour::freedos;
              m.dos.break_check = break_on;
              m.chip.registers[kDayOfMonth] = 0x1A;
              m.dos.keys_after_flush = {0x03, 'x'};
            })
            .shows(refused_day + Lines{kClosingPrompt + std::string("^C")})
            .exits(2)
            .pauses());
  }

  // ---- The chip ----
  add(Row("no_chip_ends_the_bounded_wait")
          .setup([](sim::Machine& m) { m.chip.present = false; })
          .shows(date_refused(wrong_date_register(kYear, 0xFF)))
          .exits(1));
  add(Row("chip_updating_during_the_reads")
          .setup([](sim::Machine& m) { m.chip.update_window = 3; })
          .shows(banner() + report("04-14-1990", "01-01-1980", "12:34:57", "00:00:00")));

  // An update of the chip in the middle of a pass's reading: the seconds
  // read before and after the six differ, and the pass reads them again,
  // so it never shows a time that was not (12:34:00 for 12:35:00, 12:00:00
  // for 13:00:00, the old day at midnight). Each pass reads the seconds, 9,
  // 8, 7, 4, 2 and the seconds again; an update after the last read comes
  // after the reading.
  struct Tear {
    const char* name;
    std::uint8_t hours, minutes;
    sim::UpdateAfterRead update;
    const char* shown;
  };
  const Tear tears[] = {
      {"before_the_year", 12, 34, {kSeconds, 1}, "12:35:00"},
      {"at_a_minute", 12, 34, {kMinutes, 1}, "12:35:00"},
      {"at_an_hour", 12, 59, {kHours, 1}, "13:00:00"},
      {"after_the_reading", 12, 34, {kSeconds, 2}, "12:34:59"},
  };
  for (const Tear& tear : tears) {
    add(Row(std::string("chip_updates_") + tear.name)
            .setup([tear](sim::Machine& m) {
              sim::set_chip_time(m, 4, 14, tear.hours, tear.minutes, 59);
              m.chip.updates_after_reads = {tear.update};
            })
            .shows(banner() + report("04-14-1990", "01-01-1980", tear.shown, "00:00:00")));
  }
  add(Row("chip_updates_at_midnight_before_a_copy")
          .typed("R")
          .setup([](sim::Machine& m) {
            sim::set_chip_time(m, 4, 14, 23, 59, 59);
            m.chip.updates_after_reads = {{kDayOfMonth, 1}};
          })
          .shows(banner() + report("04-15-1990", "01-01-1980", "00:00:00", "00:00:00") +
                 Lines{kCopiedIntoDos, kRule} +
                 report("04-15-1990", "04-15-2023", "00:00:00", "00:00:00"))
          .dos_after({2023, 4, 15}, {0, 0, 0, 0}));

  // ---- Faults of redirected output ----
  // A full disk cuts the output; the run goes on and does what it was asked,
  // and its end says the output was cut (code 4), unless a run-time error
  // report ended it (code 2).
  auto disk_space = [](std::size_t bytes, Setup more) {
    return [bytes, more](sim::Machine& m) {
      m.dos.output = sim::Device::file;
      m.dos.output_capacity = bytes;
      more(m);
    };
  };
  const Setup nothing_more = [](sim::Machine&) {};
  const std::string first_run_stream = crlf(banner() + first_report());
  add(Row("disk_fills_mid_run")
          .setup(disk_space(100, nothing_more))
          .streams(first_run_stream.substr(0, 100))
          .in_writes(count(first_run))
          .exits(4));
  add(Row("disk_full_from_the_start")
          .setup(disk_space(0, nothing_more))
          .streams("")
          .in_writes(count(first_run))
          .exits(4));
  add(Row("disk_just_large_enough")
          .setup(disk_space(first_run_stream.size(), nothing_more))
          .streams(first_run_stream));
  add(Row("disk_fills_before_a_copy_that_still_happens")
          .typed("R 2023")
          .setup(disk_space(512, nothing_more))
          .streams(crlf(copied_to_dos).substr(0, 512))
          .in_writes(count(copied_to_dos))
          .dos_after({2023, 4, 14}, {12, 34, 56, 0})
          .exits(4));
  add(Row("disk_fills_before_the_utilitys_own_check")
          .typed("AB")
          .setup(disk_space(100, nothing_more))
          .streams(crlf(date_refused(wrong_expression(2))).substr(0, 100))
          .in_writes(count(date_refused("")))
          .exits(4));
  // The report goes to the full disk as well, and is lost there.
  add(Row("disk_fills_before_a_run_time_error")
          .typed("R")
          .setup(disk_space(100, chip_register(kDayOfMonth, 0x1A)))
          .streams(first_run_stream.substr(0, 100))
          .reports_on_screen(kIllegalFunctionCall)
          .in_writes(count(first_run) + 1)
          .exits(2));
  add(Row("output_to_nul")
          .setup([](sim::Machine& m) { m.dos.output = sim::Device::nul; })
          .streams("")
          .in_writes(count(first_run)));
  // Standard output that failed gets the report, if it takes it, and the
  // console gets it as well.
  const std::string out_of_paper = report_stream(kOutOfPaper);
  auto out_of_paper_at = [](long write) {
    return [write](sim::Machine& m) {
      m.dos.output = sim::Device::printer;
      m.dos.output_fault = {write, 1, false, 0x09};
    };
  };
  add(Row("printer_out_of_paper")
          .setup(out_of_paper_at(2))
          .streams("\r\n\r\n" + out_of_paper)
          .reports_on_screen(kOutOfPaper)
          .in_writes(3)
          .exits(2));
  add(Row("printer_out_of_paper_from_the_start")
          .setup([](sim::Machine& m) {
            m.dos.output = sim::Device::printer;
            m.dos.output_fault = {0, -1, false, 0x09};
          })
          .streams("")
          .reports_on_screen(kOutOfPaper)
          .in_writes(1)
          .exits(2));
  // Each line is one write request: a printer that fails at a write loses
  // that line whole, after every line before it.
  for (const int line : {0, 3, count(first_run) - 1}) {
    add(Row("printer_out_of_paper_at_line_" + std::to_string(line + 1))
            .setup(out_of_paper_at(line))
            .streams(crlf(Lines(first_run.begin(), first_run.begin() + line)) + out_of_paper)
            .reports_on_screen(kOutOfPaper)
            .in_writes(line + 1)
            .exits(2));
  }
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
  // Ignore makes DOS count the line written that it lost: that is output
  // lost as well.
  add(Row("disk_not_ready_answered_fail")
          .setup(third_write_fails(sim::Device::file, 3, 30))
          .streams("\r\n\r\n" + report_stream(kDiskNotReady))
          .reports_on_screen(kDiskNotReady)
          .exits(2));
  add(Row("disk_not_ready_answered_ignore_on_dos_3_00")
          .setup(third_write_fails(sim::Device::file, 3, 0))
          .streams("\r\n\r\n" + report_stream(kDiskNotReady))
          .reports_on_screen(kDiskNotReady)
          .exits(2));
  add(Row("printer_not_ready_answered_ignore_on_dos_3_00")
          .setup(third_write_fails(sim::Device::printer, 3, 0))
          .streams("\r\n\r\n" + report_stream(kDeviceTimeout))
          .reports_on_screen(kDeviceTimeout)
          .exits(2));
  // A disk that fails from the first write on takes nothing, the report
  // neither: the console shows it.
  add(Row("write_protected_disk_met_at_a_write")
          .setup([](sim::Machine& m) {
            m.dos.output = sim::Device::file;
            m.dos.output_fault = {0, -1, true, 0x00};
          })
          .streams("")
          .reports_on_screen(kPermissionDenied)
          .in_writes(1)
          .exits(2));
  // The copy into the chip shows its progress on one line, which goes out
  // whole at its end: a device or disk that fails from that line on, the
  // report's bytes too, finds the copy written and the chip running again.
  struct FailingAtTheCopy {
    const char* name;
    sim::Device output;
    std::uint8_t code;
    const char* message;
  };
  const FailingAtTheCopy failing_at_the_copy[] = {
      {"device_failing_at_the_copys_line_finds_the_copy_done", sim::Device::printer, 0x0A,
       kDeviceFault},
      {"disk_not_ready_during_s", sim::Device::file, 0x02, kDiskNotReady},
  };
  for (const FailingAtTheCopy& c : failing_at_the_copy) {
    add(Row(c.name)
            .typed("S")
            .setup([c, lines = count(first_run)](sim::Machine& m) {
              m.dos.output = c.output;
              m.dos.output_fault = {lines, -1, c.output == sim::Device::file, c.code};
            })
            .streams(crlf(first_run))
            .reports_on_screen(c.message)
            .in_writes(count(first_run) + 1)
            .exits(2)
            .writes_chip(chip_copy(0x01, 0x01, 0x00, 0x00, 0x00)));
  }

  // ---- Write-behind: DOS holds a redirected file's writes in its buffers ----
  // The end commits the output while the handlers are in place (68h from
  // DOS 3.30, a duplicate of handle 1 closed again before), so a disk that
  // fails only when DOS writes its buffers is met by the program: the report,
  // committed in turn and shown on the console as well, and code 2, rather
  // than a success and the shell's Abort, Retry, Fail after the end.
  struct DiskCase {
    const char* name;
    std::uint8_t major, minor;
  };
  const DiskCase disk_dos_versions[] = {
      {"dos_2_10", 2, 10}, {"dos_3_00", 3, 0}, {"dos_3_20", 3, 20}, {"dos_3_30", 3, 30}};
  auto write_behind = [](std::uint8_t major, std::uint8_t minor, sim::OutputFault fault) {
    return [=](sim::Machine& m) {
      m.dos.major = major;
      m.dos.minor = minor;
      m.dos.output = sim::Device::file;
      m.dos.write_behind = true;
      m.dos.output_fault = fault;
    };
  };
  const sim::OutputFault sound_disk;
  const sim::OutputFault write_protected = {0, -1, true, 0x00};
  const sim::OutputFault not_ready_once = {0, 1, true, 0x02};
  for (const DiskCase& c : disk_dos_versions) {
    const std::string on = std::string("_on_") + c.name;
    add(Row("write_behind_reaches_the_disk" + on)
            .setup(write_behind(c.major, c.minor, sound_disk))
            .streams(first_run_stream)
            .in_writes(count(first_run)));
    add(Row("write_protected_disk_met_at_the_end" + on)
            .setup(write_behind(c.major, c.minor, write_protected))
            .streams("")
            .reports_on_screen(kPermissionDenied)
            .exits(2));
    add(Row("disk_failing_once_at_the_end_keeps_the_report" + on)
            .setup(write_behind(c.major, c.minor, not_ready_once))
            .streams(report_stream(kDiskNotReady))
            .reports_on_screen(kDiskNotReady)
            .exits(2));
  }
  // The report that ended the run, which only DOS held, is lost with the
  // rest: the console shows why.
  add(Row("write_protected_disk_after_a_refused_date")
          .typed("R")
          .setup([write_behind, write_protected](sim::Machine& m) {
            write_behind(3, 30, write_protected)(m);
            m.chip.registers[kDayOfMonth] = 0x1A;
          })
          .streams("")
          .reports_on_screen(kPermissionDenied)
          .exits(2));
  // A report that went to the console already, the disk being full, is the
  // run's only one.
  add(Row("full_and_write_protected_disk_after_a_refused_date")
          .typed("R")
          .setup([write_behind, write_protected](sim::Machine& m) {
            write_behind(3, 30, write_protected)(m);
            m.dos.output_capacity = 100;
            m.chip.registers[kDayOfMonth] = 0x1A;
          })
          .streams("")
          .reports_on_screen(kIllegalFunctionCall)
          .exits(2));

  // ---- Start-up ----
  add(Row("dos_2_00_is_refused")
          .setup([](sim::Machine& m) {
            m.dos.major = 2;
            m.dos.minor = 0;
          })
          .shows({"", kRequiresDos210})
          .exits(3));
  add(Row("dos_1_ends_without_a_word")
          .setup([](sim::Machine& m) {
            m.dos.major = 1;
            m.dos.minor = 10;
          })
          .streams("")
          .exits(-1));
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

}  // namespace scenarios
