#include "pcsim/adapter_offers.h"

#include <cstdio>
#include <map>

#include "sim/screen.h"

namespace pcsim {
namespace {

// The video BIOS knows modes 00h to 13h; rows beyond 60 no adapter shows.
constexpr int kLastMode = 0x13;
constexpr int kMostRows = 60;

struct ModeOffer {
  int columns = 0;
  std::vector<int> rows;
};

// Everything one adapter offers, asked once: each answer sets a machine up.
struct AdapterOffer {
  std::vector<int> modes;
  std::map<int, ModeOffer> by_mode;
};

bool sets_up(sim::Machine& scratch, int mode, int rows) {
  try {
    sim::set_text_mode(scratch, static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(rows));
  } catch (const sim::Failure&) {
    return false;
  }
  return true;
}

AdapterOffer ask(sim::Adapter adapter) {
  sim::Machine scratch;
  scratch.video.adapter = adapter;
  AdapterOffer offer;
  for (int mode = 0; mode <= kLastMode; ++mode) {
    if (!sets_up(scratch, mode, 25)) continue;
    offer.modes.push_back(mode);
    ModeOffer& mode_offer = offer.by_mode[mode];
    mode_offer.columns = sim::screen_columns(scratch);
    for (int rows = 1; rows <= kMostRows; ++rows) {
      if (sets_up(scratch, mode, rows)) mode_offer.rows.push_back(rows);
    }
  }
  return offer;
}

const AdapterOffer& offer_of(sim::Adapter adapter) {
  static std::map<sim::Adapter, AdapterOffer> asked;
  const auto found = asked.find(adapter);
  if (found != asked.end()) return found->second;
  return asked.emplace(adapter, ask(adapter)).first->second;
}

}  // namespace

std::vector<int> text_modes_offered(sim::Adapter adapter) {
  return offer_of(adapter).modes;
}

std::vector<int> rows_offered(sim::Adapter adapter, int mode) {
  const AdapterOffer& offer = offer_of(adapter);
  const auto found = offer.by_mode.find(mode);
  return found == offer.by_mode.end() ? std::vector<int>{} : found->second.rows;
}

int columns_of_mode(sim::Adapter adapter, int mode) {
  const AdapterOffer& offer = offer_of(adapter);
  const auto found = offer.by_mode.find(mode);
  return found == offer.by_mode.end() ? 0 : found->second.columns;
}

std::string listed_values(const std::vector<int>& values, bool in_hex) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " or " : ", ";
    char value[8];
    std::snprintf(value, sizeof value, in_hex ? "%X" : "%d", values[i]);
    text += value;
  }
  return text;
}

std::string adapter_name(sim::Adapter adapter) {
  switch (adapter) {
    case sim::Adapter::mda:
      return "MDA";
    case sim::Adapter::cga:
      return "CGA";
    case sim::Adapter::ega:
      return "EGA";
    case sim::Adapter::vga:
      return "VGA";
  }
  return "adapter";
}

}  // namespace pcsim
