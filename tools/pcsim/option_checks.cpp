#include "pcsim/option_checks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "pcsim/adapter_offers.h"

namespace pcsim {
namespace {

constexpr int kMonochromeMode = 7;

std::string hex(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

bool holds(const std::vector<int>& values, int value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

std::string lower_case(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "--adapter mda --mode 3: the MDA" or "--mode 13: the VGA (the default
// adapter)": the options at fault and the adapter whose offer follows.
std::string refused_on(const std::string& option, const OptionGiven& given, sim::Adapter adapter) {
  const std::string name = adapter_name(adapter);
  if (given("--adapter")) return "--adapter " + lower_case(name) + " " + option + ": the " + name;
  return option + ": the " + name + " (the default adapter)";
}

}  // namespace

std::optional<std::string> refuse_screen(const VideoChoice& video, const OptionGiven& given) {
  if (!video.set) return std::nullopt;
  const sim::Adapter adapter = video.adapter.value_or(sim::Adapter::vga);
  const int mode = video.mode.value_or(adapter == sim::Adapter::mda ? kMonochromeMode : 3);
  const std::vector<int> modes = text_modes_offered(adapter);
  if (!holds(modes, mode)) {
    return refused_on("--mode " + hex(mode), given, adapter) + " offers text mode" +
           (modes.size() > 1 ? "s " : " ") + listed_values(modes, true);
  }
  const std::vector<int> rows = rows_offered(adapter, mode);
  if (!holds(rows, video.rows)) {
    return refused_on("--rows " + std::to_string(video.rows), given, adapter) + " offers " +
           listed_values(rows, false) + " rows in mode " + hex(mode);
  }
  const int columns = columns_of_mode(adapter, mode);
  if (video.cursor.row >= video.rows || video.cursor.column >= columns) {
    return "--cursor " + std::to_string(video.cursor.row) + "," +
           std::to_string(video.cursor.column) + ": outside the screen of " +
           std::to_string(video.rows) + " rows and " + std::to_string(columns) +
           " columns (rows 0 to " + std::to_string(video.rows - 1) + ", columns 0 to " +
           std::to_string(columns - 1) + ")";
  }
  return std::nullopt;
}

std::optional<std::string> refuse_without_effect(const Options& options, const OptionGiven& given) {
  if (given("--font") && options.png_path.empty())
    return std::string(
        "--font gives the picture's glyphs, and no picture is asked for (--png FILE)");
  if (options.dos.output == sim::Device::file) return std::nullopt;
  // What each option does to the file of redirected output, which the other
  // devices do not have.
  const struct {
    const char* name;
    const char* use;
  } file_only[] = {
      {"--disk-space", "is the room on the disk of redirected output"},
      {"--disk-fault", "makes the disk of redirected output fail"},
      {"--write-behind", "holds the writes to a redirected file in DOS's buffers"},
  };
  for (const auto& option : file_only) {
    if (given(option.name)) {
      return std::string(option.name) + " " + option.use +
             ", and standard output is not a file (--stdout file)";
    }
  }
  return std::nullopt;
}

}  // namespace pcsim
