#pragma once
// Story flags of the game header and the two per-scenario bitsets: the event
// bits (unique monsters and characters that left play, by template number)
// and the met bits (characters met, by portrait id).

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int ScenarioFlagCount = 160;

// Out-of-range flag numbers are ignored (tests answer 0).
void SetScenarioFlag(int n);
void ClearScenarioFlag(int n);
int TestScenarioFlag(int n);

struct ScenarioBitset {
  std::uint8_t* bytes = nullptr;
  std::int32_t bitCount = 0;
  std::int32_t byteCount = 0;
};
extern ScenarioBitset ScenarioEventBits;
extern ScenarioBitset MetCharaBits;

int AllocEventBits();
int AllocMetBits(int difficulty);
void FreeScenarioBits();

// Bit numbers out of the set's range are ignored (tests answer 0).
void SetEventBit(std::uint16_t n);
int TestEventBit(std::uint16_t n);
void SetMetBit(int templateNumber, int portrait);
int TestMetBit(int templateNumber, int portrait);

// File image of a bitset: int32 bit count, int32 byte count, the bytes (the
// save parts 15c and 16c read it back).
std::vector<std::uint8_t> BitsetImage(const ScenarioBitset& set);

// The difficulty of the running scenario (1-3).
void SetScenarioDifficulty(int difficulty);
int ScenarioDifficulty();

// Flags the roster sets from the royal family's fates.
inline constexpr int FlagFirstPrincessMissing = 12;   // captive or living under another name
inline constexpr int FlagSecondPrincessMissing = 13;  // captive or living under another name
inline constexpr int FlagKingCaptive = 14;
inline constexpr int FlagQueenCaptive = 15;
inline constexpr int FlagKingAway = 32;
inline constexpr int FlagQueenAway = 33;

// Flags the world generator sets.
// Set unless the final dungeon lies in the mountain special area; set when it
// lies in the sea special area.
inline constexpr int FlagFinalNotInMountains = 46;
inline constexpr int FlagFinalInSea = 47;
// The sealed route to the final dungeon: exactly one of 50-58 is set, named
// by what opens the way.
inline constexpr int FlagRouteTeleportScroll = 50;
inline constexpr int FlagRouteFreezeScroll = 51;
inline constexpr int FlagRouteEarthScroll = 52;
inline constexpr int FlagRouteWaterScroll = 53;
inline constexpr int FlagRouteRainbowJewel = 54;
inline constexpr int FlagRouteFerrymanHorn = 55;
inline constexpr int FlagRouteMoonChalice = 56;
inline constexpr int FlagRouteTimeScroll = 57;
inline constexpr int FlagRouteWakingBell = 58;
// The hidden town is one of the two kinds that keep a stock item.
inline constexpr int FlagHiddenTownStock = 59;
// The story flags cleared before the routes are drawn.
inline constexpr int FirstStoryFlag = FlagRouteTeleportScroll;
inline constexpr int LastStoryFlag = FlagHiddenTownStock;

// A general rumour has named the special town (it is told once).
inline constexpr int FlagSpecialTownTold = 66;

// Named flags.
inline int IsFlag0Set() { return TestScenarioFlag(0) == 1; }
inline void SetFlag0() { SetScenarioFlag(0); }
inline void SetFlag1() { SetScenarioFlag(1); }
inline int IsFlag2Set() { return TestScenarioFlag(2) == 1; }
inline void SetFlag2() { SetScenarioFlag(2); }
inline int IsFlag24Set() { return TestScenarioFlag(24) == 1; }
inline void SetFlag24() { SetScenarioFlag(24); }
inline int IsFlag47Set() { return TestScenarioFlag(FlagFinalInSea) == 1; }
inline int IsFlag60Set() { return TestScenarioFlag(60) == 1; }
inline void SetFlag60() { SetScenarioFlag(60); }
inline int IsFlag61Set() { return TestScenarioFlag(61) == 1; }
inline void SetFlag61() { SetScenarioFlag(61); }
inline int IsFlag62Set() { return TestScenarioFlag(62) == 1; }
inline void SetFlag62() { SetScenarioFlag(62); }
inline int IsFlag63Set() { return TestScenarioFlag(63) == 1; }
inline void SetFlag63() { SetScenarioFlag(63); }
inline int IsFlag64Set() { return TestScenarioFlag(64) == 1; }
inline void SetFlag64() { SetScenarioFlag(64); }
inline int IsFlag65Set() { return TestScenarioFlag(65) == 1; }
inline void SetFlag65() { SetScenarioFlag(65); }
inline int IsFlag66Set() { return TestScenarioFlag(66) == 1; }
inline void SetFlag66() { SetScenarioFlag(66); }
inline int IsFlag67Set() { return TestScenarioFlag(67) == 1; }
inline void SetFlag67() { SetScenarioFlag(67); }

// The flag of a site code: 0-6, 240 and 241 have their own flags; any other
// code is taken as the flag number itself.
int IsSiteFlagSet(int siteCode);
// The first of the treasure items 280-284 that exists (as an item of kind
// 6) decides: 1 when its position 0-4 is n, or, when none exists, n is 255.
int IsHeldTreasureIndex(int n);
inline int HeldTreasureItem(int i) { return 280 + i; }
// 1 when a + 3 is the scenario's town count (singles out index 7).
int IsSeventhIndex(int a);
