// The machine-level parts of the DOS layer, written in 8086 assembly
// (dos_requests.asm, video_requests.asm, machine.asm, start.asm,
// handlers.asm): one entry for each request, taking its arguments where the
// compiled code passes them and giving back what the request answers. What
// the answers mean to the core is the C++ above them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern "C" {

// ---- INT 21h ----

std::uint16_t dos_get_version();                             // 30h: AH major, AL minor
std::uint16_t dos_device_information(std::uint16_t handle);  // 4400h: DX; 0 when refused
bool dos_break_check();                                      // 3300h: DL not 0
void dos_set_break_check(bool on);                           // 3301h
void dos_direct_console_output(std::uint8_t byte);           // 06h
std::uint8_t dos_flush_and_read_key();                       // 0C07h: AL
// 40h: the bytes written, 0 when refused.
std::uint16_t dos_write_handle(std::uint16_t handle, const std::uint8_t* bytes,
                               std::uint16_t count);
void dos_commit_file(std::uint16_t handle);                // 68h
std::uint16_t dos_duplicate_handle(std::uint16_t handle);  // 45h: AX; FFFFh when refused
void dos_close_handle(std::uint16_t handle);               // 3Eh
std::uint32_t dos_get_date();  // 2Ah: CX in the high word, DX in the low
std::uint8_t dos_set_date(std::uint16_t year, std::uint8_t month, std::uint8_t day);  // 2Bh: AL
std::uint32_t dos_get_time();  // 2Ch: CX in the high word, DX in the low
// 2Dh: AL. The hours and minutes as CX takes them, the seconds and
// hundredths as DX does, each pair high byte first.
std::uint8_t dos_set_time(std::uint16_t hours_minutes, std::uint16_t seconds_hundredths);
std::uint32_t dos_get_vector(std::uint8_t number);  // 35h: ES:BX
void dos_set_vector(std::uint8_t number, std::uint16_t offset, std::uint16_t segment);  // 25h
[[noreturn]] void dos_terminate(std::uint8_t exit_code);                                // 4Ch
[[noreturn]] void dos_terminate_without_code();                                         // INT 20h

// ---- INT 10h and display memory ----

void video_set_mode(std::uint8_t mode);               // 00h
std::uint32_t video_get_state();                      // 0Fh: BH in the high word, AX in the low
std::uint8_t video_text_rows();                       // 1130h: DL + 1; 25 where unanswered
bool video_vga_present();                             // 1A00h: AL 1Ah
bool video_ega_present();                             // 12h/10h: BL changed
std::uint32_t video_cursor_state(std::uint8_t page);  // 03h: CX in the high word, DX in the low
void video_set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t column);  // 02h
void video_set_cursor_shape(std::uint16_t shape);                                          // 01h
// 06h: the block's corners as the BIOS takes them, row in the high byte and
// column in the low one.
void video_scroll_up(std::uint8_t lines, std::uint16_t bottom_right, std::uint16_t top_left,
                     std::uint8_t attribute);
void video_bell();  // 0Eh with 07h

// The display memory that display_draw_text writes, chosen by the mode.
void display_select(std::uint8_t mode);
void display_draw_text(std::uint16_t cell, const std::uint8_t* bytes, std::uint16_t count,
                       std::uint8_t attribute);

// ---- INT 1Ah, ports and the program's own memory ----

std::uint32_t bios_tick_count();  // 00h: CX in the high word, DX in the low

// The index written and the data read or written with interrupts disabled
// around the pair.
std::uint8_t port_read_indexed(std::uint16_t index_port, std::uint16_t data_port,
                               std::uint8_t index);
void port_write_indexed(std::uint16_t index_port, std::uint16_t data_port, std::uint8_t index,
                        std::uint8_t value);

std::uint8_t psp_byte_at(std::uint8_t offset);  // DS:offset, the program segment prefix
std::uint16_t code_segment_register();

// The program's own handlers, for their vectors.
void dos_divide_fault_handler();
void dos_overflow_handler();
void dos_critical_error_handler();
void dos_ctrl_break_handler();

// Filled by the critical-error handler, emptied by take_critical_error.
extern platform::CriticalError dos_critical_error_record;
// SP as DOS left it: the top of the stack.
extern std::uint16_t dos_stack_top;
// The paragraph-aligned end of the program's data.
alignas(16) extern std::uint8_t dos_memory_end[];
}
