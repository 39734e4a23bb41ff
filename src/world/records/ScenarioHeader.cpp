/*
 * Copies the scenario header's fixed fields to and from their packed file image, and empties the
 * global header. The dungeon and town arrays do not pass through the image; only their counts and
 * byte totals do.
 */
#include "world/records/ScenarioHeader.h"

#include <cstring>

ScenarioHeader g_ScenarioHeader;

void WriteScenarioHeaderImage(const ScenarioHeader& s, std::uint8_t* out) {
  // Zeroing the image is what makes both array placeholders 0, since nothing below sets them.
  ScenarioHeaderImage image{};
  std::memcpy(image.castleName, s.castleName, sizeof image.castleName);
  std::memcpy(image.castleWords, s.castleWords, sizeof image.castleWords);
  std::memcpy(image.pairExists, s.pairExists, sizeof image.pairExists);
  std::memcpy(image.reserved49, s.reserved49, sizeof image.reserved49);
  image.dungeonCount = s.dungeonCount;
  image.exitTotal = s.exitTotal;
  image.dungeonBytes = s.dungeonBytes;
  image.townCount = s.townCount;
  image.townBytes = s.townBytes;
  std::memcpy(out, &image, sizeof image);
}

void ReadScenarioHeaderImage(ScenarioHeader& s, const std::uint8_t* in) {
  ScenarioHeaderImage image;
  std::memcpy(&image, in, sizeof image);
  std::memcpy(s.castleName, image.castleName, sizeof s.castleName);
  std::memcpy(s.castleWords, image.castleWords, sizeof s.castleWords);
  std::memcpy(s.pairExists, image.pairExists, sizeof s.pairExists);
  std::memcpy(s.reserved49, image.reserved49, sizeof s.reserved49);
  // The counts now describe arrays this function has not touched; the caller must fill them to
  // match.
  s.dungeonCount = image.dungeonCount;
  s.exitTotal = image.exitTotal;
  s.dungeonBytes = image.dungeonBytes;
  s.townCount = image.townCount;
  s.townBytes = image.townBytes;
}

void FreeScenarioSites() {
  ScenarioHeader& s = g_ScenarioHeader;
  s.dungeons.clear();
  // clear() alone keeps the capacity; shrink_to_fit() asks for it back. exitTotal keeps its value
  // here.
  s.dungeons.shrink_to_fit();
  s.towns.clear();
  s.towns.shrink_to_fit();
  s.dungeonCount = s.dungeonBytes = 0;
  s.townCount = s.townBytes = 0;
}

void ClearScenarioHeader() {
  FreeScenarioSites();
  g_ScenarioHeader = ScenarioHeader{};
}
