// Indexed port pairs, such as a clock chip's index and data ports: the index
// write and the data access run with interrupts disabled, so no interrupt
// handler can select another register between them.
#include "platform/platform.h"

namespace platform {

std::uint8_t read_indexed_port(std::uint16_t index_port, std::uint16_t data_port,
                               std::uint8_t index) {
  std::uint16_t port = index_port;
  std::uint16_t value = index;
  asm volatile(
      "pushf\n\t"
      "cli\n\t"
      "outb %%al, %%dx\n\t"
      "mov %[data], %%dx\n\t"
      "inb %%dx, %%al\n\t"
      "popf"
      : "+a"(value), "+d"(port)
      : [data] "r"(data_port));
  return static_cast<std::uint8_t>(value);
}

void write_indexed_port(std::uint16_t index_port, std::uint16_t data_port, std::uint8_t index,
                        std::uint8_t value) {
  std::uint16_t port = index_port;
  std::uint16_t byte = index;
  asm volatile(
      "pushf\n\t"
      "cli\n\t"
      "outb %%al, %%dx\n\t"
      "mov %[data], %%dx\n\t"
      "mov %[value], %%al\n\t"
      "outb %%al, %%dx\n\t"
      "popf"
      : "+a"(byte), "+d"(port)
      : [data] "r"(data_port), [value] "r"(value));
}

}  // namespace platform
