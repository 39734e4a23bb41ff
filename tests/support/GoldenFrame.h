#pragma once
// Golden frames: whole 1024 x 768 pictures compared with PNGs committed under
// the tests' source tree. ORV_UPDATE_GOLDEN=1 rewrites the goldens instead; a
// mismatch writes the frame and a difference picture to
// <build>/golden-out/.

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit 565 picture of 1024 x 768 as 8-bit RGB bytes.
std::string RgbOf(const std::uint16_t* pixels, int pitch);
// The last presented frame of a screen test's frame hook. Most frames are
// never looked at: the pixels are kept as they are and turned into RGB bytes
// only when a test asks for them.
class FrameCapture {
 public:
  void Take(const std::uint16_t* pixels, int pitch);
  const std::string& Rgb() const;

 private:
  std::vector<std::uint16_t> pixels_;
  int pitch_ = 0;
  mutable std::string rgb_;
  mutable bool rgbStale_ = false;
};
// `folder`: the goldens' folder relative to the source tree.
void ExpectGolden(const std::string& folder, const std::string& name, const std::string& rgb);
