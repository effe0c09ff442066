// The README's pictures show what QUORVANE.COM really does: each is drawn
// again from a run of the built program and compared pixel by pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pcsim/engine.h"
#include "pcsim/png_screen.h"
#include "pcsim/psf_font.h"
#include "png_pixels.h"
#include "sim/machine.h"
#include "support/engines.h"

namespace {

const std::filesystem::path kDocs = std::filesystem::path(__FILE__).parent_path() / "../../docs";

struct DocPicture {
  const char* file;
  const char* arguments;  // as typed after pcsim's "--"
};

// The machine of the README's command: pcsim's Trigem PC just switched on,
// with the chip at 14 April, 12:34:56.
pcsim::ScreenPicture drawn_again(const DocPicture& doc, const pcsim::Font& font) {
  sim::Machine machine;
  sim::power_on(machine);
  sim::set_chip_time(machine, 4, 14, 12, 34, 56);
  const std::string typed = *doc.arguments ? std::string(" ") + doc.arguments : "";
  sim::build_psp(machine, sim::typed_tail(typed));
  testing_support::run_built_com(machine);
  return pcsim::draw_text_screen(machine, font);
}

TEST(PngDocs, TheReadmePicturesShowTheBuiltProgram) {
  sim::Machine switched_on;
  sim::power_on(switched_on);
  const char* const font_path =
      pcsim::display_font_path(pcsim::text_display(switched_on).cell_height);
  if (!std::filesystem::exists(font_path))
    GTEST_SKIP() << font_path << " is missing (Debian package console-data)";
  const pcsim::Font font = pcsim::load_psf_font(font_path);
  const DocPicture docs[] = {{"default-run.png", ""}, {"r-2024.png", "R 2024"}};
  for (const DocPicture& doc : docs) {
    SCOPED_TRACE(std::string("docs/") + doc.file +
                 " is out of date: make it again with pcsim --chip-date 04-14 --chip-time "
                 "12:34:56 --png docs/" +
                 doc.file + (*doc.arguments ? std::string(" -- ") + doc.arguments : ""));
    const PngPixels file = read_png_pixels((kDocs / doc.file).string());
    ASSERT_TRUE(file.read) << file.error;
    std::string mismatch;
    EXPECT_TRUE(same_pixels(file, drawn_again(doc, font), mismatch)) << mismatch;
  }
}

}  // namespace
