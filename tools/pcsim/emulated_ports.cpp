// IN and OUT on the emulated CPU reach the machine's port space, one byte
// per port as on the PC's 8-bit bus; the machine logs every access.
#include "pcsim/emulated_engine.h"

namespace pcsim::emulated {

namespace {

std::uint32_t on_port_in(uc_engine*, std::uint32_t port, int size, void* data) {
  Run& run = *static_cast<Run*>(data);
  std::uint32_t value = 0;
  guarded(run, [&] {
    for (int i = 0; i < size; ++i) {
      const auto byte_port = static_cast<std::uint16_t>(port + i);
      value |= std::uint32_t{sim::port_in(run.machine, byte_port)} << (8 * i);
    }
  });
  return value;
}

void on_port_out(uc_engine*, std::uint32_t port, int size, std::uint32_t value, void* data) {
  Run& run = *static_cast<Run*>(data);
  guarded(run, [&] {
    for (int i = 0; i < size; ++i) {
      const auto byte_port = static_cast<std::uint16_t>(port + i);
      sim::port_out(run.machine, byte_port, static_cast<std::uint8_t>(value >> (8 * i)));
    }
  });
}

}  // namespace

void hook_ports(Run& run) {
  uc_hook in_hook;
  check(uc_hook_add(run.cpu, &in_hook, UC_HOOK_INSN, reinterpret_cast<void*>(on_port_in), &run, 1,
                    0, UC_X86_INS_IN),
        "adding the IN hook");
  uc_hook out_hook;
  check(uc_hook_add(run.cpu, &out_hook, UC_HOOK_INSN, reinterpret_cast<void*>(on_port_out), &run, 1,
                    0, UC_X86_INS_OUT),
        "adding the OUT hook");
}

}  // namespace pcsim::emulated
