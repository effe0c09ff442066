// What the program prints, word for word: the banner, the clock report's
// lines and refusals, the copies' progress, the run-time error report and
// its closing prompt, and the start-up failures. Every test that expects the
// program's words takes them from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// ---- The banner ----

// The rule above and below the banner and after each report: a blank and 42
// dashes.
std::string rule_line();

// Two empty lines, the rule, the program's name and version, what it is, the
// chip and its ports, and the rule again.
std::vector<std::string> banner_lines();

// ---- The clock report ----

// The date line and the time line begin so; the chip's part follows, or a
// refusal that ends the report.
constexpr char kDateLineStart[] = "  [DATE] RTC: ";
constexpr char kTimeLineStart[] = "  [TIME] RTC: ";

// The chip's date or time as the report shows it, then DOS's.
std::string date_line(const std::string& chip_date, const std::string& dos_date);
std::string time_line(const std::string& chip_time, const std::string& dos_time);

// The refusals: a date or time register whose byte is beyond its largest,
// and an argument of a length other than 0, 1 and 6.
std::string wrong_date_register(int reg, std::uint8_t value);
std::string wrong_time_register(int reg, std::uint8_t value);
std::string wrong_expression(int length);

// ---- The copies ----

// The copy's line begins so; a dot follows each clock set, then the end.
constexpr char kCopyingIntoDos[] = "  Set Date & Time to DOS";
constexpr char kCopyingIntoChip[] = "  Set Date & Time to RTC";
constexpr char kCopyDone[] = "...Done!";

// ---- The run-time error report ----

// The messages of the run-time errors that the tests meet.
namespace messages {
constexpr char kIllegalFunctionCall[] = "Illegal function call";
constexpr char kOverflow[] = "Overflow";
constexpr char kDivisionByZero[] = "Division by zero";
constexpr char kOutOfStringSpace[] = "Out of string space";
constexpr char kStringFormulaTooComplex[] = "String formula too complex";
constexpr char kDeviceTimeout[] = "Device timeout";
constexpr char kDeviceFault[] = "Device fault";
constexpr char kOutOfPaper[] = "Out of paper";
constexpr char kDeviceIoError[] = "Device I/O error";
constexpr char kDeviceUnavailable[] = "Device unavailable";
constexpr char kPermissionDenied[] = "Permission denied";
constexpr char kDiskNotReady[] = "Disk not ready";
constexpr char kDiskMediaError[] = "Disk-media error";
// A number without a message of its own.
constexpr char kUnprintableError[] = "Unprintable error";
}  // namespace messages

// What stands between the message and the location "SSSS:OOOO".
constexpr char kBeforeTheLocation[] = " in module KELDOR   at address ";

// A location as mask_locations (support/screen_text.h) leaves it.
constexpr char kMaskedLocation[] = "####:####";

// The report's line for `message` at `location`.
std::string report_line(const std::string& message, const std::string& location = kMaskedLocation);

// The report as DOS direct output writes it: its line between two line ends.
std::string report_stream(const std::string& message);

// Shown after the report when standard input and output are the console.
constexpr char kClosingPrompt[] = "Hit any key to return to system";

// ---- Start-up failures ----

constexpr char kRequiresDos210[] = "Requires DOS 2.10 or later";
constexpr char kOutOfMemory[] = "Out of memory";
// The lowest layer's fault when the stack does not fit: its first line.
constexpr char kStackOverflowCode[] = "run-time error R6000";

}  // namespace testing_support
