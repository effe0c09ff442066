// Naming and logging the requests that the machine serves.
#include "sim/services.h"

namespace sim {

std::string hex_byte(std::uint8_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

void log_request(Machine& machine, const std::string& name) {
  machine.dos.requests.push_back(name);
}

void fail(const std::string& what) {
  throw Failure(what);
}

}  // namespace sim
