// Each instruction's 8088 cycles (pcsim/cycles_8088.h), added once the CPU
// has gone on, since a jump's cost depends on whether it was taken (it was
// when the CPU goes on elsewhere than past it; a jump to the very next
// instruction counts as not taken) and a repeated string instruction's on
// its rounds (what CX lost). The CPU's own entry into a handler on a fault
// is no instruction, and costs nothing here.
#include <algorithm>
#include <optional>

#include "pcsim/cycles_8088.h"
#include "pcsim/emulated_engine.h"

namespace pcsim::emulated {

void begin_timing(Run& run, std::uint64_t address, const std::uint8_t* bytes, std::size_t size) {
  PendingTiming& pending = run.pending_timing;
  pending.waiting = true;
  pending.address = address;
  pending.size = std::min(size, pending.bytes.size());
  std::copy(bytes, bytes + pending.size, pending.bytes.begin());
  pending.cx = read_register(run.cpu, UC_X86_REG_CX);
}

void settle_timing(Run& run, std::uint64_t next_address) {
  PendingTiming& pending = run.pending_timing;
  if (!pending.waiting) return;
  pending.waiting = false;
  RunFacts facts;
  facts.branch_taken = next_address != pending.address + pending.size;
  facts.rounds = static_cast<std::uint16_t>(pending.cx - read_register(run.cpu, UC_X86_REG_CX));
  facts.shift_count = sim::low(pending.cx);
  const std::optional<std::uint32_t> cycles =
      cycles_8088(pending.bytes.data(), pending.size, facts);
  EmulationStats& stats = run.stats;
  if (!cycles) {
    ++stats.untimed_instructions;
    return;
  }
  stats.cycles += *cycles;
  const std::uint64_t offset = program_offset(pending.address);
  if (offset < stats.cycles_by_offset.size()) stats.cycles_by_offset[offset] += *cycles;
}

void settle_timing(Run& run) {
  settle_timing(
      run, FarPointer{read_register(run.cpu, UC_X86_REG_CS), read_register(run.cpu, UC_X86_REG_IP)}
               .linear());
}

}  // namespace pcsim::emulated
