// Console output: the text screen inside a window above the last row, or
// standard output with CR LF line ends when it is redirected.
#pragma once

#include <cstdint>

#include "runtime/text.h"

namespace runtime {

// Whether DOS reports the handle as the console: a character device that is
// the console's input or output. A file, NUL or a printer is not.
bool is_console(std::uint16_t handle);
// The same for a device information word (function 4400h).
bool is_console_device(std::uint16_t information);

// Reads the display and the route. Nothing can keep the console from
// starting: a display it does not keep gets the console's own mode. Gives
// standard output's device information word, which chose the route, so
// that start-up asks DOS about it once.
std::uint16_t console_start();
// Puts the cursor back on, after the output, when there was any on the screen.
void console_end();

void put_text(const TextView& text);
void put_line(const TextView& text);
void put_number(std::int16_t value);
void put_number(float value);

// Hands the bytes that redirected output has gathered of the current line to
// DOS, in one write request: before output that does not pass through the
// console, and before the end.
void console_flush();

// Whether redirected output lost bytes: DOS wrote fewer than asked (a full
// disk), refused a write, or met a critical error on the device or disk.
bool console_output_cut();

// After text written through DOS: the console takes the display's cursor as
// its own, so it stays in step with the screen.
void console_follow_display();

}  // namespace runtime
