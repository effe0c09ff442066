// Texts and the operations that compose them. Each operation that can fail
// takes its own return address, so that a report names the program's call
// and not a line inside this layer.
#include "runtime/text.h"

#include "runtime/errors.h"
#include "runtime/inlining.h"
#include "runtime/text_space.h"

namespace runtime {
namespace {

// The parts end to end; more than the longest text is error 5. Each part is
// at most the longest text, so a sum checked after every part never passes
// 16 bits.
Text joined(const TextView* const* parts, int count, const void* caller) {
  std::uint16_t length = 0;
  for (int i = 0; i < count; ++i) {
    length = static_cast<std::uint16_t>(length + parts[i]->length);
    if (length > kLongestText) raise_error_from(kIllegalFunctionCall, caller);
  }
  Text text = Text::with_length(static_cast<std::int16_t>(length), caller);
  std::uint8_t* out = text.bytes_for_writing();
  for (int i = 0; i < count; ++i) {
    if (parts[i]->length == 0) continue;  // an empty text may hold no bytes at all
    __builtin_memcpy(out, parts[i]->bytes, parts[i]->length);
    out += parts[i]->length;
  }
  return text;
}

Text copy_of(const TextView& view, const void* caller) {
  const TextView* const part = &view;
  return joined(&part, 1, caller);
}

std::int16_t at_most(std::int16_t count, std::int16_t limit) {
  return count < limit ? count : limit;
}

// At most `count` bytes from `position` (1-based) on; none from beyond the
// end. A negative count or a position below 1 is error 5.
Text part_of(const TextView& text, std::int16_t position, std::int16_t count, const void* caller) {
  if (position < 1 || count < 0) raise_error_from(kIllegalFunctionCall, caller);
  if (position > text.length) return Text();
  const std::int16_t rest = static_cast<std::int16_t>(text.length - (position - 1));
  return copy_of({text.bytes + (position - 1), at_most(count, rest)}, caller);
}

}  // namespace

QUORVANE_REPORTS_CALLER Text::Text(const Text& other)
    : Text(copy_of(other, __builtin_return_address(0))) {}

Text::Text(Text&& other) noexcept : view_(other.view_) {
  other.view_ = TextView{nullptr, 0};
}

QUORVANE_REPORTS_CALLER Text& Text::operator=(const Text& other) {
  return *this = copy_of(other, __builtin_return_address(0));
}

Text& Text::operator=(Text&& other) noexcept {
  if (this != &other) {
    if (view_.length != 0) text_space_release(view_.bytes);
    view_ = other.view_;
    other.view_ = TextView{nullptr, 0};
  }
  return *this;
}

Text::~Text() {
  if (view_.length != 0) text_space_release(view_.bytes);
}

Text Text::with_length(std::int16_t length, const void* caller) {
  Text text;
  if (length == 0) return text;
  std::uint8_t* block = text_space_take(static_cast<std::uint16_t>(length));
  if (block == nullptr) raise_error_from(kOutOfStringSpace, caller);
  text.view_ = {block, length};
  return text;
}

QUORVANE_REPORTS_CALLER Text make_text(const TextView& view) {
  return copy_of(view, __builtin_return_address(0));
}

std::int16_t text_length(const TextView& text) {
  return text.length;
}

bool same_text(const TextView& a, const TextView& b) {
  if (a.length != b.length) return false;
  std::int16_t at = a.length;
  while (at != 0 && a.bytes[at - 1] == b.bytes[at - 1]) --at;
  return at == 0;
}

QUORVANE_REPORTS_CALLER Text left_part(const TextView& text, std::int16_t count) {
  return part_of(text, 1, count, __builtin_return_address(0));
}

QUORVANE_REPORTS_CALLER Text right_part(const TextView& text, std::int16_t count) {
  const std::int16_t start = static_cast<std::int16_t>(text.length - at_most(count, text.length));
  return part_of(text, static_cast<std::int16_t>(start + 1), count, __builtin_return_address(0));
}

QUORVANE_REPORTS_CALLER Text middle_part(const TextView& text, std::int16_t position,
                                         std::int16_t count) {
  return part_of(text, position, count, __builtin_return_address(0));
}

QUORVANE_REPORTS_CALLER Text concat_text(const TextView& a, const TextView& b) {
  const TextView* const parts[] = {&a, &b};
  return joined(parts, 2, __builtin_return_address(0));
}

QUORVANE_REPORTS_CALLER Text concat_texts(const TextView* const* parts, int count) {
  return joined(parts, count, __builtin_return_address(0));
}

}  // namespace runtime
