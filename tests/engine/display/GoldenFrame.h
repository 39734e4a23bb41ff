#pragma once
// Golden frames: a presented 1024 x 768 frame compared with a PNG kept in the
// source tree. ORV_UPDATE_GOLDEN=1 rewrites the golden instead; a mismatch
// writes the frame and a difference picture to <build>/golden-out/.

#include <cstdint>
#include <string>

namespace testkit {

// The frame's pixels (RGB 565) as 8-bit RGB bytes.
std::string RgbOf(const std::uint16_t* pixels, int pitch);
// `folder`: the goldens' folder relative to the source tree.
void ExpectGolden(const std::string& folder, const std::string& name, const std::string& rgb);

}  // namespace testkit
