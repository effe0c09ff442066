// The text space as a chain of blocks that fill the region end to end. Each
// block starts with a one-word header: its size in bytes, header included,
// always even, with bit 0 set while the block is in use. A block is given as
// a pointer to its data, two bytes past the header. The last word of the
// region is a header of its own, kEnd, that ends every walk.
#include "runtime/text_space.h"

#include "runtime/inlining.h"

namespace runtime {
namespace {

constexpr std::uint16_t kHeader = 2;
constexpr std::uint16_t kInUse = 1;
// In use, and larger than any region: no block's header. Its two bytes
// alike, it reads the same in either byte order.
constexpr std::uint16_t kEnd = 0xFFFF;
// Below this there is no room for the texts of a run.
constexpr std::uint16_t kSmallestSpace = 256;

// The space while none is given: the end of a walk alone.
alignas(kHeader) std::uint8_t no_space[kHeader] = {0xFF, 0xFF};

std::uint8_t* space_start = no_space;
// No block below this one is free, so a search starts here: the texts that
// live for the whole run stay at the bottom and are not walked again.
std::uint8_t* lowest_free = no_space;

// Headers stand at even addresses (the space starts at one and every block
// is even), so a 16-bit processor reads each as one word, not two bytes.
std::uint16_t header_at(const std::uint8_t* at) {
  std::uint16_t header;
  __builtin_memcpy(&header, __builtin_assume_aligned(at, kHeader), sizeof header);
  return header;
}

void set_header(std::uint8_t* at, std::uint16_t header) {
  __builtin_memcpy(__builtin_assume_aligned(at, kHeader), &header, sizeof header);
}

std::uint16_t block_size(std::uint16_t header) {
  return header & ~kInUse;
}

// Free blocks merge lazily: a free block takes in the free blocks that follow
// it whenever it is looked at, so a release costs no walk and two free
// neighbours never keep a request from fitting. Returns the merged size.
std::uint16_t merge_following(std::uint8_t* at) {
  std::uint16_t header = header_at(at);
  for (std::uint16_t following = header_at(at + header); (following & kInUse) == 0;
       following = header_at(at + header)) {
    header = static_cast<std::uint16_t>(header + following);
  }
  set_header(at, header);
  return header;
}

}  // namespace

bool text_space_start(std::uint8_t* start, std::uint16_t size) {
  if (start != nullptr && (reinterpret_cast<std::uintptr_t>(start) & 1) != 0 && size != 0) {
    ++start;
    --size;
  }
  space_start = no_space;
  lowest_free = no_space;
  if (start == nullptr || size < kSmallestSpace) return false;
  space_start = start;
  lowest_free = start;
  size = static_cast<std::uint16_t>((size & ~1u) - kHeader);
  set_header(start, size);
  set_header(start + size, kEnd);
  return true;
}

// First fit from the lowest free block on. A rest too small to hold a byte
// stays with the block: a hole of a bare header would only be walked over.
// Out of line for its registers: inlined into Text::with_length, the walk
// would share them.
QUORVANE_OUT_OF_LINE std::uint8_t* text_space_take(std::uint16_t size) {
  const std::uint16_t needed = static_cast<std::uint16_t>((size + kHeader + 1u) & ~1u);
  if (needed < size) return nullptr;
  for (std::uint8_t* at = lowest_free;;) {
    std::uint16_t header = header_at(at);
    if (header == kEnd) return nullptr;
    if ((header & kInUse) != 0) {
      if (at == lowest_free) lowest_free = at + block_size(header);
      at += block_size(header);
      continue;
    }
    header = merge_following(at);
    if (header >= needed) {
      if (header > needed + kHeader) {
        set_header(at + needed, static_cast<std::uint16_t>(header - needed));
        header = needed;
      }
      set_header(at, header | kInUse);
      if (at == lowest_free) lowest_free = at + header;
      return at + kHeader;
    }
    at += header;
  }
}

void text_space_release(const std::uint8_t* block) {
  std::uint8_t* const released = const_cast<std::uint8_t*>(block) - kHeader;
  set_header(released, block_size(header_at(released)));
  merge_following(released);
  if (released < lowest_free) lowest_free = released;
}

std::uint16_t text_space_free() {
  std::uint16_t free = 0;
  for (std::uint8_t* at = space_start; header_at(at) != kEnd; at += block_size(header_at(at))) {
    if ((header_at(at) & kInUse) != 0) continue;
    free = static_cast<std::uint16_t>(free + merge_following(at) - kHeader);
  }
  return free;
}

}  // namespace runtime
