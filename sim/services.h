// What the parts of the simulated PC offer one another: the BIOS and DOS
// services behind sim::interrupt, and the pieces they share.
#pragma once

#include <cstdint>
#include <string>

#include "sim/machine.h"
#include "sim/screen.h"

namespace sim {

// ---- Requests ----

// Two upper-case hexadecimal digits: 0Ch gives "0C".
std::string hex_byte(std::uint8_t value);
// Records a request that the machine serves, as "21/2A" or "10/02".
void log_request(Machine& machine, const std::string& name);
[[noreturn]] void fail(const std::string& what);

// ---- The BIOS data area ----

std::uint8_t bda_byte(const Machine& machine, std::uint32_t offset);
void set_bda_byte(Machine& machine, std::uint32_t offset, std::uint8_t value);
std::uint16_t bda_word(const Machine& machine, std::uint32_t offset);
void set_bda_word(Machine& machine, std::uint32_t offset, std::uint16_t value);

// ---- Video BIOS ----

void video_bios(Machine& machine, Registers& registers);
// Sets a text mode as function 00h does, with `rows` rows on EGA and VGA.
void enter_text_mode(Machine& machine, std::uint8_t mode, std::uint8_t rows, bool clear);
// Function 0Eh on the active page.
void teletype(Machine& machine, std::uint8_t character);
// Function 06h on the active page: rows top..bottom, columns left..right
// (clipped to the screen) up by `lines`; 0 or more than the window blanks it.
void scroll_window(Machine& machine, std::uint8_t lines, std::uint8_t top, std::uint8_t left,
                   std::uint8_t bottom, std::uint8_t right, std::uint8_t attribute);
// Cursor of a page: row in the high byte, column in the low byte.
std::uint16_t page_cursor(const Machine& machine, std::uint8_t page);
void set_page_cursor(Machine& machine, std::uint8_t page, std::uint8_t row, std::uint8_t column);
// Character height of the font, kept by EGA and VGA BIOSes.
constexpr std::uint32_t kBdaCharacterHeight = 0x85;
// Linear address of the display memory of the active page.
std::uint32_t active_page_address(const Machine& machine);

// ---- Keyboard ----

void keyboard_bios(Machine& machine, Registers& registers);
// The next typed key; `reader` names the request in the failure when no key
// will ever come.
std::uint8_t take_key(Machine& machine, const std::string& reader);

// ---- DOS ----

void dos_services(Machine& machine, Registers& registers);
// The program ends: DOS puts back vectors 22h to 24h from its PSP, and the
// shell's close of a redirected file writes what DOS still holds of it.
void end_program(Machine& machine, int exit_code);
void restore_psp_vectors(Machine& machine);

bool date_exists(const Date& date);
bool time_exists(const Time& time);
// 0 Sunday to 6 Saturday.
std::uint8_t day_of_week(const Date& date);

// One write on standard output, as DOS carries it out: on the screen for the
// console, else on the redirected device with its capacity and faults.
struct WriteOutcome {
  bool refused;           // the critical-error handler answered Fail
  std::uint16_t written;  // bytes DOS reports written
};
WriteOutcome write_standard_output(Machine& machine, const std::uint8_t* bytes,
                                   std::uint16_t count);
// DOS writes the buffers it holds for the redirected file, inside a request
// of the program's; true when the critical-error handler answered Fail.
bool write_held_output(Machine& machine);
// The shell closes the file after the program's end: DOS writes what it
// still holds, and a failing disk goes to the shell, not to the program.
void write_held_output_after_end(Machine& machine);

// Handles: 3Eh, 45h and 68h for standard output and its duplicates.
void close_handle(Machine& machine, Registers& registers);
void duplicate_handle(Machine& machine, Registers& registers);
void commit_file(Machine& machine, Registers& registers);

}  // namespace sim
