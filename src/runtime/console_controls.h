// The control bytes that a route gives a meaning of its own, each named once.
// Every other byte is a glyph on the screen and a plain byte on the stream.
#pragma once

#include <cstdint>

namespace runtime {

constexpr std::uint8_t kBell = 0x07;
constexpr std::uint8_t kTab = 0x09;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kHome = 0x0B;
constexpr std::uint8_t kClear = 0x0C;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kCursorRight = 0x1C;
constexpr std::uint8_t kCursorLeft = 0x1D;
constexpr std::uint8_t kCursorUp = 0x1E;
constexpr std::uint8_t kCursorDown = 0x1F;

// The routes that act on a byte, as bits.
constexpr std::uint8_t kScreenActs = 1;
constexpr std::uint8_t kStreamActs = 2;

struct ControlByte {
  std::uint8_t code;
  std::uint8_t routes;
};

// The screen acts on each; the stream makes a line end of CR and of LF.
constexpr ControlByte kControlBytes[] = {
    {kBell, kScreenActs},
    {kTab, kScreenActs},
    {kLineFeed, kScreenActs | kStreamActs},
    {kHome, kScreenActs},
    {kClear, kScreenActs},
    {kCarriageReturn, kScreenActs | kStreamActs},
    {kCursorRight, kScreenActs},
    {kCursorLeft, kScreenActs},
    {kCursorUp, kScreenActs},
    {kCursorDown, kScreenActs},
};

// Every control byte is below the blank.
constexpr std::uint8_t kFirstGlyph = 0x20;

// The table by byte: the routes that act on each byte below the blank, so
// that testing a byte takes one load, and no 32-bit mask shifted on a 16-bit
// processor bit by bit.
struct RoutesByByte {
  std::uint8_t routes[kFirstGlyph];
};

constexpr RoutesByByte routes_by_byte() {
  RoutesByByte table{};
  for (const ControlByte& control : kControlBytes) table.routes[control.code] |= control.routes;
  return table;
}

}  // namespace runtime
