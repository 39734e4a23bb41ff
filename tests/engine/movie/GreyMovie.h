#pragma once
// A small test movie: 32 x 24 pictures at 10 a second, picture n grey
// 20 x n all over.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/VideoEncoder.h"
#include "support/TempFolder.h"

namespace greymovie {

inline void WriteMovie(const TempFolder& folder, const std::string& relative, int frames) {
  const auto path = folder.Path() / relative;
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(plat::WriteMovieFile(path.string(), 32, 24, 10, frames, [](int n, std::uint8_t* bgr, int stride) {
    for (int i = 0; i < stride * 24; ++i) bgr[i] = static_cast<std::uint8_t>(20 * n);
  }));
}

}  // namespace greymovie
