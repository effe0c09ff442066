#include "prelude.h"

namespace program_generator {
namespace {

struct Helper {
  const char* name;
  const char* text;
};

// Signed results are computed on unsigned bits, and as_i* takes the value
// back from them without converting an out-of-range value (which is
// implementation-defined). div_* and rem_* give the dividend where the
// quotient is undefined or does not fit. shr_* shifts a negative value's
// complement, which is not negative, as an arithmetic shift would shift the
// value.
constexpr Helper kHelpers[] = {
    {"as_i8",
     "static int8_t as_i8(uint8_t v) { return v < 0x80u ? int8_t(v) : int8_t(-int8_t(0xFFu - v) - "
     "1); }"},
    {"as_i16",
     "static int16_t as_i16(uint16_t v) {\n"
     "  return v < 0x8000u ? int16_t(v) : int16_t(-int16_t(0xFFFFu - v) - 1);\n"
     "}"},
    {"as_i32",
     "static int32_t as_i32(uint32_t v) {\n"
     "  return v < 0x80000000u ? int32_t(v) : int32_t(-int32_t(0xFFFFFFFFu - v) - 1);\n"
     "}"},
    {"div_i8",
     "static int8_t div_i8(int8_t a, int8_t b) {\n"
     "  return b == 0 || (a == INT8_MIN && b == -1) ? a : int8_t(a / b);\n"
     "}"},
    {"div_i16",
     "static int16_t div_i16(int16_t a, int16_t b) {\n"
     "  return b == 0 || (a == INT16_MIN && b == -1) ? a : int16_t(a / b);\n"
     "}"},
    {"div_i32",
     "static int32_t div_i32(int32_t a, int32_t b) {\n"
     "  return b == 0 || (a == INT32_MIN && b == -1) ? a : int32_t(a / b);\n"
     "}"},
    {"rem_i8",
     "static int8_t rem_i8(int8_t a, int8_t b) {\n"
     "  return b == 0 || (a == INT8_MIN && b == -1) ? a : int8_t(a % b);\n"
     "}"},
    {"rem_i16",
     "static int16_t rem_i16(int16_t a, int16_t b) {\n"
     "  return b == 0 || (a == INT16_MIN && b == -1) ? a : int16_t(a % b);\n"
     "}"},
    {"rem_i32",
     "static int32_t rem_i32(int32_t a, int32_t b) {\n"
     "  return b == 0 || (a == INT32_MIN && b == -1) ? a : int32_t(a % b);\n"
     "}"},
    {"shr_i8",
     "static int8_t shr_i8(int8_t a, unsigned n) { return a < 0 ? int8_t(~(~a >> n)) : int8_t(a >> "
     "n); }"},
    {"shr_i16",
     "static int16_t shr_i16(int16_t a, unsigned n) {\n"
     "  return a < 0 ? int16_t(~(~a >> n)) : int16_t(a >> n);\n"
     "}"},
    {"shr_i32",
     "static int32_t shr_i32(int32_t a, unsigned n) {\n"
     "  return a < 0 ? int32_t(~(~a >> n)) : int32_t(a >> n);\n"
     "}"},
};

}  // namespace

std::string prelude(const std::string& code) {
  std::string text =
      "#include <stdint.h>\n"
      "\n"
      "static uint32_t checksum = 2166136261u;\n"
      "\n"
      "// FNV-1a on whole values: each step is one to one, so a single value that\n"
      "// differs always changes the checksum.\n"
      "static void fold(uint32_t value) { checksum = (checksum ^ value) * 16777619u; }\n";
  for (const Helper& helper : kHelpers)
    if (code.find(std::string(helper.name) + "(") != std::string::npos)
      text += std::string("\n") + helper.text + "\n";
  return text;
}

}  // namespace program_generator
