#pragma once
// What a caller hands the battle task and gets back: the request record,
// the run flags of the running battle and the meeting's block.

#include <cstddef>
#include <cstdint>

#include "world/groups/EncounterGroup.h"

// Battle kinds (the request's Kind).
enum BattleKindCode : std::uint8_t {
  BattleKindPlain = 0,
  BattleKindTouched = 1,
  BattleKindMeetingFight = 2,
  BattleKindSurprised = 3,
  BattleKindAmbush = 4,
  BattleKindScene = 6,
  BattleKindFieldOnly = 7,
  BattleKindDoubles = 9,
  BattleKindStory48 = 10,
  BattleKindStory49 = 16,
};

// Outcomes.
inline constexpr std::uint8_t OutcomeWon = 0;
inline constexpr std::uint8_t OutcomeFled = 16;
inline constexpr std::uint8_t OutcomeSpecialWin32 = 32;
inline constexpr std::uint8_t OutcomeSpecialWin33 = 33;
inline constexpr std::uint8_t OutcomeLost = 255;
// Results of group members.
inline constexpr std::uint8_t GroupResultAbsent = 0;
inline constexpr std::uint8_t GroupResultOnField = 1;
inline constexpr std::uint8_t GroupResultLeft = 16;
inline constexpr std::uint8_t GroupResultFell = 255;
inline constexpr std::int32_t NoEscapeSide = 255;
inline constexpr std::int32_t NoAwakeSlot = -1;

#pragma pack(push, 1)
struct BattleRequest {
  std::uint8_t kind;
  std::int32_t expSum;
  std::int32_t goldSum;
  std::int32_t specialFlag;
  std::int32_t bonusFlag;
  std::int32_t leaderTurns;
  std::uint8_t outcome;
  std::uint8_t memberResults[5];
  std::uint8_t groupResults[5];
  std::int32_t escapeSide;  // 0 north, 1 west, 2 east, 3 south, 255 none
  std::int32_t fieldBuilt;
  std::int32_t awakeSlot;
  std::int32_t done;
};
#pragma pack(pop)
static_assert(sizeof(BattleRequest) == 48);
static_assert(offsetof(BattleRequest, expSum) == 1);
static_assert(offsetof(BattleRequest, leaderTurns) == 17);
static_assert(offsetof(BattleRequest, outcome) == 21);
static_assert(offsetof(BattleRequest, memberResults) == 22);
static_assert(offsetof(BattleRequest, groupResults) == 27);
static_assert(offsetof(BattleRequest, escapeSide) == 32);
static_assert(offsetof(BattleRequest, fieldBuilt) == 36);
static_assert(offsetof(BattleRequest, awakeSlot) == 40);
static_assert(offsetof(BattleRequest, done) == 44);

// The running battle's flags; cleared with the battle state.
struct BattleRunFlags {
  std::uint8_t battleKind = 0;
  std::int32_t turnsRunning = 0;
  std::int32_t battleEnded = 0;
};
extern BattleRunFlags g_BattleRunFlags;

// Meeting results.
inline constexpr std::int32_t MeetJoins = 1;
inline constexpr std::int32_t MeetFight = 3;
inline constexpr std::int32_t MeetPart = 6;

struct MeetingBlock {
  std::int32_t leaderChara = NoLeaderChara;
  Combatant* firstMember = nullptr;
  std::int32_t meetResult = 0;
  std::int32_t provoked = 0;
  std::int32_t menuDone = 0;
  BattleRequest fightRequest{};
  std::int32_t taskDone = 0;
};

// The request a starter that found no free task answers with: not fought.
void MarkRequestNotFought(BattleRequest& request);
