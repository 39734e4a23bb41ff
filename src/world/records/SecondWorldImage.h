#pragma once
// Dungeon and town file images: the deluxe image holds the second-world flag,
// the standard image has none. These read and write it where it exists.

#include <cstdint>

template <class Image>
void PutSecondWorld(Image& image, std::int32_t value) {
  if constexpr (requires { image.secondWorld; }) image.secondWorld = value;
}

template <class Image>
std::int32_t GetSecondWorld(const Image& image) {
  if constexpr (requires { image.secondWorld; }) return image.secondWorld;
  else return 0;
}
