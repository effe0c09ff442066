// The video BIOS requests (each one INT 10h call) and the text screen's
// display memory. Some BIOSes lose BP in the scroll and font requests, so
// those calls keep it themselves.
#include "platform/platform.h"

namespace platform {

VideoState video_state() {
  std::uint16_t ax;
  std::uint16_t bx;
  asm volatile("movw $0x0F00, %%ax\n\tint $0x10" : "=a"(ax), "=b"(bx));
  return {static_cast<std::uint8_t>(ax), static_cast<std::uint8_t>(ax >> 8),
          static_cast<std::uint8_t>(bx >> 8)};
}

std::uint8_t video_rows() {
  constexpr std::uint8_t kUnansweredRows = 25;
  std::uint16_t last_row = 0;  // DL, left alone by a BIOS without the request
  asm volatile(
      "movw $0x1130, %%ax\n\t"
      "xorw %%bx, %%bx\n\t"
      "push %%bp\n\t"
      "pushw %%es\n\t"
      "int $0x10\n\t"
      "popw %%es\n\t"
      "pop %%bp"
      : "+d"(last_row)
      :
      : "ax", "bx", "cx");
  const std::uint8_t row = static_cast<std::uint8_t>(last_row);
  return row == 0 ? kUnansweredRows : static_cast<std::uint8_t>(row + 1);
}

bool vga_present() {
  constexpr std::uint8_t kDisplayCombinationAnswered = 0x1A;
  std::uint16_t ax;
  asm volatile("movw $0x1A00, %%ax\n\tint $0x10" : "=a"(ax) : : "bx");
  return static_cast<std::uint8_t>(ax) == kDisplayCombinationAnswered;
}

bool ega_present() {
  constexpr std::uint16_t kEgaInformation = 0x0010;  // BL 10h: left as is without an EGA
  std::uint16_t bx = kEgaInformation;
  asm volatile("movw $0x1200, %%ax\n\tint $0x10" : "+b"(bx) : : "ax", "cx");
  return static_cast<std::uint8_t>(bx) != kEgaInformation;
}

void set_video_mode(std::uint8_t mode) {
  asm volatile("push %%bp\n\tint $0x10\n\tpop %%bp" : : "a"(static_cast<std::uint16_t>(mode)));
}

CursorState cursor_state(std::uint8_t page) {
  std::uint16_t shape;
  std::uint16_t position;
  asm volatile("movw $0x0300, %%ax\n\tint $0x10"
               : "=c"(shape), "=d"(position)
               : "b"(static_cast<std::uint16_t>(page << 8))
               : "ax");
  return {static_cast<std::uint8_t>(position >> 8), static_cast<std::uint8_t>(position), shape};
}

void set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  asm volatile("movw $0x0200, %%ax\n\tint $0x10"
               :
               : "b"(static_cast<std::uint16_t>(page << 8)),
                 "d"(static_cast<std::uint16_t>(row << 8 | column))
               : "ax");
}

void set_cursor_shape(std::uint16_t shape) {
  asm volatile("movw $0x0100, %%ax\n\tint $0x10" : : "c"(shape) : "ax");
}

void scroll_up(std::uint8_t lines, std::uint8_t top, std::uint8_t bottom, std::uint8_t right_column,
               std::uint8_t attribute) {
  std::uint16_t ax = lines;
  asm volatile("movb $0x06, %%ah\n\tpush %%bp\n\tint $0x10\n\tpop %%bp"
               : "+a"(ax)
               : "b"(static_cast<std::uint16_t>(attribute << 8)),
                 "c"(static_cast<std::uint16_t>(top << 8)),
                 "d"(static_cast<std::uint16_t>(bottom << 8 | right_column)));
}

void bell() {
  // Teletype output of the bell character, page 0.
  asm volatile("movw $0x0E07, %%ax\n\txorw %%bx, %%bx\n\tint $0x10" : : : "ax", "bx");
}

namespace {

constexpr std::uint16_t kColourDisplay = 0xB800;
constexpr std::uint16_t kMonochromeDisplay = 0xB000;
constexpr std::uint8_t kMonochromeMode = 7;
constexpr std::uint16_t kBiosData = 0x0040;
constexpr std::uint16_t kBiosActivePageStart = 0x004E;

std::uint16_t display_segment = kColourDisplay;
std::uint16_t page_start = 0;

std::uint16_t bios_data_word(std::uint16_t offset) {
  std::uint16_t word;
  asm volatile(
      "pushw %%es\n\t"
      "mov %1, %%es\n\t"
      "mov %%es:(%%bx), %0\n\t"
      "popw %%es"
      : "=r"(word)
      : "r"(kBiosData), "b"(offset));
  return word;
}

}  // namespace

// The console draws on the active page; the BIOS keeps that page's start in
// its data area, so `page` needs no reckoning of its own here.
void select_display(std::uint8_t mode, [[maybe_unused]] std::uint8_t page) {
  display_segment = mode == kMonochromeMode ? kMonochromeDisplay : kColourDisplay;
  page_start = bios_data_word(kBiosActivePageStart);
}

void draw_text(std::uint16_t cell, const std::uint8_t* bytes, std::uint16_t count,
               std::uint8_t attribute) {
  if (count == 0) return;
  std::uint32_t destination = static_cast<std::uint16_t>(page_start + cell * 2);
  std::uint16_t character_cell = static_cast<std::uint16_t>(attribute << 8);
  asm volatile(
      "pushw %%es\n\t"
      "mov %[segment], %%es\n\t"
      "1:\n\t"
      "lodsb\n\t"
      "stosw\n\t"
      "loop 1b\n\t"
      "popw %%es"
      : "+S"(bytes), "+c"(count), "+D"(destination), "+a"(character_cell)
      : [segment] "r"(display_segment)
      : "memory");
}

}  // namespace platform
