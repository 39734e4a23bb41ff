#pragma once
// What a drawn quest gets once, before it begins: levels drawn for its
// pages, the dungeon and world block of their places, the names of their
// people and the moving-town mark.

inline constexpr int LevelCodeRandom = 0;
inline constexpr int LevelCodeLow = 11;    // 1-3
inline constexpr int LevelCodeMiddle = 12; // 4-6
inline constexpr int LevelCodeHigh = 13;   // 7-9
inline constexpr int PlaceLevelMax = 10;

enum EventPlaceKind : int {
  PlaceWorld = 1,
  PlaceDungeon = 2,
  PlaceTown = 3,
  PlaceCastle = 4,
  PlaceMovingTown5 = 5,
  PlaceMovingTown6 = 6,
  PlaceAsBefore = 7,
};

// When a page's scene starts (its head's SceneKind).
inline constexpr int SceneSomewhere = 1;  // 10 % a step inside the place
inline constexpr int SceneNearby = 2;     // 20 % a step in the place's block
inline constexpr int SceneMarker = 3;     // on stepping onto the page's marker
inline constexpr int SceneOnArrival = 4;

enum EventEntryKind : int {
  EntryEnd = 0,
  EntryTemplate = 1,
  EntryShopkeeper = 2,
  EntryFalcon = 11,
  EntryEarlier = 12,
  EntryLeftCompanion = 13,
  EntryEndAlt = 255,
};

// Whether an entry of that kind ends a page's list of entries.
inline bool EndsEntries(int kind) { return kind == EntryEnd || kind == EntryEndAlt; }

// The fixed name of an entry kind ("----" for 0, 1, 12, 13; null past 13).
const char* FixedEntryName(int kind);
// Whether level code `code` asks for a level drawn at set-up.
bool IsDrawnLevelCode(int code);
// The level nearest to `level` among the main world's block levels
// (danger / 2 + 1); `level` itself when the world has no blocks.
int NearestLevel(int level);
// The place level of page `page` (1-16) as far as set-up knows it: direct
// codes and drawn levels; 0 for a level relative to an earlier page.
int SetUpPageLevel(int slot, int page);
void SetUpEvent(int slot);
