// The bytes and words of the registers that the requests answer in.
#pragma once

#include <cstdint>

namespace platform {

inline std::uint8_t low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word);
}
inline std::uint8_t high(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
// The word of a register whose halves are `high_byte` and `low_byte`.
inline std::uint16_t word_of(std::uint8_t high_byte, std::uint8_t low_byte) {
  return static_cast<std::uint16_t>(high_byte << 8 | low_byte);
}
inline std::uint16_t low_word(std::uint32_t pair) {
  return static_cast<std::uint16_t>(pair);
}
inline std::uint16_t high_word(std::uint32_t pair) {
  return static_cast<std::uint16_t>(pair >> 16);
}
// The two registers of an answer as one pair of words, DX:AX.
inline std::uint32_t pair_of(std::uint16_t high_word, std::uint16_t low_word) {
  return static_cast<std::uint32_t>(high_word) << 16 | low_word;
}

}  // namespace platform
