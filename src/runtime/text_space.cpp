// The text space as a chain of blocks that fill the region end to end. Each
// block starts with a one-word header: its size in bytes, header included,
// always even, with bit 0 set while the block is in use. A block is given as
// a pointer to its data, two bytes past the header.
#include "runtime/text_space.h"

namespace runtime {
namespace {

constexpr std::uint16_t kHeader = 2;
constexpr std::uint16_t kInUse = 1;
// Below this there is no room for the texts of a run.
constexpr std::uint16_t kSmallestSpace = 256;

std::uint8_t* space_start = nullptr;
std::uint16_t space_size = 0;
// No block below this offset is free, so a search starts here: the texts that
// live for the whole run stay at the bottom and are not walked again.
std::uint16_t lowest_free = 0;

// Headers stand at even addresses (the space starts at one and every block
// is even), so a 16-bit processor reads each as one word, not two bytes.
std::uint8_t* header_bytes(std::uint16_t at) {
  return static_cast<std::uint8_t*>(__builtin_assume_aligned(space_start + at, kHeader));
}

std::uint16_t header_at(std::uint16_t at) {
  std::uint16_t header;
  __builtin_memcpy(&header, header_bytes(at), sizeof header);
  return header;
}

void set_header(std::uint16_t at, std::uint16_t header) {
  __builtin_memcpy(header_bytes(at), &header, sizeof header);
}

std::uint16_t block_size(std::uint16_t header) {
  return header & ~kInUse;
}

// Free blocks merge lazily: a free block takes in the free blocks that follow
// it whenever it is looked at, so a release costs no walk and two free
// neighbours never keep a request from fitting.
void merge_following(std::uint16_t at) {
  std::uint16_t header = header_at(at);
  for (std::uint16_t next = at + header; next < space_size; next = at + header) {
    const std::uint16_t following = header_at(next);
    if ((following & kInUse) != 0) break;
    header += following;
  }
  set_header(at, header);
}

}  // namespace

bool text_space_start(std::uint8_t* start, std::uint16_t size) {
  if (start != nullptr && (reinterpret_cast<std::uintptr_t>(start) & 1) != 0 && size != 0) {
    ++start;
    --size;
  }
  space_start = start;
  space_size = 0;
  lowest_free = 0;
  if (start == nullptr || size < kSmallestSpace) return false;
  space_size = size & ~1u;
  set_header(0, space_size);
  return true;
}

std::uint8_t* text_space_take(std::uint16_t size) {
  const std::uint32_t needed = (size + kHeader + 1u) & ~1u;
  bool passed_free = false;
  for (std::uint16_t at = lowest_free; at < space_size; at += block_size(header_at(at))) {
    if ((header_at(at) & kInUse) != 0) {
      if (!passed_free) lowest_free = at + block_size(header_at(at));
      continue;
    }
    merge_following(at);
    const std::uint16_t header = header_at(at);
    if (header < needed) {
      passed_free = true;
      continue;
    }
    if (header > needed) set_header(at + needed, header - needed);
    set_header(at, needed | kInUse);
    if (!passed_free) lowest_free = at + needed;
    return space_start + at + kHeader;
  }
  return nullptr;
}

void text_space_release(const std::uint8_t* block) {
  const std::uint16_t released = static_cast<std::uint16_t>(block - space_start - kHeader);
  set_header(released, block_size(header_at(released)));
  merge_following(released);
  if (released < lowest_free) lowest_free = released;
}

std::uint16_t text_space_free() {
  std::uint16_t free = 0;
  for (std::uint16_t at = 0; at < space_size; at += block_size(header_at(at))) {
    if ((header_at(at) & kInUse) != 0) continue;
    merge_following(at);
    free += header_at(at) - kHeader;
  }
  return free;
}

}  // namespace runtime
