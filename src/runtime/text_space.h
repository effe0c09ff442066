// The text space: the memory that holds the bytes of every Text. Blocks are
// taken first-fit and given back on release, with neighbours merged, so the
// bytes of a live Text never move.
#pragma once

#include <cstdint>

namespace runtime {

// Takes the region as the text space; false when it is too small to use.
[[nodiscard]] bool text_space_start(std::uint8_t* start, std::uint16_t size);

// A block of `size` bytes; nullptr when no free block is large enough.
std::uint8_t* text_space_take(std::uint16_t size);
// Gives back a block that text_space_take gave.
void text_space_release(const std::uint8_t* block);

// Bytes in free blocks, for tests that check nothing leaks.
std::uint16_t text_space_free();

}  // namespace runtime
