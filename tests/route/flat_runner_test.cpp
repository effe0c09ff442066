// The flat-binary runner on routines of a few hand-assembled instructions:
// registers and memory in and out, the count, interrupts and faults (one
// after another), the observer, and the instruction limit.
#include "flat_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using route::CallResult;
using route::FlatRunner;
using route::Registers;

constexpr std::uint16_t kStart = FlatRunner::kLoadOffset;

Registers some_registers() {
  Registers registers;
  registers.ax = 0x1234;
  registers.bx = 0x0FF1;
  registers.cx = 0xBEEF;
  registers.dx = 0x8001;
  registers.si = 0x5555;
  registers.di = 0xAAAA;
  registers.bp = 0x7F00;
  registers.sp = 0xFF00;
  return registers;
}

TEST(FlatRunner, PassesRegistersInAndOutAndCounts) {
  FlatRunner runner({0x01, 0xD8,  // add ax, bx
                     0x87, 0xCA,  // xchg dx, cx
                     0xFD,        // std
                     0xC3});      // ret
  const Registers in = some_registers();
  const CallResult result = runner.call(kStart, in);
  EXPECT_FALSE(result.interrupt);
  EXPECT_EQ(result.instructions, 4u);
  const Registers& out = result.registers;
  EXPECT_EQ(out.ax, static_cast<std::uint16_t>(in.ax + in.bx));
  EXPECT_EQ(out.bx, in.bx);
  EXPECT_EQ(out.cx, in.dx);
  EXPECT_EQ(out.dx, in.cx);
  EXPECT_EQ(out.si, in.si);
  EXPECT_EQ(out.di, in.di);
  EXPECT_EQ(out.bp, in.bp);
  EXPECT_EQ(out.sp, in.sp);
  EXPECT_TRUE(out.flags & route::kDirectionFlag);
  EXPECT_EQ(result.segments.ds, runner.segment());
  EXPECT_EQ(result.segments.es, runner.segment());
  EXPECT_EQ(result.segments.ss, runner.segment());
}

TEST(FlatRunner, StartsEachCallFromTheRegistersGiven) {
  FlatRunner runner({0x9C,    // pushf
                     0x58,    // pop ax
                     0xC3});  // ret
  Registers in = some_registers();
  for (std::uint16_t flags : {0x0002, 0x0403, 0x08C3}) {
    in.flags = flags;
    EXPECT_EQ(runner.call(kStart, in).registers.ax & 0x0FFF, flags);
  }
}

TEST(FlatRunner, ReadsAndWritesMemoryWords) {
  FlatRunner runner({0xA1, 0x00, 0x02,  // mov ax, [0200h]
                     0xF7, 0xD0,        // not ax
                     0xA3, 0x02, 0x02,  // mov [0202h], ax
                     0xC3});            // ret
  for (std::uint16_t value : {0x0000, 0x1234, 0xFFFF}) {
    runner.set_word(0x0200, value);
    runner.call(kStart, some_registers());
    EXPECT_EQ(runner.word(0x0202), static_cast<std::uint16_t>(~value));
    EXPECT_EQ(runner.memory()[0x0202], static_cast<std::uint8_t>(~value));
  }
}

TEST(FlatRunner, StopsAtAnInterruptInstructionWithIpPastIt) {
  FlatRunner runner({0x90,        // nop
                     0xCD, 0x21,  // int 21h
                     0xC3});      // ret
  const CallResult result = runner.call(kStart, some_registers());
  ASSERT_TRUE(result.interrupt);
  EXPECT_EQ(result.interrupt->number, 0x21);
  EXPECT_EQ(result.interrupt->ip, kStart + 3);
  EXPECT_EQ(result.instructions, 2u);
}

TEST(FlatRunner, ReportsEveryDivideFaultAtTheDivide) {
  FlatRunner runner({0x90,        // nop
                     0xF7, 0xF3,  // div bx
                     0xC3});      // ret
  Registers in = some_registers();
  in.bx = 0;
  for (int call = 0; call < 3; ++call) {
    const CallResult result = runner.call(kStart, in);
    ASSERT_TRUE(result.interrupt) << "call " << call;
    EXPECT_EQ(result.interrupt->number, 0) << "call " << call;
    EXPECT_EQ(result.interrupt->ip, kStart + 1) << "call " << call;
  }
  in.bx = 3;
  in.dx = 0;  // DX:AX / 3 fits a word
  EXPECT_FALSE(runner.call(kStart, in).interrupt);
}

TEST(FlatRunner, ShowsTheObserverEachInstruction) {
  FlatRunner runner({0x90,        // nop
                     0xEB, 0x01,  // jmp short past the next byte
                     0xF4,        // hlt, jumped over
                     0xC3});      // ret
  std::vector<std::uint16_t> seen;
  runner.set_instruction_observer([&seen](std::uint16_t at) { seen.push_back(at); });
  runner.call(kStart, some_registers());
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{kStart, kStart + 1, kStart + 4}));
}

TEST(FlatRunner, FailsARoutineStillRunningAtTheLimit) {
  FlatRunner runner({0xEB, 0xFE});  // jmp short to itself
  EXPECT_THROW(runner.call(kStart, some_registers(), 1000), std::runtime_error);
}

TEST(FlatRunner, FailsAnInvalidInstruction) {
  FlatRunner runner({0x0F, 0x0B});  // ud2
  EXPECT_THROW(runner.call(kStart, some_registers()), std::runtime_error);
}

}  // namespace
