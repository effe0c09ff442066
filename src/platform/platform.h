// What the core needs from the machine, declared once for both platforms.
// Each request is one DOS request (INT 21h), one video BIOS request
// (INT 10h), one timer request (INT 1Ah), one indexed port access or one
// display-memory write on DOS. The requests have C linkage: the DOS layer
// defines each once, most in its assembly under these names, taking the
// arguments and giving the answer where the compiled code passes them, and
// src/platform/sim binds each to the simulated PC. A record cannot pass in
// registers, so a request that takes or gives one has its registers' words
// here, and the function beside it names their parts, once for both
// platforms; it is always inlined, so that each part goes from the register
// straight to where the caller keeps it.
#pragma once

#include <cstdint>

#include "platform/words.h"

namespace platform {

struct FarPointer {
  std::uint16_t offset;
  std::uint16_t segment;
};

// ---- DOS (INT 21h) ----

// DOS's version as one number that orders the versions: major * 256 + minor.
constexpr std::uint16_t version_number(std::uint8_t major, std::uint8_t minor) {
  return static_cast<std::uint16_t>(major << 8 | minor);
}

struct DosDate {
  std::uint16_t year;
  std::uint8_t month;
  std::uint8_t day;
};

struct DosTime {
  std::uint8_t hours;
  std::uint8_t minutes;
  std::uint8_t seconds;
  std::uint8_t hundredths;
};

// Bits of the device information word (function 4400h).
constexpr std::uint16_t kDeviceConsoleInput = 0x0001;
constexpr std::uint16_t kDeviceConsoleOutput = 0x0002;
constexpr std::uint16_t kDeviceNul = 0x0004;
constexpr std::uint16_t kDeviceCharacter = 0x0080;

constexpr std::uint16_t kStandardInput = 0;
constexpr std::uint16_t kStandardOutput = 1;
// The console on every DOS: the shell redirects standard input and output
// only.
constexpr std::uint16_t kStandardError = 2;
constexpr std::uint16_t kNoHandle = 0xFFFF;

extern "C" {

// The version that start-up found, a version_number: the program and the
// critical-error handler both read it here.
extern std::uint16_t dos_version;
// 30h, once at start-up: the version as a version_number, kept in
// dos_version.
std::uint16_t ask_dos_version();

std::uint16_t device_information(std::uint16_t handle);  // 4400h; 0 when refused
bool break_check();                                      // 3300h
void set_break_check(bool on);                           // 3301h
void direct_console_output(std::uint8_t byte);           // 06h; never FFh (that reads)
std::uint8_t flush_and_read_key();                       // 0C07h: drop type-ahead, read one key
// 40h. Returns the bytes DOS wrote: fewer when the disk is full, 0 when DOS
// refused the write.
std::uint16_t write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count);
// Making DOS write the buffers it holds for a file: 68h from DOS 3.30; before
// it, closing a duplicate of the handle (45h, then 3Eh) does the same.
void commit_file(std::uint16_t handle);                // 68h
std::uint16_t duplicate_handle(std::uint16_t handle);  // 45h; kNoHandle when refused
void close_handle(std::uint16_t handle);               // 3Eh

std::uint32_t get_date_registers();  // 2Ah: CX in the high word, DX in the low
// 2Bh: AL, 0 when DOS took the date.
std::uint8_t set_date_registers(std::uint16_t year, std::uint8_t month, std::uint8_t day);
std::uint32_t get_time_registers();  // 2Ch: CX in the high word, DX in the low
// 2Dh: AL, 0 when DOS took the time. CX and DX as DOS takes them: the hours
// and the minutes, the seconds and the hundredths, each pair high byte first.
std::uint8_t set_time_registers(std::uint16_t hours_minutes, std::uint16_t seconds_hundredths);
std::uint32_t get_vector_registers(std::uint8_t number);  // 35h: ES in the high word, BX in the low
// 25h: DS:DX the entry.
void set_vector_registers(std::uint8_t number, std::uint16_t offset, std::uint16_t segment);

[[noreturn]] void terminate(std::uint8_t exit_code);  // 4Ch
[[noreturn]] void terminate_without_code();           // INT 20h, below DOS 2.0
}

[[gnu::always_inline]] inline DosDate get_date() {
  const std::uint32_t cx_dx = get_date_registers();
  return {high_word(cx_dx), high(low_word(cx_dx)), low(low_word(cx_dx))};
}

// False when DOS refused the date.
[[nodiscard, gnu::always_inline]] inline bool set_date(const DosDate& date) {
  return set_date_registers(date.year, date.month, date.day) == 0;
}

[[gnu::always_inline]] inline DosTime get_time() {
  const std::uint32_t cx_dx = get_time_registers();
  return {high(high_word(cx_dx)), low(high_word(cx_dx)), high(low_word(cx_dx)),
          low(low_word(cx_dx))};
}

// False when DOS refused the time.
[[nodiscard, gnu::always_inline]] inline bool set_time(const DosTime& time) {
  return set_time_registers(word_of(time.hours, time.minutes),
                            word_of(time.seconds, time.hundredths)) == 0;
}

[[gnu::always_inline]] inline FarPointer get_vector(std::uint8_t number) {
  const std::uint32_t es_bx = get_vector_registers(number);
  return {low_word(es_bx), high_word(es_bx)};
}

[[gnu::always_inline]] inline void set_vector(std::uint8_t number, const FarPointer& entry) {
  set_vector_registers(number, entry.offset, entry.segment);
}

// ---- The program's own interrupt handlers ----

constexpr std::uint8_t kDivideFaultVector = 0x00;
constexpr std::uint8_t kOverflowVector = 0x04;
constexpr std::uint8_t kCtrlBreakVector = 0x23;
constexpr std::uint8_t kCriticalErrorVector = 0x24;

// The Ctrl-Break handler (INT 23h, which DOS calls for a Ctrl-C or Ctrl-Break
// that it finds) returns at once, so DOS goes on with the request.
enum class Handler : std::uint8_t { divide_fault, overflow, critical_error, ctrl_break };

// The critical-error handler only records what DOS reported and answers Fail
// (DOS 3.1+) or Ignore; the runtime takes the record after the DOS call.
struct CriticalError {
  bool pending;
  bool on_disk;       // AH bit 7 clear: a disk, not a character device
  std::uint8_t code;  // low byte of DI: write-protect 0 ... general failure 0Ch
};

extern "C" {
// Entry point of the layer's own handler, for set_vector.
FarPointer own_handler(Handler handler);
CriticalError take_critical_error();
}

// ---- Video BIOS (INT 10h) and display memory ----

struct VideoState {
  std::uint8_t mode;
  std::uint8_t columns;
  std::uint8_t page;
};

struct CursorState {
  std::uint8_t row;     // 0-based, as the BIOS counts
  std::uint8_t column;  // 0-based
  std::uint16_t shape;  // CH start line, CL end line
};

constexpr std::uint16_t kCursorHidden = 0x2000;

extern "C" {

std::uint32_t video_state_registers();   // 0Fh: BH in the high word, AX in the low
std::uint8_t video_rows();               // 1130h: rows of the text mode; 25 where unanswered
bool vga_present();                      // 1A00h
bool ega_present();                      // 12h/10h
void set_video_mode(std::uint8_t mode);  // 00h
std::uint32_t cursor_state_registers(std::uint8_t page);  // 03h: CX in the high word, DX in the low
void set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column);  // 02h
void set_cursor_shape(std::uint16_t shape);                                          // 01h
// 06h: scrolls the rows from the top one to `bottom` (0-based, all columns
// up to right_column) up by `lines`, blanking with `attribute`; lines 0
// blanks the whole block.
void scroll_up(std::uint8_t lines, std::uint8_t bottom, std::uint8_t right_column,
               std::uint8_t attribute);
void bell();  // 0Eh with 07h

// Chooses the display memory that draw_text writes: B800h, or B000h in mode
// 7, from the start of the active page, which the BIOS keeps in its data
// area; the console draws on that page.
void select_display(std::uint8_t mode);
// Writes `count` character cells from cell index `cell` (row * columns +
// column, 0-based) of the selected display, each byte with `attribute`.
void draw_text(std::uint16_t cell, const std::uint8_t* bytes, std::uint16_t count,
               std::uint8_t attribute);
}

[[gnu::always_inline]] inline VideoState video_state() {
  const std::uint32_t bh_ax = video_state_registers();
  return {low(low_word(bh_ax)), high(low_word(bh_ax)), low(high_word(bh_ax))};
}

[[gnu::always_inline]] inline CursorState cursor_state(std::uint8_t page) {
  const std::uint32_t cx_dx = cursor_state_registers(page);
  return {high(low_word(cx_dx)), low(low_word(cx_dx)), high_word(cx_dx)};
}

// ---- I/O ports ----

extern "C" {
// Writes `index` to `index_port`, then reads or writes `data_port`, with
// interrupts disabled around the pair so nothing comes between them.
std::uint8_t read_indexed_port(std::uint16_t index_port, std::uint16_t data_port,
                               std::uint8_t index);
void write_indexed_port(std::uint16_t index_port, std::uint16_t data_port, std::uint8_t index,
                        std::uint8_t value);
}

// ---- The program's memory ----

struct Region {
  std::uint8_t* start;
  std::uint16_t size;  // 0 when the memory DOS gave has no room left
};

extern "C" {
// One byte of the program segment prefix (offsets 0 to FFh).
std::uint8_t psp_byte(std::uint8_t offset);

// Memory left between the program's data and its stack, for the text space.
Region free_memory();

// Where a call in the program stands, for run-time error reports: the code
// segment and the offset of a return address.
std::uint16_t code_segment();
std::uint16_t code_offset(const void* return_address);
}

// ---- The BIOS timer (INT 1Ah) ----

extern "C" {
// Function 00h: the timer's ticks since midnight (18.2 a second), back to 0
// at midnight.
std::uint32_t tick_count();
}

}  // namespace platform
