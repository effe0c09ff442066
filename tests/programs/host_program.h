// A C++ program of our own built for this host, with the host's entry
// (generator/check/program_main.cpp), and run: its checksum is what the
// route's MSP430 code must compute, so a difference there is the
// compiler's step (clang, opt, llc and the repairs before it). The
// programs are free of undefined behaviour with a 16- and a 32-bit int.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace programs {

struct HostRun {
  bool returned = false;
  std::uint32_t checksum = 0;
  std::string failure;  // the build's messages, or what the run printed
};

HostRun run_on_host(const std::filesystem::path& source, const std::filesystem::path& directory);

}  // namespace programs
