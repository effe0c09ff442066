/*
 * Turns an MSP430 module into a flat 8086 image and runs it on the emulator. translate_for_8086
 * goes through the translator, NASM and a size check, and stops at the first that fails with the
 * matching Result. A Translation marked kTranslated carries the binary and the symbols by which
 * run_translated finds the entry. A refused or oversized program comes back as a result, whereas a
 * translator that ends in an unexpected way throws.
 */
#include "translated_program.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "flat_runner.h"
#include "program_entry.h"
#include "route_programs_config.h"
#include "tool_run.h"

namespace programs {

namespace {

// "module.s:123: why" from the translator: "line 123: why".
std::string refusal_of(const std::string& messages) {
  const std::string first = messages.substr(0, messages.find('\n'));
  for (std::size_t colon = first.find(':'); colon != std::string::npos;
       colon = first.find(':', colon + 1)) {
    const std::size_t digits_end = first.find_first_not_of("0123456789", colon + 1);
    if (digits_end != colon + 1 && digits_end != std::string::npos &&
        first.compare(digits_end, 2, ": ") == 0)
      return "line " + first.substr(colon + 1, digits_end - colon - 1) + ": " +
             first.substr(digits_end + 2);
  }
  return messages;
}

}  // namespace

Translation translate_for_8086(const std::filesystem::path& module,
                               const std::filesystem::path& directory) {
  const auto file = [&](const char* name) { return (directory / name).string(); };
  Translation translation;
  const ToolRun translated =
      run_tool({config::kTranslator, module.string(), file("program.asm"), "--drop-unreached"});
  if (!translated.exited_cleanly) {
    // Only status 1 counts as a refusal; any other failure, the -1 of a killed tool included,
    // throws.
    if (translated.status != 1)
      throw std::runtime_error("msp430-to-8086 ended with status " +
                               std::to_string(translated.status) + ": " + translated.messages);
    translation.result = Translation::Result::kRefused;
    translation.failure = refusal_of(translated.messages);
    return translation;
  }
  const auto assemble = [&](bool warnings_fail) {
    std::vector<std::string> command = {config::kNasm, "-f", "bin"};
    if (warnings_fail) command.push_back("-w+error");
    // No shell strips the quotes, so they reach NASM as part of PROGRAM_CODE's value.
    command.insert(command.end(), {std::string("-I") + config::kDosLayerDir + "/",
                                   std::string("-I") + config::kRegistersDir + "/",
                                   "-DPROGRAM_CODE=\"" + file("program.asm") + "\"",
                                   "-DPROGRAM_MAP=" + file("program.map"), "-o",
                                   file("program.bin"), config::kTranslatedHarness});
    return run_tool(command);
  };
  const ToolRun assembled = assemble(true);
  // Code past the segment's end makes NASM's words overflow: the program
  // is too large where it assembles with its warnings let through and then
  // reaches past the limit below; otherwise NASM refused the translation.
  if (!assembled.exited_cleanly && !assemble(false).exited_cleanly) {
    translation.failure = assembled.messages;
    return translation;
  }
  translation.binary = file("program.bin");
  translation.symbols = route::read_nasm_map(file("program.map"));
  // The map's addresses are 16 bits: a .bss that wrapped past the segment's
  // end shows as an end below the image's.
  const std::uintmax_t image_end =
      route::FlatRunner::kLoadOffset + std::filesystem::file_size(translation.binary);
  const std::uint16_t end = route::address_of(translation.symbols, "program_end");
  // A .bss that would end at 0x10020 reads as 0x0020, which the middle test catches when the image
  // ends above that. An end of exactly 0xE000 still fits.
  const bool too_large =
      image_end > kTranslatedDataLimit || end < image_end || end > kTranslatedDataLimit;
  // The image fits, so the warnings had another cause: result stays kNotAssembled, with the strict
  // attempt's messages.
  if (!assembled.exited_cleanly && !too_large) {
    translation.failure = assembled.messages;
    return translation;
  }
  if (too_large) {
    translation.result = Translation::Result::kTooLarge;
    translation.failure = "the image ends at " + std::to_string(image_end) + " and the .bss at " +
                          std::to_string(end);
    return translation;
  }
  translation.result = Translation::Result::kTranslated;
  return translation;
}

TranslatedRun run_translated(const Translation& translation, std::uint64_t instruction_limit) {
  // Reading the binary stays outside the try, so a failure there reaches the caller and does not
  // pass for a program that did not return.
  route::FlatRunner runner(route::read_binary(translation.binary.string()));
  TranslatedRun run;
  try {
    const route::CallResult call =
        runner.call(route::address_of(translation.symbols, kProgramEntry), route::Registers{},
                    instruction_limit);
    run.instructions = call.instructions;
    if (call.interrupt) {
      run.end = TranslatedRun::End::kInterrupted;
      run.failure = "interrupt " + std::to_string(call.interrupt->number) + " at " +
                    std::to_string(call.interrupt->ip);
      return run;
    }
    run.end = TranslatedRun::End::kReturned;
    // DX is widened before the shift: DX 0x0001 and AX 0x0002 give 0x00010002.
    run.result = std::uint32_t{call.registers.dx} << 16 | call.registers.ax;
  } catch (const std::runtime_error& stopped) {
    // Past the limit, on an invalid instruction, at memory outside the
    // segment: the runner names which and where.
    run.end = TranslatedRun::End::kDidNotReturn;
    run.failure = stopped.what();
  }
  return run;
}

}  // namespace programs
