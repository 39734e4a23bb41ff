/*
 * Converts 16-bit frames to RGB bytes and checks them against golden PNGs. FrameCapture::Take
 * copies the raw pixels and marks the RGB bytes stale; the next Rgb call converts them through
 * RgbOf, and later calls reuse the result. ExpectGolden takes such bytes and either stores them as
 * the new golden or compares them.
 */
#include "support/GoldenFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Platform.h"
#include "platform/PngWriter.h"

namespace {

std::string GoldenPath(const std::string& folder, const std::string& name) {
  return std::string(ORV_TEST_SOURCE_DIR) + "/" + folder + "/" + name + ".png";
}

}  // namespace

// Every frame of a screen test passes through here, in builds whose test code
// is not optimised too: the bytes are written through a plain pointer.
std::string RgbOf(const std::uint16_t* pixels, int pitch) {
  std::string rgb(static_cast<std::size_t>(1024) * 768 * 3, '\0');
  char* out = rgb.data();
  for (int y = 0; y < 768; ++y) {
    const std::uint16_t* row = pixels + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < 1024; ++x) {
      const unsigned p = row[x];
      out[0] = static_cast<char>(plat::Expand5(p >> 11));
      out[1] = static_cast<char>(plat::Expand6((p >> 5) & 63));
      out[2] = static_cast<char>(plat::Expand5(p & 31));
      out += 3;
    }
  }
  return rgb;
}

void FrameCapture::Take(const std::uint16_t* pixels, int pitch) {
  // The last row adds just its 1024 visible pixels, so nothing is read past them when the pitch is
  // wider.
  pixels_.assign(pixels, pixels + static_cast<std::size_t>(767) * pitch + 1024);
  pitch_ = pitch;
  rgbStale_ = true;
}

// The reference points at the cached string, whose contents change when Rgb is called after
// another Take. Before the first Take it is empty.
const std::string& FrameCapture::Rgb() const {
  if (rgbStale_) {
    rgb_ = RgbOf(pixels_.data(), pitch_);
    rgbStale_ = false;
  }
  return rgb_;
}

void ExpectGolden(const std::string& folder, const std::string& name, const std::string& rgb) {
  const std::string path = GoldenPath(folder, name);
  const char* update = std::getenv("ORV_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(plat::WritePngRgb(path, reinterpret_cast<const std::uint8_t*>(rgb.data()), 1024, 768));
    return;
  }
  std::string golden;
  int w = 0, h = 0;
  // A failed ASSERT leaves this function only; the calling test carries on.
  ASSERT_TRUE(plat::ReadPngRgb(path, golden, w, h)) << "missing golden " << path << " (run with ORV_UPDATE_GOLDEN=1)";
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 768);
  if (golden == rgb) return;
  const std::string out = std::string(ORV_TEST_BINARY_DIR) + "/golden-out/";
  std::filesystem::create_directories(out);
  std::string diff(rgb.size(), '\0');
  int differing = 0;
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    // Compares whole pixels, so one that differs in several channels counts once.
    const bool same = rgb.compare(i, 3, golden, i, 3) == 0;
    differing += same ? 0 : 1;
    // Differing pixels become pure red; matching ones keep a quarter of their green, 200 becoming
    // 50, as a dim backdrop.
    diff[i] = same ? 0 : static_cast<char>(255);
    diff[i + 1] = same ? static_cast<char>(static_cast<unsigned char>(rgb[i + 1]) / 4) : 0;
  }
  plat::WritePngRgb(out + name + ".actual.png", reinterpret_cast<const std::uint8_t*>(rgb.data()), 1024, 768);
  plat::WritePngRgb(out + name + ".diff.png", reinterpret_cast<const std::uint8_t*>(diff.data()), 1024, 768);
  ADD_FAILURE() << name << ": " << differing << " pixels differ; see " << out << name << ".actual.png and .diff.png";
}
