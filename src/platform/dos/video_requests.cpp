// The video BIOS requests, each one INT 10h call (video_requests.asm), and
// the text screen's display memory: what the answers mean to the core.
#include "platform/dos/machine.h"
#include "platform/dos/words.h"
#include "platform/platform.h"

namespace platform {

[[gnu::always_inline]] VideoState video_state() {
  const std::uint32_t answer = video_get_state();
  return {low(low_word(answer)), high(low_word(answer)), low(high_word(answer))};
}

[[gnu::always_inline]] std::uint8_t video_rows() {
  return video_text_rows();
}

[[gnu::always_inline]] bool vga_present() {
  return video_vga_present();
}

[[gnu::always_inline]] bool ega_present() {
  return video_ega_present();
}

[[gnu::always_inline]] void set_video_mode(std::uint8_t mode) {
  video_set_mode(mode);
}

[[gnu::always_inline]] CursorState cursor_state(std::uint8_t page) {
  const std::uint32_t answer = video_cursor_state(page);
  return {high(low_word(answer)), low(low_word(answer)), high_word(answer)};
}

[[gnu::always_inline]] void set_cursor_position(std::uint8_t page, std::uint8_t row,
                                                std::uint8_t column) {
  video_set_cursor_position(page, row, column);
}

[[gnu::always_inline]] void set_cursor_shape(std::uint16_t shape) {
  video_set_cursor_shape(shape);
}

[[gnu::always_inline]] void scroll_up(std::uint8_t lines, std::uint8_t top, std::uint8_t bottom,
                                      std::uint8_t right_column, std::uint8_t attribute) {
  video_scroll_up(lines, word_of(bottom, right_column), word_of(top, 0), attribute);
}

[[gnu::always_inline]] void bell() {
  video_bell();
}

// The console draws on the active page; the BIOS keeps that page's start in
// its data area, so `page` needs no reckoning of its own here.
[[gnu::always_inline]] void select_display(std::uint8_t mode, [[maybe_unused]] std::uint8_t page) {
  display_select(mode);
}

[[gnu::always_inline]] void draw_text(std::uint16_t cell, const std::uint8_t* bytes,
                                      std::uint16_t count, std::uint8_t attribute) {
  display_draw_text(cell, bytes, count, attribute);
}

}  // namespace platform
