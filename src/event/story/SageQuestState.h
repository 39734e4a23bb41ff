#pragma once
// The special quests' record (saved whole as part 18c): which quest the
// scenario runs, the sage of the first town and each quest's own words. The
// standard edition's file image has the shorter unit and no fairy quest's
// words (the fairy words stay unused there).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/records/CharaRecord.h"

// Quest types.
inline constexpr int QuestNone = 0;
inline constexpr int QuestSword = 1;
inline constexpr int QuestSpirits = 2;
inline constexpr int QuestScythe = 3;
inline constexpr int QuestDragon = 4;
inline constexpr int QuestFairies = 5;

// The active byte.
inline constexpr std::uint8_t QuestIdle = 0;
inline constexpr std::uint8_t QuestUnderWay = 1;
inline constexpr std::uint8_t QuestCompanionAway = 2;

inline constexpr int DragonStoneCount = 8;
inline constexpr int SpiritKindCount = 4;
// The towns the sage may name for a meeting: meetingTown is one of 0-6 (-1 none).
inline constexpr int MeetingTownCount = 7;
inline constexpr int SpiritsWonCount = 3;
inline constexpr std::int32_t NoBearer = -1;
inline constexpr std::int32_t NoFairyBearer = 0xffff;

#pragma pack(push, 1)
struct SpecialQuestState {
  std::uint8_t active;
  std::uint8_t type;
  std::uint8_t done;
  std::uint8_t reserved3[4];
  std::int32_t sageX;
  std::int32_t sageY;
  UnitRecord sage;
  // The sword.
  std::int32_t companion;
  std::int32_t companionLevel;
  std::int32_t companionChosen;
  std::int32_t stage;
  std::int32_t reserved370;
  std::int32_t letterLevel;
  std::int32_t letterSerial;
  std::int32_t meetingTown;
  std::int32_t deadline;
  // The spirits.
  std::int32_t spiritCalls[SpiritKindCount];
  std::int32_t spiritsWon[SpiritsWonCount];
  std::int32_t spiritBearer;
  // The scythe.
  std::int32_t battleCounter;
  std::int32_t scytheBearer;
  // The dragon crown.
  std::int32_t stoneFound[DragonStoneCount];
  std::int32_t dragonBearer;
  // The fairies (deluxe edition).
  std::int32_t fairyBearer;
  std::int32_t returnKind;
  std::int32_t returnPlace;
  std::int32_t returnFloor;
  std::int32_t returnX;
  std::int32_t returnY;
  std::int32_t returnMark;
  std::int32_t fairyStage;
};
#pragma pack(pop)

static_assert(sizeof(SpecialQuestState) == 498);
static_assert(offsetof(SpecialQuestState, type) == 1);
static_assert(offsetof(SpecialQuestState, done) == 2);
static_assert(offsetof(SpecialQuestState, sageX) == 7);
static_assert(offsetof(SpecialQuestState, sageY) == 11);
static_assert(offsetof(SpecialQuestState, sage) == 15);
static_assert(offsetof(SpecialQuestState, companion) == 354);
static_assert(offsetof(SpecialQuestState, stage) == 366);
static_assert(offsetof(SpecialQuestState, letterLevel) == 374);
static_assert(offsetof(SpecialQuestState, letterSerial) == 378);
static_assert(offsetof(SpecialQuestState, meetingTown) == 382);
static_assert(offsetof(SpecialQuestState, deadline) == 386);
static_assert(offsetof(SpecialQuestState, spiritCalls) == 390);
static_assert(offsetof(SpecialQuestState, spiritsWon) == 406);
static_assert(offsetof(SpecialQuestState, spiritBearer) == 418);
static_assert(offsetof(SpecialQuestState, battleCounter) == 422);
static_assert(offsetof(SpecialQuestState, scytheBearer) == 426);
static_assert(offsetof(SpecialQuestState, stoneFound) == 430);
static_assert(offsetof(SpecialQuestState, dragonBearer) == 462);
static_assert(offsetof(SpecialQuestState, fairyBearer) == 466);
static_assert(offsetof(SpecialQuestState, returnKind) == 470);
static_assert(offsetof(SpecialQuestState, returnPlace) == 474);
static_assert(offsetof(SpecialQuestState, returnFloor) == 478);
static_assert(offsetof(SpecialQuestState, returnX) == 482);
static_assert(offsetof(SpecialQuestState, returnY) == 486);
static_assert(offsetof(SpecialQuestState, returnMark) == 490);
static_assert(offsetof(SpecialQuestState, fairyStage) == 494);

extern SpecialQuestState g_SpecialQuestState;

// All 0, then -1 in the words that name nobody (0xffff the fairy bearer).
void ResetSpecialQuestState(SpecialQuestState* state);
// The record's file image, written field by field.
void WriteSpecialQuestImage(const SpecialQuestState& state, std::vector<std::uint8_t>& out);
// Reads an image of exactly the record's size, field by field; false (and
// `out` untouched) when the size is wrong. A quest the record cannot hold
// counts as done; words out of range are put back to their none values.
bool ReadSpecialQuestImage(const std::uint8_t* image, std::size_t size, SpecialQuestState* out);
// Puts every word of a loaded record into its range (see above).
void SanitizeSpecialQuestState(SpecialQuestState* state);
