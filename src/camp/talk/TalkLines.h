#pragma once
// The lines companions say when the player talks with them: one table of
// texts in groups, each group a run of the table. Circled digits are words of
// the speaker's speech style (expanded when the line is spoken); ■, ● and ▲
// are names the line's generator fills in.

enum TalkGroup : int {
  TalkPeaceful,  // personality: peaceful
  TalkCombative,  // personality: combative
  TalkSelfWilled,  // personality: self-willed
  TalkConsiderate,  // personality: considerate
  TalkBrave,  // personality: brave
  TalkTimid,  // personality: timid
  TalkWeakMonsterType,  // weakness: monster type (■ = the monster type)
  TalkWeakFire,  // weakness: fire
  TalkWeakCold,  // weakness: cold
  TalkWeakThunder,  // weakness: thunder
  TalkDislikedMonster,  // disliked monster (■ = the monster type)
  TalkStamina,  // aptitude: stamina
  TalkMagicPower,  // aptitude: magic power
  TalkKnowledge,  // aptitude: knowledge
  TalkStrength,  // aptitude: strength
  TalkCharm,  // aptitude: charm
  TalkAgility,  // aptitude: agility
  TalkDexterity,  // aptitude: dexterity
  TalkPerception,  // aptitude: perception
  TalkHighSpirits,  // high spirits
  TalkLowSpirits,  // low spirits
  TalkSelfGeneral,  // self, general
  TalkMutual,  // mutual
  TalkLikes,  // likes
  TalkDislikes,  // dislikes
  TalkLeastLiked,  // least liked
  TalkMostLiked,  // most liked
  TalkCompanionsGeneral,  // companions, general (no marker)
  TalkFinalBattleNear,  // final battle near (■ = character 1)
  TalkFinalFortress,  // final fortress (■ = character 1, ● = region, ▲ = dungeon)
  TalkTripStage12,  // trip stage 1-2
  TalkTripStage34,  // trip stage 3-4
  TalkTripStage5,  // trip stage 5
  TalkNextTown,  // next town (■ = town, ● = region)
  TalkNextDungeon,  // next dungeon (■ = dungeon, ● = region)
  TalkFairyTown,  // fairy town
  TalkMistyTown,  // misty town
  TalkMirageTown,  // mirage town
  TalkFortuneHint,  // fortune teller hint (■ = place)
  TalkAdventureGeneral,  // adventure, general
  TalkGroupCount,
};

struct TalkGroupSpan {
  int start;
  int size;
};

inline constexpr TalkGroupSpan TalkGroups[TalkGroupCount] = {
    {0, 7},  // TalkPeaceful
    {7, 7},  // TalkCombative
    {14, 8},  // TalkSelfWilled
    {22, 5},  // TalkConsiderate
    {27, 8},  // TalkBrave
    {35, 7},  // TalkTimid
    {42, 7},  // TalkWeakMonsterType
    {49, 4},  // TalkWeakFire
    {53, 4},  // TalkWeakCold
    {57, 5},  // TalkWeakThunder
    {62, 9},  // TalkDislikedMonster
    {71, 5},  // TalkStamina
    {76, 7},  // TalkMagicPower
    {83, 5},  // TalkKnowledge
    {88, 5},  // TalkStrength
    {93, 6},  // TalkCharm
    {99, 7},  // TalkAgility
    {106, 5},  // TalkDexterity
    {111, 5},  // TalkPerception
    {116, 5},  // TalkHighSpirits
    {121, 5},  // TalkLowSpirits
    {126, 13},  // TalkSelfGeneral
    {139, 8},  // TalkMutual
    {147, 9},  // TalkLikes
    {156, 9},  // TalkDislikes
    {165, 9},  // TalkLeastLiked
    {174, 10},  // TalkMostLiked
    {184, 15},  // TalkCompanionsGeneral
    {199, 6},  // TalkFinalBattleNear
    {205, 6},  // TalkFinalFortress
    {211, 8},  // TalkTripStage12
    {219, 9},  // TalkTripStage34
    {228, 6},  // TalkTripStage5
    {234, 7},  // TalkNextTown
    {241, 5},  // TalkNextDungeon
    {246, 5},  // TalkFairyTown
    {251, 5},  // TalkMistyTown
    {256, 5},  // TalkMirageTown
    {261, 9},  // TalkFortuneHint
    {270, 21},  // TalkAdventureGeneral
};
inline constexpr int TalkLineCount = 291;
extern const char* const TalkLines[TalkLineCount];

// Every group follows the one before it and the last ends the table.
constexpr bool TalkGroupsAreContiguous() {
  int next = 0;
  for (const TalkGroupSpan& g : TalkGroups) {
    if (g.start != next || g.size <= 0) return false;
    next = g.start + g.size;
  }
  return next == TalkLineCount;
}
static_assert(TalkGroupsAreContiguous());
static_assert(TalkLineCount == 291);

