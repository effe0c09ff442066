// The host's entry for a generated program: its checksum on standard output.
#include <cstdint>
#include <cstdio>

extern "C" uint32_t program_checksum(void);

int main() {
  std::printf("%08lx\n", static_cast<unsigned long>(program_checksum()));
  return 0;
}
