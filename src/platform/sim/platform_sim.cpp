// The platform's DOS, video BIOS and port requests, issued at register level
// to the bound simulated PC, as the DOS build issues them to the real one.
#include <algorithm>

#include "platform/platform.h"
#include "platform/sim/sim_binding.h"
#include "sim/screen.h"

namespace platform {

namespace {

sim::Machine* bound = nullptr;
std::bitset<256> psp_reads;
CriticalError recorded{false, false, 0};

// Where the program's bytes for a write stand in its segment, and how many
// fit there.
constexpr std::uint16_t kScratchOffset = 0xF000;
constexpr std::uint16_t kScratchSize = 0x0F00;
constexpr std::uint16_t kHandlerOffset = 0xFF00;

sim::Machine& machine() {
  if (bound == nullptr) throw sim::Failure("no simulated PC is bound to the platform");
  return *bound;
}

// DOS may end the program in any request, as it does for a Ctrl-C it finds.
sim::Registers dos(sim::Registers r) {
  sim::interrupt(machine(), 0x21, r);
  if (machine().dos.ended) throw ProgramEnded{};
  return r;
}

sim::Registers video(sim::Registers r) {
  sim::interrupt(machine(), 0x10, r);
  return r;
}

sim::Registers with_ax(std::uint16_t ax) {
  sim::Registers r;
  r.ax = ax;
  return r;
}

bool is_own_handler(const sim::Machine& m, std::uint8_t number, Handler handler) {
  const FarPointer own = own_handler(handler);
  const std::uint32_t vector = number * 4u;
  return sim::word_at(m, vector) == own.offset && sim::word_at(m, vector + 2) == own.segment;
}

// What the program's handler (handlers.asm) does when DOS calls it: record
// the fault and answer Fail, or Ignore where DOS does not carry Fail out.
// DOS's own handler is taken to answer Fail.
std::uint8_t critical_error_handler(sim::Machine& m, std::uint8_t ah, std::uint16_t di) {
  constexpr std::uint8_t kIgnore = 0, kFail = 3;
  if (!is_own_handler(m, kCriticalErrorVector, Handler::critical_error)) return kFail;
  recorded = {true, (ah & 0x80) == 0, sim::low(di)};
  return sim::carries_out_fail(m.dos) ? kFail : kIgnore;
}

// What the program's Ctrl-Break handler (handlers.asm) does when DOS calls
// it: return at once, so DOS goes on.
void ctrl_break_handler(sim::Machine& m) {
  if (!is_own_handler(m, kCtrlBreakVector, Handler::ctrl_break))
    throw sim::Failure("vector 23h points into the program, but not at its Ctrl-Break handler");
}

// The linear address of the page draw_text writes: the first page of the
// colour text display until the console selects one.
constexpr std::uint8_t kColourTextMode = 3;
std::uint32_t selected_display = sim::display_memory(kColourTextMode);

}  // namespace

const std::bitset<256>& psp_offsets_read() {
  return psp_reads;
}

void bind_machine(sim::Machine* m) {
  bound = m;
  dos_version = 0;
  recorded = {false, false, 0};
  psp_reads.reset();
  if (m != nullptr) {
    m->call_critical_error = critical_error_handler;
    m->call_ctrl_break = ctrl_break_handler;
  }
}

// ---- DOS ----

std::uint16_t dos_version = 0;

std::uint16_t ask_dos_version() {
  const sim::Registers r = dos(with_ax(0x3000));
  dos_version = version_number(sim::low(r.ax), sim::high(r.ax));
  return dos_version;
}

std::uint16_t device_information(std::uint16_t handle) {
  sim::Registers r = with_ax(0x4400);
  r.bx = handle;
  r = dos(r);
  return r.carry ? 0 : r.dx;
}

bool break_check() {
  return sim::low(dos(with_ax(0x3300)).dx) != 0;
}

void set_break_check(bool on) {
  sim::Registers r = with_ax(0x3301);
  r.dx = on ? 1 : 0;
  dos(r);
}

void direct_console_output(std::uint8_t byte) {
  sim::Registers r = with_ax(0x0600);
  r.dx = byte;
  dos(r);
}

std::uint8_t flush_and_read_key() {
  return sim::low(dos(with_ax(0x0C07)).ax);
}

std::uint16_t write_handle(std::uint16_t handle, const std::uint8_t* bytes, std::uint16_t count) {
  std::uint16_t written = 0;
  while (written < count) {
    const auto chunk = static_cast<std::uint16_t>(std::min<int>(count - written, kScratchSize));
    for (std::uint16_t i = 0; i < chunk; ++i)
      sim::byte_at(machine(), sim::kProgramSegment,
                   static_cast<std::uint16_t>(kScratchOffset + i)) = bytes[written + i];
    sim::Registers r = with_ax(0x4000);
    r.bx = handle;
    r.cx = chunk;
    r.ds = sim::kProgramSegment;
    r.dx = kScratchOffset;
    r = dos(r);
    if (r.carry) return written;
    written = static_cast<std::uint16_t>(written + r.ax);
    if (r.ax < chunk) return written;
  }
  return written;
}

void commit_file(std::uint16_t handle) {
  sim::Registers r = with_ax(0x6800);
  r.bx = handle;
  dos(r);
}

std::uint16_t duplicate_handle(std::uint16_t handle) {
  sim::Registers r = with_ax(0x4500);
  r.bx = handle;
  r = dos(r);
  return r.carry ? kNoHandle : r.ax;
}

void close_handle(std::uint16_t handle) {
  sim::Registers r = with_ax(0x3E00);
  r.bx = handle;
  dos(r);
}

std::uint32_t get_date_registers() {
  const sim::Registers r = dos(with_ax(0x2A00));
  return pair_of(r.cx, r.dx);
}

std::uint8_t set_date_registers(std::uint16_t year, std::uint8_t month, std::uint8_t day) {
  sim::Registers r = with_ax(0x2B00);
  r.cx = year;
  r.dx = word_of(month, day);
  return sim::low(dos(r).ax);
}

std::uint32_t get_time_registers() {
  const sim::Registers r = dos(with_ax(0x2C00));
  return pair_of(r.cx, r.dx);
}

std::uint8_t set_time_registers(std::uint16_t hours_minutes, std::uint16_t seconds_hundredths) {
  sim::Registers r = with_ax(0x2D00);
  r.cx = hours_minutes;
  r.dx = seconds_hundredths;
  return sim::low(dos(r).ax);
}

std::uint32_t get_vector_registers(std::uint8_t number) {
  const sim::Registers r = dos(with_ax(word_of(0x35, number)));
  return pair_of(r.es, r.bx);
}

void set_vector_registers(std::uint8_t number, std::uint16_t offset, std::uint16_t segment) {
  sim::Registers r = with_ax(word_of(0x25, number));
  r.ds = segment;
  r.dx = offset;
  dos(r);
}

void terminate(std::uint8_t exit_code) {
  dos(with_ax(word_of(0x4C, exit_code)));
  throw ProgramEnded{};
}

void terminate_without_code() {
  sim::Registers r;
  sim::interrupt(machine(), 0x20, r);
  throw ProgramEnded{};
}

// ---- The program's own handlers ----

FarPointer own_handler(Handler handler) {
  return {static_cast<std::uint16_t>(kHandlerOffset + 4 * static_cast<int>(handler)),
          sim::kProgramSegment};
}

CriticalError take_critical_error() {
  const CriticalError taken = recorded;
  recorded = {false, false, 0};
  return taken;
}

// ---- Video BIOS and display memory ----

std::uint32_t video_state_registers() {
  const sim::Registers r = video(with_ax(0x0F00));
  return pair_of(sim::high(r.bx), r.ax);
}

std::uint8_t video_rows() {
  // DL comes back as rows - 1 from an EGA or VGA; older BIOSes leave it 0.
  sim::Registers r = with_ax(0x1130);
  r = video(r);
  return sim::low(r.dx) == 0 ? 25 : static_cast<std::uint8_t>(sim::low(r.dx) + 1);
}

bool vga_present() {
  return sim::low(video(with_ax(0x1A00)).ax) == 0x1A;
}

bool ega_present() {
  sim::Registers r = with_ax(0x1200);
  r.bx = 0x0010;
  return sim::low(video(r).bx) != 0x10;
}

void set_video_mode(std::uint8_t mode) {
  video(with_ax(mode));
}

std::uint32_t cursor_state_registers(std::uint8_t page) {
  sim::Registers r = with_ax(0x0300);
  r.bx = word_of(page, 0);
  r = video(r);
  return pair_of(r.cx, r.dx);
}

void set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  sim::Registers r = with_ax(0x0200);
  r.bx = word_of(page, 0);
  r.dx = word_of(row, column);
  video(r);
}

void set_cursor_shape(std::uint16_t shape) {
  sim::Registers r = with_ax(0x0100);
  r.cx = shape;
  video(r);
}

void scroll_up(std::uint8_t lines, std::uint8_t bottom, std::uint8_t right_column,
               std::uint8_t attribute) {
  sim::Registers r = with_ax(word_of(0x06, lines));
  r.bx = word_of(attribute, 0);
  r.cx = 0;
  r.dx = word_of(bottom, right_column);
  video(r);
}

void bell() {
  sim::Registers r = with_ax(0x0E07);
  r.bx = 0x0007;
  video(r);
}

void select_display(std::uint8_t mode) {
  selected_display = sim::display_memory(mode) + sim::active_page_start(machine());
}

void draw_text(std::uint16_t cell, const std::uint8_t* bytes, std::uint16_t count,
               std::uint8_t attribute) {
  sim::Machine& m = machine();
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint32_t address = selected_display + (std::uint32_t{cell} + i) * 2;
    m.memory[address % sim::kMemorySize] = bytes[i];
    m.memory[(address + 1) % sim::kMemorySize] = attribute;
  }
}

// ---- I/O ports ----

std::uint8_t read_indexed_port(std::uint16_t index_port, std::uint16_t data_port,
                               std::uint8_t index) {
  sim::port_out(machine(), index_port, index);
  return sim::port_in(machine(), data_port);
}

void write_indexed_port(std::uint16_t index_port, std::uint16_t data_port, std::uint8_t index,
                        std::uint8_t value) {
  sim::port_out(machine(), index_port, index);
  sim::port_out(machine(), data_port, value);
}

// ---- The program's memory ----

std::uint8_t psp_byte(std::uint8_t offset) {
  psp_reads.set(offset);
  return sim::byte_at(machine(), sim::kProgramSegment, offset);
}

Region free_memory() {
  // The program's image and stack take this much of its segment.
  constexpr std::uint32_t kImageAndStack = 0x3000;
  constexpr std::uint32_t kBufferSize = kScratchOffset - kImageAndStack;
  static std::uint8_t buffer[kBufferSize];
  const std::uint16_t top = machine().dos.top_of_memory;
  const std::uint32_t paragraphs = top > sim::kProgramSegment ? top - sim::kProgramSegment : 0;
  const std::uint32_t segment_bytes = std::min<std::uint32_t>(0x10000, paragraphs * 16);
  const std::uint32_t room = segment_bytes > kImageAndStack ? segment_bytes - kImageAndStack : 0;
  return {buffer, static_cast<std::uint16_t>(std::min(room, kBufferSize))};
}

std::uint16_t code_segment() {
  return sim::kProgramSegment;
}

std::uint16_t code_offset(const void* return_address) {
  const auto anchor = reinterpret_cast<std::uintptr_t>(&code_segment);
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(return_address) - anchor);
}

std::uint32_t tick_count() {
  sim::Registers r = with_ax(0x0000);
  sim::interrupt(machine(), 0x1A, r);
  return pair_of(r.cx, r.dx);
}

}  // namespace platform
