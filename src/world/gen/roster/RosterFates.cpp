// The royal family's fates: the odds by adversary, the fate draws, the story
// flags they set and the family's ages.

#include <cstring>

#include "world/common/GameRandom.h"
#include "world/gen/roster/RosterInternal.h"
#include "world/state/ScenarioFlags.h"

namespace roster {

namespace {

// Up to three templates share one row, and odds[0] to odds[8] are o1 to o9 in percent.
struct OddsRow {
  int templates[3];  // 0 unused
  std::uint8_t odds[9];
};

// Every adversary template has a row.
const OddsRow kFamilyOdds[] = {
    {{214, 223, 0}, {20, 60, 30, 40, 50, 80, 40, 80, 50}},
    {{215, 216, 0}, {30, 60, 30, 40, 50, 50, 40, 80, 50}},
    {{217, 221, 222}, {40, 100, 10, 0, 100, 100, 40, 80, 50}},
    {{218, 226, 227}, {30, 60, 10, 100, 50, 50, 40, 80, 50}},
    {{219, 224, 0}, {20, 80, 40, 70, 50, 80, 40, 80, 50}},
    {{220, 0, 0}, {70, 60, 10, 0, 100, 60, 10, 70, 70}},
    {{225, 0, 0}, {20, 100, 30, 0, 100, 80, 40, 80, 50}},
};

inline constexpr int kOwnOddsAdversary = 220;
inline constexpr int kSecondPrincessOdds = 50;

// A princess's fate beside the king's (step 4 of the fates).
void DrawPrincess(int id) {
  // The test is on the king's sub-state, so a free king already changed to FateSubKingFree6 takes
  // the second branch, like an away or captive one.
  int state;
  if (Rec(RosterKing).subState == CharaPresent) {
    state = Chance(O(4)) ? CharaCaptive : CharaPresent;
  } else {
    state = Chance(O(5)) ? CharaAlias : CharaCaptive;
    // The o5 draw is already spent when o4 is 0, so the override does not shift later draws.
    if (O(4) == 0) state = CharaAlias;
  }
  SetFate(id, state, state);
}

}  // namespace

// Skipping 0 keeps the padding of short rows from matching a template number of 0. The result is
// null when no row matches.
const std::uint8_t* OddsRowOf(int adversaryTemplate) {
  for (const OddsRow& row : kFamilyOdds)
    for (int t : row.templates)
      if (t != 0 && t == adversaryTemplate) return row.odds;
  return nullptr;
}

void SetFamilyOdds(int adversaryTemplate) {
  const std::uint8_t* row = OddsRowOf(adversaryTemplate);
  if (row == nullptr) {
    // A table without the adversary's template: the first row.
    ++g_fallbacks.familyOddsMissing;
    row = kFamilyOdds[0].odds;
  }
  std::memcpy(g_odds, row, sizeof g_odds);
}

// Each step reads states left by earlier ones, and a Chance call spends a draw, so reordering
// steps or conditions changes the fates that follow.
void DrawFamilyFates(int adversaryTemplate) {
  const int k = RosterKing, q = RosterQueen, p1 = RosterFirstPrincess, p2 = RosterSecondPrincess,
            s = RosterSecondQueen;
  // 1-3: the king, and the queen beside him.
  int kingState = CharaAway;
  // For template 214 (o1 20, o2 60) the king is away in about 20 percent of games, free in 48 and
  // captive in 32.
  if (!Chance(O(1))) kingState = Chance(O(2)) ? CharaPresent : CharaCaptive;
  SetFate(k, kingState, kingState);
  // Only the sub-state changes here. The queen copies the pair afterwards, and step 7 then no
  // longer sees the two as 4/4.
  if (Rec(k).subState == CharaPresent && Chance(O(3))) Rec(k).subState = FateSubKingFree6;
  SetFate(q, Rec(k).state, Rec(k).subState);
  // 4-6: the princesses; no second queen yet.
  DrawPrincess(p1);
  Rec(p1).parent = static_cast<std::uint8_t>(k);
  if (Chance(kSecondPrincessOdds)) DrawPrincess(p2);
  else SetFate(p2, CharaEmpty, 0);
  Rec(p2).parent = static_cast<std::uint8_t>(k);
  SetFate(s, CharaEmpty, 0);
  // 7: one member of a family that is all free is singled out.
  if (Chance(O(6)) && FateIs(k, 4, 4) && FateIs(q, 4, 4) && Rec(p1).state == CharaPresent &&
      (Rec(p2).state == CharaPresent || Rec(p2).state == CharaEmpty)) {
    // Without a second princess the draw is over two entries, so index 2 is reached only when she
    // is present. The king is never chosen.
    const int i = Rec(p2).state == CharaEmpty ? Random() % 2 : Random() % 3;
    const int chosen[3] = {q, p1, p2};
    Rec(chosen[i]).subState = FateSubOneMember;
  }
  // 8: a king out of play may come back.
  if (Rec(k).state == CharaAway) {
    // With o7 40 and o8 80, the king returns by the first way in 40 percent of cases, by the
    // second in 48, and stays away in 12.
    if (Chance(O(7))) {
      SetFate(k, CharaPresent, FateSubReturned);
      if (Random() % 100 >= 60) SetFate(q, CharaPresent, CharaPresent);
      else SetFate(q, FateStateQueen6, FateSubQueen10);
    } else if (Chance(O(8))) {
      SetFate(k, CharaPresent, CharaPresent);
      if (Chance(O(9))) {
        SetFate(q, FateStateQueen6, FateSubQueen10);
        Rec(s).state = CharaPresent;
        Rec(s).subState = FateSubReturned;
        // For this adversary draws 0-69 give the second queen sub-state 8 and empty the second
        // princess's state; draws 70-99 keep sub-state 7.
        if (adversaryTemplate == kOwnOddsAdversary) {
          if (Random() % 100 >= 70) {
            Rec(s).subState = FateSubReturned;
          } else {
            Rec(s).subState = FateSubSecondQueen8;
            Rec(p2).state = CharaEmpty;
          }
        }
      } else {
        SetFate(q, CharaPresent, FateSubReturned);
      }
    }
    // Both ways back leave one of these codes on the king or a queen, so the block is skipped only
    // when the king stays away.
    if (Rec(k).subState == FateSubReturned || Rec(q).subState == FateSubReturned ||
        Rec(s).subState == FateSubReturned || Rec(s).subState == FateSubSecondQueen8) {
      SetFate(p1, CharaAlias, CharaAlias);
      if (Rec(p2).state != CharaEmpty) {
        if (Rec(s).state == CharaEmpty) {
          SetFate(p2, CharaAlias, CharaAlias);
        } else if (Random() % 100 >= 70) {
          SetFate(p2, CharaAlias, CharaAlias);
        } else {
          // Draws 0-69 make the second princess the second queen's child, free and in play, which
          // replaces the king as parent set earlier.
          Rec(p2).parent = static_cast<std::uint8_t>(s);
          SetFate(p2, CharaPresent, CharaPresent);
        }
      }
    }
  }
  // 9: two princesses under an alias beside a king in play: one is captive.
  if (Rec(k).state != CharaAway && Rec(k).state != CharaCaptive && Rec(p1).subState == CharaAlias &&
      Rec(p2).subState == CharaAlias) {
    if (Random() % 100 > 49) SetFate(p2, CharaCaptive, CharaCaptive);
    else SetFate(p1, CharaCaptive, CharaCaptive);
  }
}

// Reads the final sub-states, so it has to follow DrawFamilyFates. It sets flags without clearing
// them, and a member who came back (sub-state 7) raises none.
void SetFamilyFateFlags() {
  auto sub = [](int id) { return Rec(id).subState; };
  if (sub(RosterKing) == CharaAway) SetScenarioFlag(FlagKingAway);
  if (sub(RosterQueen) == CharaAway) SetScenarioFlag(FlagQueenAway);
  if (sub(RosterKing) == CharaCaptive) SetScenarioFlag(FlagKingCaptive);
  if (sub(RosterQueen) == CharaCaptive) SetScenarioFlag(FlagQueenCaptive);
  if (sub(RosterFirstPrincess) == CharaCaptive || sub(RosterFirstPrincess) == CharaAlias) SetScenarioFlag(FlagFirstPrincessMissing);
  if (sub(RosterSecondPrincess) == CharaCaptive || sub(RosterSecondPrincess) == CharaAlias) SetScenarioFlag(FlagSecondPrincessMissing);
}

// Spends five draws whichever members are empty, so the fates do not shift the draws after it.
void SetFamilyAges() {
  auto setAge = [](int id, int age) {
    Rec(id).unit.startAge = static_cast<std::uint8_t>(age);
    Rec(id).unit.age = static_cast<std::uint8_t>(age);
  };
  const int a = Random() % 4;
  setAge(RosterFirstPrincess, 16 + a);
  // The upper bound follows the elder's age: with a = 0 she is 13-15 beside a sister of 16, with a
  // = 3 she is 13-18 beside one of 19.
  setAge(RosterSecondPrincess, 13 + Random() % (a + 3));
  // One draw serves all three ages and keeps both queens at least three years younger than the
  // king: c % 10 = 4 gives a king of 45 and queens of 38-42.
  const int c = Random();
  setAge(RosterKing, 41 + c % 10);
  setAge(RosterQueen, 38 + Random() % (c % 10 + 1));
  setAge(RosterSecondQueen, 38 + Random() % (c % 10 + 1));
}

}  // namespace roster

const std::uint8_t* FamilyOddsOf(int adversaryTemplate) { return roster::OddsRowOf(adversaryTemplate); }

const char* FateMeaning(int state, int subState) {
  // Tested first because sub-state 10 has no case below and would read as set by the story. The
  // empty test also precedes the switch, so an empty record's sub-state is ignored.
  if (state == FateStateQueen6 && subState == FateSubQueen10) return "queen's fate 6/10";
  if (state == CharaEmpty) return "empty";
  switch (subState) {
    case 0: return "none";
    case 1: return "out of play";
    case 2: return "captive";
    case 3: return "living under an alias";
    case 4: return "free";
    case FateSubOneMember: return "free, singled out";
    case FateSubKingFree6: return "free, fate 6";
    case FateSubReturned: return "came back";
    case FateSubSecondQueen8: return "second queen's fate 8";
    default: return "set by the story";
  }
}
