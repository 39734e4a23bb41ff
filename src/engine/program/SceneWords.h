#pragma once
// The scene words: plain 32-bit words in one block of static storage. The save
// system writes this block whole (93 bytes from its first word) as one part of
// a slot file, so the order and width of these words is part of that layout.

#include <cstddef>
#include <cstdint>

inline constexpr std::int32_t SceneNone = -1;
inline constexpr std::int32_t SceneBoot = 0;
inline constexpr std::int32_t SceneOpening = 500;
inline constexpr std::int32_t SceneEnding = 2000;
inline constexpr std::int32_t SceneMainMenu = 3000;
inline constexpr std::int32_t SceneCovered = 5000;   // camp, facility or other full screen
inline constexpr std::int32_t ScenePlay = 6000;
inline constexpr std::int32_t SceneBattleField = 9000;
inline constexpr std::int32_t SceneGameOver = 10000;
inline constexpr std::int32_t SceneQuit = 0xffff;

inline constexpr std::int32_t LocationWorldMap = 6000;
inline constexpr std::int32_t LocationDungeon = 7000;
inline constexpr std::int32_t LocationTown = 8000;

inline constexpr std::size_t SceneBlockSaveSize = 93;

#pragma pack(push, 1)
struct SceneBlock {
  std::int32_t firstWord;
  std::int32_t nextScene;
  std::int32_t currentScene;
  std::int32_t gameOverPending;
  std::int32_t locationKind;
  // The field's party position words, with the further words kept between
  // them (saved and restored, not read by anything yet).
  std::int32_t word20;
  std::int32_t worldX, worldY, worldFacing;   // WorldPosition
  std::uint8_t worldPlaceKind;                // 0 nothing, 1 town, 2 dungeon under the party
  std::int32_t worldPlaceIndex;               // the town index (the dungeon's while on one)
  std::int32_t word41;
  std::int32_t townX, townY, townFacing;      // TownPosition
  std::int32_t dungeonIndex, dungeonFloor;    // DungeonPosition
  std::int32_t word65;
  std::int32_t dungeonX, dungeonY, dungeonFacing;
  std::uint8_t tailWords[12];
};
#pragma pack(pop)
static_assert(sizeof(SceneBlock) == SceneBlockSaveSize);
static_assert(offsetof(SceneBlock, nextScene) == 4);
static_assert(offsetof(SceneBlock, currentScene) == 8);
static_assert(offsetof(SceneBlock, gameOverPending) == 12);
static_assert(offsetof(SceneBlock, locationKind) == 16);
static_assert(offsetof(SceneBlock, worldX) == 24);
static_assert(offsetof(SceneBlock, worldFacing) == 32);
static_assert(offsetof(SceneBlock, worldPlaceKind) == 36);
static_assert(offsetof(SceneBlock, worldPlaceIndex) == 37);
static_assert(offsetof(SceneBlock, townX) == 45);
static_assert(offsetof(SceneBlock, townFacing) == 53);
static_assert(offsetof(SceneBlock, dungeonIndex) == 57);
static_assert(offsetof(SceneBlock, dungeonFloor) == 61);
static_assert(offsetof(SceneBlock, dungeonX) == 69);
static_assert(offsetof(SceneBlock, dungeonFacing) == 77);

extern SceneBlock g_SceneBlock;

inline std::int32_t& NextScene = g_SceneBlock.nextScene;
inline std::int32_t& CurrentScene = g_SceneBlock.currentScene;
inline std::int32_t& GameOverPending = g_SceneBlock.gameOverPending;
inline std::int32_t& LocationKind = g_SceneBlock.locationKind;

// Sets every word from the party's position on (world, town and dungeon
// positions and the words kept between them) to 0, as the program starts
// with them: a new game starts there, whatever an earlier game left.
void ClearPartyPositionWords();

// The town the party is in (its index), -1 outside towns.
inline int CurrentTownIndex() { return LocationKind == LocationTown ? g_SceneBlock.worldPlaceIndex : -1; }
// The world-map cell where the party stands.
inline void PartyWorldCell(int* x, int* y) {
  *x = g_SceneBlock.worldX;
  *y = g_SceneBlock.worldY;
}
