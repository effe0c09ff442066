// What the core needs from the machine. Each operation is one DOS request
// (INT 21h), one video BIOS request (INT 10h), one timer request (INT 1Ah),
// one indexed port access or one display-memory write on DOS;
// src/platform/dos implements it there and src/platform/sim binds it to the
// simulated PC.
#pragma once

#include <cstdint>

namespace platform {

struct FarPointer {
  std::uint16_t offset;
  std::uint16_t segment;
};

// ---- DOS (INT 21h) ----

struct DosVersion {
  std::uint8_t major;
  std::uint8_t minor;
};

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

DosVersion dos_version();                                // 30h
std::uint16_t device_information(std::uint16_t handle);  // 4400h; 0 when refused
bool break_check();                                      // 3300h
void set_break_check(bool on);                           // 3301h
void direct_console_output(std::uint8_t byte);           // 06h; never FFh (that reads)
std::uint8_t flush_and_read_key();                       // 0C07h: drop type-ahead, read one key
constexpr std::uint16_t kStandardOutput = 1;
// The console on every DOS: the shell redirects standard input and output
// only.
constexpr std::uint16_t kStandardError = 2;
// 40h. Returns the bytes DOS wrote: fewer when the disk is full, 0 when DOS
// refused the write.
std::uint16_t write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count);
// Making DOS write the buffers it holds for a file: 68h from DOS 3.30; before
// it, closing a duplicate of the handle (45h, then 3Eh) does the same.
void commit_file(std::uint16_t handle);  // 68h
constexpr std::uint16_t kNoHandle = 0xFFFF;
std::uint16_t duplicate_handle(std::uint16_t handle);           // 45h; kNoHandle when refused
void close_handle(std::uint16_t handle);                        // 3Eh
DosDate get_date();                                             // 2Ah
[[nodiscard]] bool set_date(const DosDate& date);               // 2Bh; false when DOS refused
DosTime get_time();                                             // 2Ch
[[nodiscard]] bool set_time(const DosTime& time);               // 2Dh; false when DOS refused
FarPointer get_vector(std::uint8_t number);                     // 35h
void set_vector(std::uint8_t number, const FarPointer& entry);  // 25h
[[noreturn]] void terminate(std::uint8_t exit_code);            // 4Ch
[[noreturn]] void terminate_without_code();                     // INT 20h, below DOS 2.0

// ---- The program's own interrupt handlers ----

constexpr std::uint8_t kDivideFaultVector = 0x00;
constexpr std::uint8_t kOverflowVector = 0x04;
constexpr std::uint8_t kCtrlBreakVector = 0x23;
constexpr std::uint8_t kCriticalErrorVector = 0x24;

// The Ctrl-Break handler (INT 23h, which DOS calls for a Ctrl-C or Ctrl-Break
// that it finds) returns at once, so DOS goes on with the request.
enum class Handler : std::uint8_t { divide_fault, overflow, critical_error, ctrl_break };

// Entry point of the layer's own handler, for set_vector.
FarPointer own_handler(Handler handler);

// The critical-error handler only records what DOS reported and answers Fail
// (DOS 3.1+) or Ignore; the runtime takes the record after the DOS call.
struct CriticalError {
  bool pending;
  bool on_disk;       // AH bit 7 clear: a disk, not a character device
  std::uint8_t code;  // low byte of DI: write-protect 0 ... general failure 0Ch
};
CriticalError take_critical_error();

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

VideoState video_state();                     // 0Fh
std::uint8_t video_rows();                    // 1130h: rows of the text mode; 25 where unanswered
bool vga_present();                           // 1A00h
bool ega_present();                           // 12h/10h
void set_video_mode(std::uint8_t mode);       // 00h
CursorState cursor_state(std::uint8_t page);  // 03h
void set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column);  // 02h
void set_cursor_shape(std::uint16_t shape);                                          // 01h
// 06h: scrolls rows top..bottom (0-based, all columns up to right_column) up
// by `lines`, blanking with `attribute`; lines 0 blanks the whole block.
void scroll_up(std::uint8_t lines, std::uint8_t top, std::uint8_t bottom, std::uint8_t right_column,
               std::uint8_t attribute);
void bell();  // 0Eh with 07h

// Chooses the display memory that draw_text writes: B800h, or B000h in mode
// 7, from the start of the given page.
void select_display(std::uint8_t mode, std::uint8_t page);
// Writes `count` character cells from cell index `cell` (row * columns +
// column, 0-based) of the selected display, each byte with `attribute`.
void draw_text(std::uint16_t cell, const std::uint8_t* bytes, std::uint16_t count,
               std::uint8_t attribute);

// ---- I/O ports ----

// Writes `index` to `index_port`, then reads or writes `data_port`, with
// interrupts disabled around the pair so nothing comes between them.
std::uint8_t read_indexed_port(std::uint16_t index_port, std::uint16_t data_port,
                               std::uint8_t index);
void write_indexed_port(std::uint16_t index_port, std::uint16_t data_port, std::uint8_t index,
                        std::uint8_t value);

// ---- The program's memory ----

// One byte of the program segment prefix (offsets 0 to FFh).
std::uint8_t psp_byte(std::uint8_t offset);

struct Region {
  std::uint8_t* start;
  std::uint16_t size;  // 0 when the memory DOS gave has no room left
};
// Memory left between the program's data and its stack, for the text space.
Region free_memory();

// Where a call in the program stands, for run-time error reports: the code
// segment and the offset of a return address.
std::uint16_t code_segment();
std::uint16_t code_offset(const void* return_address);

// ---- The BIOS timer (INT 1Ah) ----

// Function 00h: the timer's ticks since midnight (18.2 a second), back to 0
// at midnight.
std::uint32_t tick_count();

}  // namespace platform
