#pragma once
// The game's sound pieces as the sound files hold them, for both editions:
// the sound tables of the program and the sample sound set are both made
// from this one list, so the tables' format, loop and length columns always
// describe the files. Edition-independent (the sample tool uses it too).

#include <cstdint>

// The deluxe edition's numbering: music 0-25, then 75 effects.
inline constexpr int CatalogMusicCount = 26;
inline constexpr int CatalogEffectCount = 75;
// Music the standard edition does not have (its effects lie three lower).
inline constexpr int CatalogDeluxeOnlyMusicFirst = 23;

struct SoundPiece {
  int fileNumber;        // BGMnn / SEnn number, from 1
  bool music;
  std::uint32_t rate;    // frames per second
  int channels;
  int bits;
  std::uint32_t milliseconds;
  bool loop;
  // Bytes of sample data in the file.
  constexpr std::uint32_t DataBytes() const {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(channels * bits / 8) *
                                      milliseconds / 1000u);
  }
};

// Piece `deluxeId` (0-100) as `deluxe` or standard edition files hold it.
constexpr SoundPiece CatalogPiece(int deluxeId, bool deluxe) {
  if (deluxeId < CatalogMusicCount) {
    const int n = deluxeId;
    // Pieces 0, 14 and 21 play once; every other piece repeats.
    const bool loop = !(n == 0 || n == 14 || n == 21);
    return SoundPiece{n + 1, true, 44100, 2, 16, 1500u + static_cast<std::uint32_t>(n % 4) * 250u, loop};
  }
  const int e = deluxeId - CatalogMusicCount;
  // Effect 29 is stereo in the deluxe set only.
  const int channels = (e == 28 && deluxe) ? 2 : 1;
  return SoundPiece{e + 1, false, 22050, channels, 16, 160u + static_cast<std::uint32_t>((e * 7) % 32) * 20u, false};
}

// Whether the edition has deluxe piece `deluxeId`.
constexpr bool CatalogHasPiece(int deluxeId, bool deluxe) {
  return deluxe || deluxeId < CatalogDeluxeOnlyMusicFirst || deluxeId >= CatalogMusicCount;
}

static_assert(CatalogPiece(0, true).DataBytes() == 44100u * 4u * 3u / 2u);
static_assert(CatalogPiece(26, true).DataBytes() == 22050u * 2u * 160u / 1000u);
