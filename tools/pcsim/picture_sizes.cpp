#include "pcsim/picture_sizes.h"

#include <algorithm>
#include <set>
#include <utility>

#include "pcsim/adapter_offers.h"
#include "pcsim/png_screen.h"

namespace pcsim {
namespace {

struct Screen {
  int mode;
  int rows;
};

// The screens drawn at one size, in the order the adapter offers them.
struct SizeGroup {
  std::string size;  // "720x350"
  std::vector<Screen> screens;
};

std::string size_text(const PictureSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Every screen the adapter offers, grouped by its picture's size, the
// default screen's size first.
std::vector<SizeGroup> size_groups(sim::Adapter adapter) {
  sim::Machine scratch;
  scratch.video.adapter = adapter;
  const int default_mode = adapter == sim::Adapter::mda ? 7 : 3;
  sim::set_text_mode(scratch, static_cast<std::uint8_t>(default_mode), 25);
  std::vector<SizeGroup> groups = {{size_text(display_picture_size(scratch)), {}}};
  for (const int mode : text_modes_offered(adapter)) {
    for (const int rows : rows_offered(adapter, mode)) {
      sim::set_text_mode(scratch, static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(rows));
      const std::string size = size_text(display_picture_size(scratch));
      const auto group = std::find_if(groups.begin(), groups.end(),
                                      [&size](const SizeGroup& each) { return each.size == size; });
      if (group == groups.end()) {
        groups.push_back({size, {{mode, rows}}});
      } else {
        group->screens.push_back({mode, rows});
      }
    }
  }
  return groups;
}

// "in mode 7", "at 43 rows", "in modes 0 or 1 at 43 rows": the modes when
// the group lacks some of the adapter's, the rows when it lacks some that
// its modes offer. A group whose modes have different rows names each mode
// with its own.
std::string screens_text(sim::Adapter adapter, const std::vector<Screen>& screens) {
  std::vector<int> modes;
  std::set<int> rows;
  for (const Screen& screen : screens) {
    if (std::find(modes.begin(), modes.end(), screen.mode) == modes.end())
      modes.push_back(screen.mode);
    rows.insert(screen.rows);
  }
  std::set<int> rows_of_modes;
  for (const int mode : modes) {
    const std::vector<int> offered = rows_offered(adapter, mode);
    rows_of_modes.insert(offered.begin(), offered.end());
  }
  const bool every_mode_every_row = screens.size() == modes.size() * rows.size();
  if (!every_mode_every_row) {
    std::string text;
    for (const Screen& screen : screens) {
      text += (text.empty() ? "in mode " : " or mode ") + std::to_string(screen.mode) + " at " +
              std::to_string(screen.rows) + " rows";
    }
    return text;
  }
  std::string text;
  if (modes != text_modes_offered(adapter))
    text = std::string(modes.size() > 1 ? "in modes " : "in mode ") + listed_values(modes, true);
  if (rows != rows_of_modes) {
    text += (text.empty() ? "at " : " at ") +
            listed_values(std::vector<int>(rows.begin(), rows.end()), false) + " rows";
  }
  return text;
}

std::string size_line(sim::Adapter adapter) {
  const std::vector<SizeGroup> groups = size_groups(adapter);
  std::string line = adapter_name(adapter) + " " + groups.front().size;
  for (auto group = groups.begin() + 1; group != groups.end(); ++group)
    line += ", " + screens_text(adapter, group->screens) + " " + group->size;
  return line;
}

}  // namespace

const std::vector<std::string>& picture_size_lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> each;
    for (const sim::Adapter adapter :
         {sim::Adapter::mda, sim::Adapter::cga, sim::Adapter::ega, sim::Adapter::vga})
      each.push_back(size_line(adapter));
    return each;
  }();
  return lines;
}

}  // namespace pcsim
