// The simulated PC: a Trigem 88II/BC-88 with its MC146818 behind E0h/E1h, DOS,
// a video adapter with its BIOS data and display memory, and a keyboard. Both
// engines drive it: the native build through src/platform/sim, pcsim from the
// CPU emulator's interrupt and port hooks. Requests arrive at register level,
// as the real program makes them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/mc146818/registers.h"

namespace sim {

// A run that the machine cannot go on with: an unknown request, a key that
// never comes, a program that runs away. The message names what happened.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
  std::uint16_t ds = 0, es = 0;
  bool carry = false;
  bool zero = false;  // ZF, for the requests that answer in it (16h/01h, 21h/06h input)
};

inline std::uint8_t high(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
inline std::uint8_t low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word);
}
inline void set_high(std::uint16_t& word, std::uint8_t value) {
  word = static_cast<std::uint16_t>((word & 0x00FF) | (value << 8));
}
inline void set_low(std::uint16_t& word, std::uint8_t value) {
  word = static_cast<std::uint16_t>((word & 0xFF00) | value);
}

// ---- The clock chip ----

struct PortAccess {
  bool write;
  std::uint16_t port;
  std::uint8_t value;
  bool operator==(const PortAccess& other) const {
    return write == other.write && port == other.port && value == other.value;
  }
};

// An update of the chip at a chosen point of a run: right after the
// `read`-th read (from 1) of register `reg`, so between two register reads
// that both engines make alike.
struct UpdateAfterRead {
  std::uint8_t reg;
  int read;
};

struct ClockChip {
  bool present = true;  // false: every port reads FFh
  // Raw bytes; status A's update-in-progress bit is computed.
  std::array<std::uint8_t, mc146818::kRegisterCount> registers{};
  std::uint8_t selected = 0;
  // Reads of register 0Ah that still find the update in progress; when the
  // window closes the chip counts one second (unless SET stops it).
  int update_window = 0;
  // Further updates, each one second counted (unless SET stops it).
  std::vector<UpdateAfterRead> updates_after_reads;
  std::array<int, mc146818::kRegisterCount> reads{};  // data-port reads by register
};

// ---- DOS ----

enum class Device : std::uint8_t { console, file, nul, printer };

struct Date {
  std::uint16_t year = 1980;
  std::uint8_t month = 1, day = 1;
  bool operator==(const Date& o) const {
    return year == o.year && month == o.month && day == o.day;
  }
};

struct Time {
  std::uint8_t hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  bool operator==(const Time& o) const {
    return hours == o.hours && minutes == o.minutes && seconds == o.seconds &&
           hundredths == o.hundredths;
  }
};

// A device or disk behind redirected standard output that starts failing.
// A write is a request (40h or 06h) on redirected output or, with write-behind,
// DOS's write of the buffers it holds for the file.
struct OutputFault {
  long fails_from_write = -1;  // index of the first write that fails; -1 never
  long failing_writes = -1;    // how many writes fail from there; -1 all of them
  bool on_disk = false;
  std::uint8_t code = 0x02;  // DI for the critical-error handler
};

// How the DOS acts where DOSes differ. FreeDOS acts on a Ctrl-C or
// Ctrl-Break that its key requests (07h, 08h, 0Ch) read, whatever the break
// check says, and a program that the shell's INT 23h handler stops ends
// with code 3 (MS-DOS: 0).
enum class DosFlavour : std::uint8_t { ms_dos, freedos };

struct Dos {
  std::uint8_t major = 3, minor = 30;
  DosFlavour flavour = DosFlavour::ms_dos;
  Date date;
  Time time;
  Device input = Device::console;
  Device output = Device::console;
  std::vector<std::uint8_t> output_bytes;  // what reached a redirected file or printer
  std::size_t output_capacity = std::numeric_limits<std::size_t>::max();  // disk space left
  OutputFault output_fault;
  long output_writes = 0;  // writes attempted on redirected output
  // Writes on handle 2, standard error, which the shell never redirects:
  // they go to the screen as the console device draws them.
  long standard_error_writes = 0;
  // Write-behind: DOS holds what the program writes to a redirected file in
  // its buffers, and writes them only at a commit (68h), at the close of a
  // handle of the file (3Eh), or when the shell closes the file after the
  // program's end; a disk that fails shows only then.
  bool write_behind = false;
  std::vector<std::uint8_t> held_bytes;  // in DOS's buffers, not yet on the disk
  // The disk failed when the shell closed the file: the bytes DOS held were
  // lost, and the shell asks Abort, Retry, Fail with no program to hear it.
  bool failed_after_end = false;
  std::vector<std::uint16_t> output_duplicates;  // handles that 45h made of handle 1
  bool break_check = false;
  std::deque<std::uint8_t> type_ahead;        // keys typed before the program starts
  std::deque<std::uint8_t> keys_after_flush;  // keys that arrive only after a flush
  // Keys typed while the program runs: each joins the type-ahead once DOS has
  // served `after_requests` requests. Ctrl-C and Ctrl-Break both leave 03h.
  struct TimedKey {
    std::size_t after_requests;
    std::uint8_t key;
  };
  std::vector<TimedKey> keys_during_run;
  // DOS ended the program for a Ctrl-C it found: vector 23h was not the
  // program's, and the shell's handler stopped it.
  bool ended_by_break = false;
  bool break_in_read = false;  // FreeDOS: the key request just read a Ctrl-C
  bool ended = false;
  int exit_code = -1;                    // -1: ended without a code (INT 20h)
  std::uint16_t top_of_memory = 0xA000;  // paragraph, PSP offset 2
  std::vector<std::string> requests;     // every request served, in order ("21/2A", "21/4400",
                                         // "10/02", "10/1210" (BL), "16/00", "1A/00", "20")
};

// Whether this DOS carries out the critical-error handler's Fail answer
// (AL = 3): DOS 3.10 and later. Before it DOS knows Ignore, Retry and Abort
// only, so a handler that must not end the program answers Ignore.
bool carries_out_fail(const Dos& dos);

// ---- Video ----

enum class Adapter : std::uint8_t { mda, cga, ega, vga };

constexpr std::uint32_t kBiosData = 0x400;
// Offsets in the BIOS data area that the video BIOS keeps.
constexpr std::uint32_t kBdaMode = 0x49;
constexpr std::uint32_t kBdaColumns = 0x4A;      // word
constexpr std::uint32_t kBdaPageSize = 0x4C;     // word
constexpr std::uint32_t kBdaPageStart = 0x4E;    // word
constexpr std::uint32_t kBdaCursors = 0x50;      // 8 words: column, row
constexpr std::uint32_t kBdaCursorShape = 0x60;  // word: end line, start line
constexpr std::uint32_t kBdaActivePage = 0x62;
constexpr std::uint32_t kBdaRows = 0x84;  // rows - 1 (EGA and VGA)

struct Video {
  Adapter adapter = Adapter::vga;
  long bells = 0;
};

// ---- The BIOS timer ----

// Ticks in a day at 18.2 a second: the count that INT 1Ah function 00h
// answers runs from 0 at midnight up to one below this.
constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// The count of timer ticks since midnight. The machine has no clock of its
// own: its time passes as the program watches it, one tick for every read of
// the count, so that a wait on the count ends.
struct Timer {
  std::uint32_t ticks = 0;  // since midnight, below kTicksPerDay
  bool midnight = false;    // passed since the last read (AL of function 00h)
  long reads = 0;           // function 00h requests served
};

// ---- The machine ----

constexpr std::uint32_t kMemorySize = 0x100000;
constexpr std::uint16_t kProgramSegment = 0x1000;  // where the PSP stands
constexpr std::uint16_t kEnvironmentSegment = 0x0F00;

struct Machine {
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(kMemorySize);
  ClockChip chip;
  Dos dos;
  Video video;
  Timer timer;
  std::vector<PortAccess> port_log;  // every IN and OUT, in order
  // Called when DOS must ask the program's critical-error handler (vector
  // 24h); gets AH and DI, returns the handler's answer in AL (0 ignore,
  // 1 retry, 2 abort, 3 fail). The engine that runs the program sets it.
  std::function<std::uint8_t(Machine&, std::uint8_t ah, std::uint16_t di)> call_critical_error;
  // Called when DOS finds a Ctrl-C and vector 23h points into the program's
  // segment: runs the program's handler, and returns once it has returned
  // with IRET, which lets DOS go on with the request. The engine sets it.
  std::function<void(Machine&)> call_ctrl_break;
};

// Memory by segment and offset.
std::uint8_t& byte_at(Machine& machine, std::uint16_t segment, std::uint16_t offset);
std::uint16_t word_at(const Machine& machine, std::uint32_t linear);
void set_word_at(Machine& machine, std::uint32_t linear, std::uint16_t value);

// ---- Setting a machine up ----

// A Trigem PC just switched on: the vector table's defaults (BIOS and DOS
// entries, none in the program's segment), a VGA adapter in mode 3 with 25
// rows, a blank screen, the cursor at the top left, DOS 3.30 at 01-01-1980
// 00:00:00, standard input and output the console. The chip is left to
// set_chip_time.
void power_on(Machine& machine);

// The video adapter in a text mode (0, 1, 2, 3 or 7) with `rows` rows, the
// screen blank, the cursor at (row, column), 0-based.
void set_text_mode(Machine& machine, std::uint8_t mode, std::uint8_t rows);
void place_cursor(Machine& machine, std::uint8_t row, std::uint8_t column);
// Writes `text` at a 0-based row of page 0 with attribute 07h (a screen that
// the command processor left behind).
void write_screen_row(Machine& machine, std::uint8_t row, const std::string& text);

// The chip's date and time registers set to these values (given as plain
// numbers, stored as packed BCD) with the year register at 90h, as a Trigem
// PC keeps them; status registers as the BIOS sets them.
void set_chip_time(Machine& machine, std::uint8_t month, std::uint8_t day, std::uint8_t hours,
                   std::uint8_t minutes, std::uint8_t seconds);

// A PSP at kProgramSegment as DOS builds it: INT 20h at 0, the top of memory
// at 2, vectors 22h, 23h and 24h as they stand (at 0Ah, 0Eh and 12h; DOS
// puts them back when the program ends), the environment at 2Ch, the
// command tail (length byte at 80h, the bytes from 81h as given, up to
// 127). The tail is copied byte for byte: DOS's carriage return is part of
// it.
void build_psp(Machine& machine, const std::vector<std::uint8_t>& tail);
// The usual tail for a typed argument: the bytes, then a carriage return.
std::vector<std::uint8_t> typed_tail(const std::string& argument);

// ---- What the program reaches ----

// INT 10h, 16h, 1Ah, 20h and 21h. An unknown request throws Failure naming it.
void interrupt(Machine& machine, std::uint8_t number, Registers& registers);
std::uint8_t port_in(Machine& machine, std::uint16_t port);
void port_out(Machine& machine, std::uint16_t port, std::uint8_t value);

// ---- Reading a machine back ----

// The screen is read back through sim/screen.h.

// The chip writes in order: register and value of every data-port write.
struct ChipWrite {
  std::uint8_t reg;
  std::uint8_t value;
  bool operator==(const ChipWrite& o) const { return reg == o.reg && value == o.value; }
};
std::vector<ChipWrite> chip_writes(const Machine& machine);

}  // namespace sim
