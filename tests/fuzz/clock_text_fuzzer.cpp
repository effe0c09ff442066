// Any text given to set_date_text or set_time_text (the first input byte
// chooses which; the empty input gives the date the empty text): an accepted text leaves on the DOS
// clock exactly the fields that the reading rules take from it, a refused one ends the run with
// error 5 and leaves the clock as it was; DOS is asked only about a text whose form the reading
// accepted.
#include <algorithm>
#include <cstdint>
#include <string>

#include "clock_text_rules.h"
#include "fuzz_check.h"
#include "program_run.h"
#include "runtime/clock_text.h"
#include "runtime/program.h"
#include "support/wording.h"

namespace {

std::string given;
bool sets_date = true;

void set_from_given() {
  const runtime::TextView text{reinterpret_cast<const std::uint8_t*>(given.data()),
                               static_cast<std::int16_t>(given.size())};
  if (sets_date) {
    runtime::set_date_text(text);
  } else {
    runtime::set_time_text(text);
  }
  runtime::end_program();
}

long requests_of(const sim::Machine& machine, const char* request) {
  return std::count(machine.dos.requests.begin(), machine.dos.requests.end(), request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sets_date = size == 0 || (data[0] & 1) == 0;
  given.assign(reinterpret_cast<const char*>(data) + (size > 0), size - (size > 0));

  sim::Machine machine;
  fuzz::switch_on(machine);
  sim::Date date = machine.dos.date;
  sim::Time time = machine.dos.time;
  bool read = false;
  bool taken = false;
  if (sets_date) {
    read = model::date_read(given).has_value();
    const auto expected = model::date_dos_takes(given);
    taken = expected.has_value();
    if (taken) date = *expected;
  } else {
    read = model::time_read(given).has_value();
    const auto expected = model::time_dos_takes(given);
    taken = expected.has_value();
    if (taken) time = *expected;
  }

  fuzz::run_program(machine, set_from_given);

  const char* request = sets_date ? "21/2B" : "21/2D";
  fuzz::require(requests_of(machine, request) == (read ? 1 : 0),
                [&] { return std::string("DOS asked to set the clock: ") + given; });
  fuzz::require(machine.dos.exit_code == (taken ? 0 : 2), [&] {
    return "exit code " + std::to_string(machine.dos.exit_code) + ": " + given;
  });
  fuzz::require(machine.dos.date == date, [&] { return "DOS date after '" + given + "'"; });
  fuzz::require(machine.dos.time == time, [&] { return "DOS time after '" + given + "'"; });
  const std::string stream =
      taken ? "" : testing_support::report_stream(testing_support::messages::kIllegalFunctionCall);
  fuzz::require(fuzz::stream_of(machine) == stream,
                [&] { return "output '" + fuzz::stream_of(machine) + "' after '" + given + "'"; });
  return 0;
}
