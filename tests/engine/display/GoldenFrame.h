#pragma once
// Golden frames: whole 1024 x 768 pictures compared with PNGs committed under
// the tests' source tree. ORV_UPDATE_GOLDEN=1 rewrites the goldens instead; a
// mismatch writes the frame and a difference picture to
// <build>/golden-out/.

#include <cstdint>
#include <string>

// A 16-bit 565 picture of 1024 x 768 as 8-bit RGB bytes.
std::string RgbOf(const std::uint16_t* pixels, int pitch);
// `folder`: the goldens' folder relative to the source tree.
void ExpectGolden(const std::string& folder, const std::string& name, const std::string& rgb);
