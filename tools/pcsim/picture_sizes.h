// The picture's size as each adapter's display draws its text screens, for
// pcsim's help: asked of the simulated PC and the picture's own geometry,
// so that the help gives the sizes that --png writes.
#pragma once

#include <string>
#include <vector>

namespace pcsim {

// One line for each adapter: the size of its default screen's picture, then
// each other size with the screens drawn at it, as "EGA 640x350, in mode 7
// 720x350" or "VGA 720x400, at 43 rows 720x350".
const std::vector<std::string>& picture_size_lines();

}  // namespace pcsim
