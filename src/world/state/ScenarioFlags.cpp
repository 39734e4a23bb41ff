/*
 * Keeps one-bit facts about the scenario: story flags in the game header's array, event and met
 * bits in heap buffers that the Alloc functions must create first. Before that, and after
 * FreeScenarioBits, setting such a bit does nothing and a test answers 0. In all three, number n
 * is bit n % 8 of byte n / 8, so 58 is bit 2 of byte 7.
 */
#include "world/state/ScenarioFlags.h"

#include <cstring>
#include <new>

#include "edition/Edition.h"

#include "world/items/ItemRegistry.h"
#include "world/gen/ScenarioServices.h"
#include "world/records/GameHeader.h"

ScenarioBitset ScenarioEventBits;
ScenarioBitset MetCharaBits;

namespace {
int g_difficulty = 1;

void SetBit(ScenarioBitset& set, int n) {
  if (set.bytes == nullptr || n < 0 || n / 8 >= set.byteCount) return;
  set.bytes[n / 8] = static_cast<std::uint8_t>(set.bytes[n / 8] | (1u << (n % 8)));
}

int TestBit(const ScenarioBitset& set, int n) {
  if (set.bytes == nullptr || n < 0 || n / 8 >= set.byteCount) return 0;
  return (set.bytes[n / 8] >> (n % 8)) & 1;
}

// Frees the old buffer first, so it can be called again for a new scenario. The new bytes start at
// zero, and on failure both counts are 0 beside the null pointer.
int AllocBitset(ScenarioBitset& set, int bits, int bytes) {
  delete[] set.bytes;
  set.bytes = new (std::nothrow) std::uint8_t[bytes]();
  set.bitCount = set.bytes != nullptr ? bits : 0;
  set.byteCount = set.bytes != nullptr ? bytes : 0;
  return set.bytes != nullptr ? 1 : 0;
}

void FreeBitset(ScenarioBitset& set) {
  delete[] set.bytes;
  set = ScenarioBitset{};
}

// These two templates have bits of their own above 400, whatever their portrait.
int MetBitIndex(int templateNumber, int portrait) {
  if (templateNumber == 120) return 401;
  if (templateNumber == 202) return 402;
  return portrait;
}
}  // namespace

void SetScenarioFlag(int n) {
  if (n < 0 || n >= ScenarioFlagCount) return;
  g_GameHeader.scenarioFlags[n / 8] = static_cast<std::uint8_t>(g_GameHeader.scenarioFlags[n / 8] | (1u << (n % 8)));
}

void ClearScenarioFlag(int n) {
  if (n < 0 || n >= ScenarioFlagCount) return;
  g_GameHeader.scenarioFlags[n / 8] = static_cast<std::uint8_t>(g_GameHeader.scenarioFlags[n / 8] & ~(1u << (n % 8)));
}

int TestScenarioFlag(int n) {
  if (n < 0 || n >= ScenarioFlagCount) return 0;
  return (g_GameHeader.scenarioFlags[n / 8] >> (n % 8)) & 1;
}

int AllocEventBits() { return AllocBitset(ScenarioEventBits, 400, 50); }

int AllocMetBits(int difficulty) {
  // The size comes to 51 bytes, room for bits 0-407. Numbers 401 and 402 need that last byte; they
  // pass because SetBit and TestBit check against the byte count, not the bit count of 400.
  if (!AllocBitset(MetCharaBits, 400, (400 + 9) / 8)) return 0;
  // At difficulty 1 all characters count as met from the start.
  if (difficulty == 1) std::memset(MetCharaBits.bytes, 0xff, static_cast<std::size_t>(MetCharaBits.byteCount));
  return 1;
}

void FreeScenarioBits() {
  FreeBitset(ScenarioEventBits);
  FreeBitset(MetCharaBits);
}

void SetEventBit(std::uint16_t n) { SetBit(ScenarioEventBits, n); }
int TestEventBit(std::uint16_t n) { return TestBit(ScenarioEventBits, n); }
void SetMetBit(int templateNumber, int portrait) { SetBit(MetCharaBits, MetBitIndex(templateNumber, portrait)); }
int TestMetBit(int templateNumber, int portrait) { return TestBit(MetCharaBits, MetBitIndex(templateNumber, portrait)); }

std::vector<std::uint8_t> BitsetImage(const ScenarioBitset& set) {
  std::vector<std::uint8_t> image(8 + static_cast<std::size_t>(set.byteCount));
  std::memcpy(image.data(), &set.bitCount, 4);
  std::memcpy(image.data() + 4, &set.byteCount, 4);
  if (set.byteCount > 0) std::memcpy(image.data() + 8, set.bytes, static_cast<std::size_t>(set.byteCount));
  return image;
}

void SetScenarioDifficulty(int difficulty) { g_difficulty = difficulty; }
int ScenarioDifficulty() { return g_difficulty; }

// Code 0 reads flag 52 and code 6 flag 55, while code 59 reads flag 59 itself.
int IsSiteFlagSet(int siteCode) {
  static const int kFlags[7] = {52, 53, 50, 51, 54, 56, 55};
  if (siteCode >= 0 && siteCode <= 6) return TestScenarioFlag(kFlags[siteCode]);
  if (siteCode == 240) return TestScenarioFlag(57);
  if (siteCode == 241) return TestScenarioFlag(58);
  return TestScenarioFlag(siteCode);
}

// The search stops at the first item found: if 281 and 283 both exist, only n = 1 gives 1.
int IsHeldTreasureIndex(int n) {
  for (int i = 0; i < 5; ++i)
    if (FindItemByKind(ItemKindItem, HeldTreasureItem(i)) != NoItem) return i == n ? 1 : 0;
  return n == 255 ? 1 : 0;
}

int IsSeventhIndex(int a) {
  // The standard edition names the index itself (the town count is fixed).
  if constexpr (IsStandard) return a == 7 ? 1 : 0;
  return a + 3 == ScenarioTownCount() ? 1 : 0;
}
