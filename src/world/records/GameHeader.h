#pragma once
// The game header: the record at the head of the game state. It is saved raw
// as the first block of a slot's header part, so its layout is a file format:
// packed, little-endian, 400 bytes (standard edition 260; everything from
// byte 260 on is absent from its file image, GameHeaderSize, and unused).

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");

#pragma pack(push, 1)

// The player's options, bytes 235-259 of the header. The deluxe autosave word
// at 260 belongs to them too (see GameOptionsCopySize).
struct GameOptions {
  std::uint8_t animationSpeed;   // 1-4
  std::uint8_t messageSpeed;     // 0 waits for a key, 1-4
  std::uint8_t battleMessageSpeed;
  std::uint8_t musicOn;
  std::uint8_t effectsOn;
  std::uint8_t controlMode;      // 0 mouse, 1 keyboard, 2 keyboard and mouse
  std::uint8_t movementSpeed;    // 1-4
  std::uint8_t mouseSpeed;       // 1-4; the engine is given 2 x value - 2
  std::uint8_t allOrderSlots[8];
  std::uint8_t unitOrderSlots[8];
  std::uint8_t worldMapMusic;    // 0 the first tune, other values the second
};

struct PriorityEventPair {
  std::int16_t done;
  std::int16_t eventNumber;  // -1 (0xffff) empty
};

struct GameHeader {
  std::int32_t slotNumber;
  std::uint8_t scenarioFlags[20];
  std::uint8_t skipPermutation[18];
  std::uint8_t scenarioCode[5];
  std::uint8_t battlefieldSkip;
  std::int32_t worldGenerationSwitch;
  std::int32_t startPosition[3];   // x, y, facing
  std::int32_t hasSiteKind5;
  std::int32_t hasSiteKind3;
  std::int32_t hasSiteKind4;
  std::uint8_t reserved76[12];
  std::int32_t questCell[2];
  std::uint8_t reserved96[12];
  std::int32_t storySwitch108;
  std::uint8_t reserved112[4];
  std::int32_t storySwitch116;
  std::uint8_t reserved120[4];
  std::int32_t specialQuestFinished;
  std::uint8_t specialQuestKind;
  std::int32_t specialQuestStarted;
  std::int32_t fieldSwitch133;
  // 1 once the fortune teller told of the sealed weapon (OmenDue);
  // the detection and the look-around in a town look for the hidden
  // labyrinth entrance only then.
  std::int32_t sealedWeaponForetold;
  std::uint8_t capturedItemTaken;
  std::int32_t capturedItemWaiting;
  std::int32_t capturedItemSerial;
  std::uint8_t reserved150[3];
  // Calendar and clock.
  std::uint32_t clock;
  std::int32_t unitsPerDay;
  std::int32_t nextPartMarks[4];
  std::uint8_t partOfDay;
  std::uint16_t monthsPerYear;
  std::uint16_t daysPerMonth;
  std::uint16_t startYear;
  std::uint16_t startMonth;
  std::uint16_t startDay;
  std::uint16_t firstDoubleMonth;
  std::uint16_t year;
  std::uint16_t month;
  std::uint16_t day;
  std::uint16_t doubleMonth;
  char eraName[7];
  char monthText[11];
  std::uint8_t monthNameIndex[14];  // [m - 1] for month m; 255 past the year's end
  std::uint8_t secondNameIndex;
  std::int32_t sleptToday;
  GameOptions options;
  std::int32_t autoSave;
  // The temple's and the fortune teller's words; the
  // companion conversation reads 344-360 and 388.
  std::int32_t missionTold;            // 264 the temple told the hero's mission
  std::int32_t summonPrologueShown;    // 268
  PriorityEventPair priorityEvents[16];
  std::int32_t wayItemUnsealed;        // 336 the temple unsealed the route's item
  std::int32_t missionToldFirstVisit;  // 340 the mission was told on the first visit
  std::int32_t strongholdTold;         // 344 the temple named the enemy's stronghold
  std::int32_t wayClosed;              // 348 the way is closed: the key person is to be found
  std::int32_t lastGuidedTown;         // 352 the town the temple pointed to last, -1 none
  std::int32_t lastGuidedDungeon;      // 356 the dungeon the temple pointed to last, -1 none
  std::int32_t movingTownEntered;      // 360
  std::int32_t siteProphecyTold;       // 364 the fortune teller told a site prophecy
  std::int32_t newQuestFlags;          // 368 bit k: a quest has begun in slot k (the letter check)
  std::int32_t routeItemTown;          // 372 the town of the last sealed-route item told, -1 none
  std::int32_t keyLightDungeon;        // 376 the dungeon of the last key light, -1 none
  std::int32_t keyLightKeys[2];        // 380, 384 its keys, -1 none
  std::int32_t questHintTold[3];       // 388 + 4 k: event | page << 16 of slot k's last hint, -1 none
};

#pragma pack(pop)

inline constexpr std::size_t GameHeaderRecordSize = 400;
inline constexpr std::size_t GameOptionsOffset = 235;

static_assert(sizeof(GameOptions) == 25);
static_assert(sizeof(PriorityEventPair) == 4);
static_assert(sizeof(GameHeader) == GameHeaderRecordSize);
static_assert(offsetof(GameHeader, scenarioFlags) == 4);
static_assert(offsetof(GameHeader, skipPermutation) == 24);
static_assert(offsetof(GameHeader, scenarioCode) == 42);
static_assert(offsetof(GameHeader, battlefieldSkip) == 47);
static_assert(offsetof(GameHeader, worldGenerationSwitch) == 48);
static_assert(offsetof(GameHeader, startPosition) == 52);
static_assert(offsetof(GameHeader, hasSiteKind5) == 64);
static_assert(offsetof(GameHeader, hasSiteKind4) == 72);
static_assert(offsetof(GameHeader, questCell) == 88);
static_assert(offsetof(GameHeader, storySwitch108) == 108);
static_assert(offsetof(GameHeader, storySwitch116) == 116);
static_assert(offsetof(GameHeader, specialQuestFinished) == 124);
static_assert(offsetof(GameHeader, specialQuestKind) == 128);
static_assert(offsetof(GameHeader, specialQuestStarted) == 129);
static_assert(offsetof(GameHeader, fieldSwitch133) == 133);
static_assert(offsetof(GameHeader, sealedWeaponForetold) == 137);
static_assert(offsetof(GameHeader, capturedItemTaken) == 141);
static_assert(offsetof(GameHeader, capturedItemWaiting) == 142);
static_assert(offsetof(GameHeader, capturedItemSerial) == 146);
static_assert(offsetof(GameHeader, clock) == 153);
static_assert(offsetof(GameHeader, unitsPerDay) == 157);
static_assert(offsetof(GameHeader, nextPartMarks) == 161);
static_assert(offsetof(GameHeader, partOfDay) == 177);
static_assert(offsetof(GameHeader, monthsPerYear) == 178);
static_assert(offsetof(GameHeader, daysPerMonth) == 180);
static_assert(offsetof(GameHeader, startYear) == 182);
static_assert(offsetof(GameHeader, startMonth) == 184);
static_assert(offsetof(GameHeader, startDay) == 186);
static_assert(offsetof(GameHeader, firstDoubleMonth) == 188);
static_assert(offsetof(GameHeader, year) == 190);
static_assert(offsetof(GameHeader, month) == 192);
static_assert(offsetof(GameHeader, day) == 194);
static_assert(offsetof(GameHeader, doubleMonth) == 196);
static_assert(offsetof(GameHeader, eraName) == 198);
static_assert(offsetof(GameHeader, monthText) == 205);
static_assert(offsetof(GameHeader, monthNameIndex) == 216);
static_assert(offsetof(GameHeader, secondNameIndex) == 230);
static_assert(offsetof(GameHeader, sleptToday) == 231);
static_assert(offsetof(GameHeader, options) == GameOptionsOffset);
static_assert(offsetof(GameHeader, options.controlMode) == 240);
static_assert(offsetof(GameHeader, options.mouseSpeed) == 242);
static_assert(offsetof(GameHeader, options.allOrderSlots) == 243);
static_assert(offsetof(GameHeader, options.unitOrderSlots) == 251);
static_assert(offsetof(GameHeader, options.worldMapMusic) == 259);
static_assert(offsetof(GameHeader, autoSave) == 260);
static_assert(offsetof(GameHeader, missionTold) == 264);
static_assert(offsetof(GameHeader, summonPrologueShown) == 268);
static_assert(offsetof(GameHeader, priorityEvents) == 272);
static_assert(offsetof(GameHeader, wayItemUnsealed) == 336);
static_assert(offsetof(GameHeader, missionToldFirstVisit) == 340);
static_assert(offsetof(GameHeader, strongholdTold) == 344);
static_assert(offsetof(GameHeader, wayClosed) == 348);
static_assert(offsetof(GameHeader, lastGuidedTown) == 352);
static_assert(offsetof(GameHeader, lastGuidedDungeon) == 356);
static_assert(offsetof(GameHeader, movingTownEntered) == 360);
static_assert(offsetof(GameHeader, siteProphecyTold) == 364);
static_assert(offsetof(GameHeader, newQuestFlags) == 368);
static_assert(offsetof(GameHeader, routeItemTown) == 372);
static_assert(offsetof(GameHeader, keyLightDungeon) == 376);
static_assert(offsetof(GameHeader, keyLightKeys) == 380);
static_assert(offsetof(GameHeader, questHintTold) == 388);

extern GameHeader g_GameHeader;

// The sixteen event numbers a slot's preset list is read into before they
// are copied into the header's priority-event list (deluxe edition).
inline constexpr std::size_t PriorityEventBufferSize = 32;
extern std::uint8_t g_PriorityEventBuffer[PriorityEventBufferSize];

// The header reset with the option defaults (persistent-data start).
void ResetGameHeader();
// The same reset leaving the options zero (persistent-data stop).
void ClearGameHeader();

// File image of the header: exactly GameHeaderSize bytes.
void WriteGameHeaderImage(const GameHeader& header, std::uint8_t* out);
void ReadGameHeaderImage(GameHeader& header, const std::uint8_t* in);
