// INT 10h: the video BIOS functions of the text modes.
#include "sim/services.h"

namespace sim {

namespace {

constexpr std::uint8_t kNoClear = 0x80;  // AL bit 7 of function 00h on EGA and VGA

bool is_ega_or_vga(const Machine& machine) {
  return machine.video.adapter == Adapter::ega || machine.video.adapter == Adapter::vga;
}

[[noreturn]] void unknown(const std::string& what) {
  fail("unknown request INT 10h " + what);
}

void set_mode(Machine& machine, Registers& r) {
  const std::uint8_t requested = low(r.ax);
  const bool keep_memory = is_ega_or_vga(machine) && (requested & kNoClear) != 0;
  const std::uint8_t mode = keep_memory ? requested & ~kNoClear : requested;
  enter_text_mode(machine, mode, 25, !keep_memory);
}

void check_page(std::uint8_t page, const std::string& request) {
  if (page > 7)
    fail("INT 10h " + request + " for page " + hex_byte(page) + "h, which no adapter has");
}

void set_cursor_position(Machine& machine, Registers& r) {
  check_page(high(r.bx), "AH=02h");
  set_page_cursor(machine, high(r.bx), high(r.dx), low(r.dx));
}

void get_cursor(Machine& machine, Registers& r) {
  check_page(high(r.bx), "AH=03h");
  r.dx = page_cursor(machine, high(r.bx));
  r.cx = bda_word(machine, kBdaCursorShape);
}

void get_mode(Machine& machine, Registers& r) {
  set_low(r.ax, bda_byte(machine, kBdaMode));
  set_high(r.ax, low(bda_word(machine, kBdaColumns)));
  set_high(r.bx, bda_byte(machine, kBdaActivePage));
}

// 1130h: the font information; older adapters do not know the function and
// leave the registers alone.
void font_information(Machine& machine, Registers& r) {
  if (!is_ega_or_vga(machine)) return;
  set_low(r.dx, bda_byte(machine, kBdaRows));
  r.cx = bda_word(machine, kBdaCharacterHeight);
}

// 12h with BL=10h: the EGA information; answered only by EGA and VGA.
void ega_information(Machine& machine, Registers& r) {
  if (!is_ega_or_vga(machine)) return;
  const bool monochrome = bda_byte(machine, kBdaMode) == 7;
  set_high(r.bx, monochrome ? 1 : 0);
  set_low(r.bx, 0x03);  // 256 KiB of display memory
  r.cx = 0x0009;        // no feature bits; switches of an enhanced colour display
}

// 1A00h: the display combination; a VGA answers AL=1Ah with a colour VGA
// active and no second display.
void display_combination(Machine& machine, Registers& r) {
  if (machine.video.adapter != Adapter::vga) return;
  set_low(r.ax, 0x1A);
  r.bx = 0x0008;
}

}  // namespace

void video_bios(Machine& machine, Registers& r) {
  const std::uint8_t function = high(r.ax);
  const std::string name = "10/" + hex_byte(function);
  switch (function) {
    case 0x00:
      log_request(machine, name);
      set_mode(machine, r);
      return;
    case 0x01:
      log_request(machine, name);
      set_bda_word(machine, kBdaCursorShape, r.cx);
      return;
    case 0x02:
      log_request(machine, name);
      set_cursor_position(machine, r);
      return;
    case 0x03:
      log_request(machine, name);
      get_cursor(machine, r);
      return;
    case 0x06:
      log_request(machine, name);
      scroll_window(machine, low(r.ax), high(r.cx), low(r.cx), high(r.dx), low(r.dx), high(r.bx));
      return;
    case 0x0E:
      log_request(machine, name);
      teletype(machine, low(r.ax));
      return;
    case 0x0F:
      log_request(machine, name);
      get_mode(machine, r);
      return;
    case 0x11:
      if (low(r.ax) != 0x30) unknown("AH=11h AL=" + hex_byte(low(r.ax)) + "h");
      log_request(machine, name + "30");
      font_information(machine, r);
      return;
    case 0x12:
      // The sub-function is in BL; the log names it after AH.
      if (low(r.bx) != 0x10) unknown("AH=12h BL=" + hex_byte(low(r.bx)) + "h");
      log_request(machine, name + "10");
      ega_information(machine, r);
      return;
    case 0x1A:
      if (low(r.ax) != 0x00) unknown("AH=1Ah AL=" + hex_byte(low(r.ax)) + "h");
      log_request(machine, name + "00");
      display_combination(machine, r);
      return;
  }
  unknown("AH=" + hex_byte(function) + "h");
}

}  // namespace sim
