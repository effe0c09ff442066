#include "platform/sim/sim_binding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sim/machine.h"
#include "sim/screen.h"
#include "src/mc146818/registers.h"

namespace {

struct Bound {
  sim::Machine machine;
  Bound() {
    sim::power_on(machine);
    platform::bind_machine(&machine);
  }
  ~Bound() { platform::bind_machine(nullptr); }
};

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  return {text.begin(), text.end()};
}

std::uint16_t write(const std::string& text) {
  const std::vector<std::uint8_t> bytes = bytes_of(text);
  return platform::write_handle(platform::kStandardOutput, bytes.data(),
                                static_cast<std::uint16_t>(bytes.size()));
}

TEST(SimBinding, WritesLongTextInChunksThroughFunction40h) {
  Bound bound;
  bound.machine.dos.output = sim::Device::file;
  std::string text;
  for (int i = 0; i < 5000; ++i) text.push_back(static_cast<char>('A' + i % 26));
  EXPECT_EQ(write(text), 5000);
  EXPECT_EQ(bound.machine.dos.output_bytes, bytes_of(text));
  EXPECT_EQ(bound.machine.dos.requests, (std::vector<std::string>{"21/40", "21/40"}));

  bound.machine.dos.output_capacity = 3;
  EXPECT_EQ(write("full disk"), 3);
  EXPECT_EQ(bound.machine.dos.output_bytes.size(), 5003u);
}

TEST(SimBinding, OwnCriticalErrorHandlerRecordsAndAnswersByDosVersion) {
  const struct {
    std::uint8_t minor;
    bool own_handler;
    bool on_disk;
    std::uint16_t written;  // 0: Fail, 4: Ignore
    bool recorded;
  } cases[] = {{30, true, true, 0, true},
               {30, true, false, 0, true},
               {0, true, true, 4, true},
               {30, false, true, 0, false}};
  for (const auto& c : cases) {
    Bound bound;
    bound.machine.dos.minor = c.minor;
    bound.machine.dos.output = sim::Device::printer;
    bound.machine.dos.output_fault = {0, 1, c.on_disk, 0x0C};
    if (c.own_handler)
      platform::set_vector(platform::kCriticalErrorVector,
                           platform::own_handler(platform::Handler::critical_error));
    EXPECT_EQ(write("page"), c.written);
    const platform::CriticalError error = platform::take_critical_error();
    EXPECT_EQ(error.pending, c.recorded);
    if (c.recorded) {
      EXPECT_EQ(error.on_disk, c.on_disk);
      EXPECT_EQ(error.code, 0x0C);
    }
    EXPECT_FALSE(platform::take_critical_error().pending);
    EXPECT_EQ(write("next"), 4);
    EXPECT_EQ(bound.machine.dos.output_bytes, bytes_of("next"));
  }
}

TEST(SimBinding, OwnHandlersAreDistinctEntriesInTheProgramSegment) {
  const platform::FarPointer divide = platform::own_handler(platform::Handler::divide_fault);
  const platform::FarPointer overflow = platform::own_handler(platform::Handler::overflow);
  const platform::FarPointer critical = platform::own_handler(platform::Handler::critical_error);
  for (const auto& entry : {divide, overflow, critical})
    EXPECT_EQ(entry.segment, sim::kProgramSegment);
  EXPECT_NE(divide.offset, overflow.offset);
  EXPECT_NE(overflow.offset, critical.offset);
  EXPECT_NE(divide.offset, critical.offset);
}

TEST(SimBinding, TerminationEndsTheRunOnTheMachine) {
  {
    Bound bound;
    EXPECT_THROW(platform::terminate(3), platform::ProgramEnded);
    EXPECT_TRUE(bound.machine.dos.ended);
    EXPECT_EQ(bound.machine.dos.exit_code, 3);
    EXPECT_EQ(bound.machine.dos.requests, (std::vector<std::string>{"21/4C"}));
  }
  Bound bound;
  EXPECT_THROW(platform::terminate_without_code(), platform::ProgramEnded);
  EXPECT_EQ(bound.machine.dos.exit_code, -1);
  EXPECT_EQ(bound.machine.dos.requests, (std::vector<std::string>{"20"}));
}

TEST(SimBinding, DosRequestsReachTheMachine) {
  Bound bound;
  bound.machine.dos.break_check = true;
  EXPECT_TRUE(platform::break_check());
  platform::set_break_check(false);
  EXPECT_FALSE(bound.machine.dos.break_check);
  EXPECT_EQ(platform::device_information(platform::kStandardOutput), 0x80D3);
  EXPECT_EQ(platform::device_information(9), 0);
  EXPECT_EQ(platform::dos_version, 0) << "nothing found before start-up asks";
  bound.machine.dos.major = 6;
  bound.machine.dos.minor = 22;
  EXPECT_EQ(platform::ask_dos_version(), platform::version_number(6, 22));
  EXPECT_EQ(platform::dos_version, 0x0616);

  EXPECT_TRUE(platform::set_date({2024, 2, 29}));
  EXPECT_FALSE(platform::set_date({2023, 2, 29}));
  const platform::DosDate date = platform::get_date();
  EXPECT_EQ(date.year, 2024);
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 29);
  EXPECT_TRUE(platform::set_time({23, 59, 58, 7}));
  EXPECT_FALSE(platform::set_time({24, 0, 0, 0}));
  const platform::DosTime time = platform::get_time();
  EXPECT_EQ(time.hours, 23);
  EXPECT_EQ(time.minutes, 59);
  EXPECT_EQ(time.seconds, 58);
  EXPECT_EQ(time.hundredths, 7);

  platform::set_vector(0x04, {0x1234, 0x5678});
  const platform::FarPointer entry = platform::get_vector(0x04);
  EXPECT_EQ(entry.offset, 0x1234);
  EXPECT_EQ(entry.segment, 0x5678);

  bound.machine.dos.keys_after_flush = {'k'};
  EXPECT_EQ(platform::flush_and_read_key(), 'k');
  platform::direct_console_output('#');
  EXPECT_EQ(sim::screen_row(bound.machine, 0)[0], '#');
  bound.machine.timer.ticks = 0x12345;
  EXPECT_EQ(platform::tick_count(), 0x12345u);
  EXPECT_EQ(platform::tick_count(), 0x12346u);
  EXPECT_EQ(bound.machine.dos.requests.back(), "1A/00");
}

TEST(SimBinding, VideoQueriesFollowTheAdapter) {
  const struct {
    sim::Adapter adapter;
    std::uint8_t mode, rows;
    bool ega, vga;
  } cases[] = {{sim::Adapter::mda, 7, 25, false, false},
               {sim::Adapter::cga, 3, 25, false, false},
               {sim::Adapter::ega, 3, 43, true, false},
               {sim::Adapter::vga, 3, 50, true, true}};
  for (const auto& c : cases) {
    Bound bound;
    bound.machine.video.adapter = c.adapter;
    sim::set_text_mode(bound.machine, c.mode, c.rows);
    EXPECT_EQ(platform::video_rows(), c.rows);
    EXPECT_EQ(platform::ega_present(), c.ega);
    EXPECT_EQ(platform::vga_present(), c.vga);
    const platform::VideoState state = platform::video_state();
    EXPECT_EQ(state.mode, c.mode);
    EXPECT_EQ(state.columns, 80);
    EXPECT_EQ(state.page, 0);
  }
}

TEST(SimBinding, CursorScrollAndBellGoThroughTheVideoBios) {
  Bound bound;
  platform::set_cursor_position(0, 12, 34);
  platform::set_cursor_shape(platform::kCursorHidden);
  const platform::CursorState cursor = platform::cursor_state(0);
  EXPECT_EQ(cursor.row, 12);
  EXPECT_EQ(cursor.column, 34);
  EXPECT_EQ(cursor.shape, platform::kCursorHidden);
  EXPECT_FALSE(sim::cursor_visible(bound.machine));

  sim::write_screen_row(bound.machine, 2, "two");
  sim::write_screen_row(bound.machine, 24, "last");
  platform::scroll_up(1, 23, 79, 0x07);
  EXPECT_EQ(sim::screen_row(bound.machine, 1).substr(0, 3), "two");
  EXPECT_EQ(sim::screen_row(bound.machine, 24).substr(0, 4), "last");
  platform::bell();
  EXPECT_EQ(bound.machine.video.bells, 1);
  EXPECT_EQ(bound.machine.dos.requests,
            (std::vector<std::string>{"10/02", "10/01", "10/03", "10/06", "10/0E"}));
}

TEST(SimBinding, DrawTextWritesTheSelectedDisplayMemory) {
  Bound bound;
  const std::vector<std::uint8_t> text = bytes_of("Hi");
  sim::set_word_at(bound.machine, sim::kBiosData + sim::kBdaPageStart, 0x1000);
  platform::select_display(3);
  platform::draw_text(81, text.data(), 2, 0x07);
  EXPECT_EQ(bound.machine.memory[0xB9000 + 162], 'H');
  EXPECT_EQ(bound.machine.memory[0xB9000 + 164], 'i');
  EXPECT_EQ(bound.machine.memory[0xB9000 + 165], 0x07);

  sim::set_word_at(bound.machine, sim::kBiosData + sim::kBdaPageStart, 0);
  platform::select_display(7);
  platform::draw_text(0, text.data(), 1, 0x70);
  EXPECT_EQ(bound.machine.memory[0xB0000], 'H');
  EXPECT_EQ(bound.machine.memory[0xB0001], 0x70);
  EXPECT_TRUE(bound.machine.dos.requests.empty());
}

TEST(SimBinding, IndexedPortsSelectThenTransfer) {
  Bound bound;
  sim::set_chip_time(bound.machine, 4, 14, 9, 5, 3);
  using namespace mc146818;
  EXPECT_EQ(platform::read_indexed_port(kIndexPort, kDataPort, kDayOfMonth), 0x14);
  platform::write_indexed_port(kIndexPort, kDataPort, kYear, 0x90);
  const std::vector<sim::PortAccess> expected = {{true, kIndexPort, kDayOfMonth},
                                                 {false, kDataPort, 0x14},
                                                 {true, kIndexPort, kYear},
                                                 {true, kDataPort, 0x90}};
  EXPECT_EQ(bound.machine.port_log, expected);
}

TEST(SimBinding, ProgramMemoryComesFromThePspAndTheTopOfMemory) {
  const struct {
    std::uint16_t top;
    std::uint16_t size;
  } cases[] = {{0xA000, 0xC000}, {0x1F00, 0xC000}, {0x1400, 0x1000}, {0x1300, 0}, {0x0800, 0}};
  for (const auto& c : cases) {
    Bound bound;
    bound.machine.dos.top_of_memory = c.top;
    sim::build_psp(bound.machine, sim::typed_tail(" S"));
    EXPECT_EQ(platform::psp_byte(0x80), 2);
    EXPECT_EQ(platform::psp_byte(0x82), 'S');
    EXPECT_EQ(platform::psp_byte(0x02), sim::low(c.top));
    const platform::Region region = platform::free_memory();
    EXPECT_EQ(region.size, c.size) << std::hex << c.top;
    EXPECT_NE(region.start, nullptr);
  }
  EXPECT_EQ(platform::code_segment(), sim::kProgramSegment);
}

}  // namespace
