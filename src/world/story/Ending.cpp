/*
 * Composes the epilogue by choosing prewritten pieces according to how the characters ended up,
 * and joining them through a StoryWriter with character names and the name of a held treasure set
 * between them. ComposeEpilogue drives it: it gets the shared buffer, loads the ending's file into
 * it, runs the composer and frees the buffer. Three passages are always told; then either the
 * reunion ends the text, or the fates and a fixed closing do. Some wording is drawn at random, so
 * equal states can give different texts. Composing also changes game state, because the reunion
 * sets a scenario flag.
 */
#include "world/story/Ending.h"

#include <cstdlib>
#include <string>

#include "edition/Edition.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/records/SubStates.h"
#include "world/state/ScenarioFlags.h"
#include "world/story/StoryFiles.h"
#include "world/story/StoryLayout.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"

// Null except between AllocEndingBuffer and FreeEndingBuffer; the pieces are cut out of it, so it
// has to be loaded before composing starts.
std::uint8_t* g_EndingBuffer = nullptr;

namespace {

inline constexpr int FlagReunionElder = 16;
inline constexpr int FlagReunionYounger = 17;
inline constexpr int TreasureCount = 5;
// Negative because 0 is a valid character id.
inline constexpr int NoMember = -1;

// The deluxe edition keeps the ending's file in the shared data folder.
inline constexpr const char* EndingFolder = SharedDataFolder;

bool Rescued(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  return c != nullptr && c->freed != 0;
}
// Whether heir 4 or 5 shows her own face, not an alias's.
bool OwnFace(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  // Any id other than 4 is compared with the younger heir's face, so the answer means something
  // for 4 and 5 only. A missing record counts as not her own face.
  return c != nullptr && UnitPortrait(c->unit) == (id == 4 ? ElderOwnFace : YoungerOwnFace);
}
// Whether heir 4 or 5 is back as herself: free, and known by her own face.
// One still held, still living under another name, gone or never born is
// not, and the text tells no return of hers.
bool PrincessBack(int id) { return OwnFace(id) && CharaState(id, 0) == CharaPresent; }
// A rescued heir who is free still (not one who left the party or fell
// since) came home.
bool RescuedHome(int id) { return Rescued(id) && CharaState(id, 0) == CharaPresent && CharaSubState(id, 0) == SubFree; }

// Holds no text itself, only a reference to the writer, which must outlive it. The passages append
// in call order, so the order of the calls is the order of the text.
class EndingComposer {
 public:
  explicit EndingComposer(StoryWriter& w) : w_(w) {}

  void Compose() {
    Opening();
    Family();
    Peace();
    // Character 6 can stand in for 3 as queen, but not in the SubCruel sub-state.
    const bool queen = CharaState(3, 0) == CharaPresent || (CharaState(6, 0) == CharaPresent && CharaSubState(6, 0) != SubCruel);
    // An empty 5 does not prevent the reunion, which is then told with one daughter. A 5 who
    // exists but is not present does: with 2, 3 and 4 present and 5 captive, the text goes on to
    // Fates and Closing.
    if (CharaState(2, 0) == CharaPresent && CharaState(4, 0) == CharaPresent &&
        (CharaState(5, 0) == CharaPresent || CharaState(5, 0) == CharaEmpty) && queen) {
      Reunion();
    } else {
      Fates();
      Closing();
    }
  }

 private:
  void Put(StoryPiece p) {
    const StoryPieceLayout& l = PieceLayout(p);
    // With no buffer the size passed is 0, so the pointer and the size always agree.
    w_.Fragment(g_EndingBuffer, g_EndingBuffer != nullptr ? FragmentBufferSize : 0, l.index, l.length);
  }
  void Name(int id, int overlap = 0) { InsertCharaName(w_, id, overlap); }
  void Treasure() { w_.Name(EndingTreasureName()); }
  void Space() { w_.Space(); }
  void CrLf() { w_.CrLf(); }

  void Opening() {
    int k = 0;
    for (int id = 0; id < CharaCount; ++id)
      if (CharaSubState(id, 0) == SubOnJourney) ++k;
    Space();
    if (k == 1) {
      Put(StoryPiece::OpeningJourney);
    } else if (k >= 2) {
      Put(StoryPiece::OpeningJourneys);
      if (Random() % 2 == 0) {
        Put(StoryPiece::OpeningFarewell);
        Put(StoryPiece::OpeningPast);
      } else {
        Put(StoryPiece::OpeningWounds);
      }
      Put(StoryPiece::OpeningJourneysEnd);
    } else {
      Put(StoryPiece::OpeningVictory);
      const int a = Random() % 3;
      if (a == 0) {
        Put(StoryPiece::OpeningLight);
      } else {
        Put(StoryPiece::OpeningScars);
        Put(a == 1 ? StoryPiece::OpeningWoundsStem : StoryPiece::OpeningFarewell);
        Put(StoryPiece::OpeningRebuild);
      }
    }
    CrLf();
  }

  void Family() {
    // True exactly when 2 and 3 both fought or when one of the tests below sets lost. The later
    // branches rely on this match, so a condition changed here must be changed there too.
    const bool told = (CharaSubState(2, 0) == SubFought && CharaSubState(3, 0) == SubFought) || CharaSubState(2, 0) == SubDeceased ||
                      CharaSubState(3, 0) == SubDeceased || CharaSubState(3, 0) == SubAfflicted || CharaSubState(4, 0) == SubAfflicted ||
                      CharaSubState(5, 0) == SubAfflicted || CharaSubState(6, 0) == SubDeceased;
    if (RescuedHome(4) || RescuedHome(5)) {
      CrLf();
      Space();
      Put(StoryPiece::FamilyRescued);
      // Only one heir is named even if both came home, and 4 goes before 5.
      Name(RescuedHome(4) ? 4 : 5);
      Put(StoryPiece::FamilyReturned);
      Put(told ? StoryPiece::FamilyReturnedNow : StoryPiece::FamilyHome);
    } else if (told) {
      CrLf();
      Space();
      Put(StoryPiece::FamilyMeanwhile);
    }

    // One person at most is named as lost, and later tests overwrite earlier ones: 6 wins over 5,
    // 5 over 4, 4 over 3, and 3 over 2. With 2 deceased and 5 afflicted, lost ends as 5 and the
    // cure wording is used.
    int lost = NoMember;
    if (CharaSubState(2, 0) == SubFought && CharaSubState(3, 0) == SubFought) Put(StoryPiece::FamilyMajesties);
    if (CharaSubState(3, 0) == SubDeceased || CharaSubState(3, 0) == SubAfflicted) lost = 3;
    else if (CharaSubState(2, 0) == SubDeceased) lost = 2;
    if (CharaSubState(5, 0) == SubAfflicted) lost = 5;
    else if (CharaSubState(4, 0) == SubAfflicted) lost = 4;
    if (CharaSubState(6, 0) == SubDeceased) lost = 6;
    const bool afflicted = lost != NoMember && CharaSubState(lost, 0) == SubAfflicted;

    if (told) {
      // With nobody in lost, the pair of 2 and 3 is the only way to get here, and FamilyMajesties
      // has already named them.
      if (lost != NoMember) Name(lost);
      Put(afflicted ? StoryPiece::FamilyCure : StoryPiece::FamilySoul);
      Treasure();
      Put(StoryPiece::FamilyTreasureKept);
    }
    if (CharaSubState(2, 0) == SubFree && CharaSubState(3, 0) != SubDeceased && CharaSubState(6, 0) != SubDeceased && CharaSubState(6, 0) != SubCruel) {
      CrLf();
      Space();
      Put(StoryPiece::FamilyKingRules);
    }
    if (told) {
      CrLf();
      Space();
      if (afflicted) {
        Put(StoryPiece::FamilyAnd);
        Treasure();
        Put(StoryPiece::FamilyHolyPower);
        Name(lost);
        Put(StoryPiece::FamilyCurseLifted);
        Put(StoryPiece::FamilyNow);
        Name(lost);
        Put(StoryPiece::FamilyWell);
        CrLf();
        // Both early returns write their own line end, so each way out of the passage closes its
        // line once.
        return;
      }
      Put(StoryPiece::FamilyRemembered);
      if (lost != NoMember) {
        Name(lost);
        Put(StoryPiece::FamilyFigure);
        Put(StoryPiece::FamilyFondly);
        CrLf();
        return;
      }
      // Reached only when 2 and 3 both fought and no single person was lost.
      Put(StoryPiece::FamilyMajestiesRemembered);
    }
    CrLf();
  }

  void Peace() {
    CrLf();
    Space();
    // The princess wording needs at least one heir back as herself, and neither 2 away nor 3
    // captive.
    const bool dawn = CharaSubState(2, 0) == SubAway || CharaSubState(3, 0) == SubCaptive || (!PrincessBack(4) && !PrincessBack(5));
    Put(dawn ? StoryPiece::PeaceDawn : StoryPiece::PeacePrincess);
    Put(StoryPiece::PeacePeople);
    Put(Random() % 2 == 0 ? StoryPiece::PeaceSing : StoryPiece::PeaceWork);
    static const StoryPiece kScenes[3] = {StoryPiece::PeaceLights, StoryPiece::PeaceChildren,
                                          StoryPiece::PeaceMarket};
    Put(kScenes[Random() % 3]);
    CrLf();
    Space();
    Put(StoryPiece::PeaceName);
    Put(StoryPiece::PeaceTold);
    CrLf();
  }

  void Reunion() {
    CrLf();
    Space();
    // Compose lets 5 be only present or empty here, so this one test separates the one-daughter
    // telling from the two-daughter one.
    const bool one = CharaState(5, 0) == CharaEmpty;
    Put(StoryPiece::ReunionKingQueen);
    Put(one ? StoryPiece::ReunionPrincess : StoryPiece::ReunionDaughters);
    Put(StoryPiece::ReunionTopic);
    Put(StoryPiece::ReunionMet);
    Put(StoryPiece::ReunionTears);
    if (one) Name(4);
    else Put(StoryPiece::ReunionSisters);
    Put(StoryPiece::ReunionSmile);
    if (one) {
      Name(4);
      Put(StoryPiece::ReunionStepForward);
      Put(StoryPiece::ReunionCheers);
      Name(4, 1);
      Put(StoryPiece::ReunionHurrah);
      Name(4, 1);
      Put(StoryPiece::ReunionTitle);
      Put(StoryPiece::ReunionGently);
      Put(StoryPiece::ReunionBeside);
      int f;
      do {
        f = Random() % 5;
      } while (f == 3 && CharaSubState(4, 0) == SubAfflicted);
      switch (f) {
        case 0:
          Put(StoryPiece::ReunionHand);
          Put(StoryPiece::ReunionHandsJoined);
          break;
        case 1:
          Put(StoryPiece::ReunionHandObject);
          Put(StoryPiece::ReunionHeld);
          break;
        case 2:
          Put(StoryPiece::ReunionHand);
          Put(StoryPiece::ReunionSmiled);
          break;
        case 3:
          Put(StoryPiece::ReunionBlush);
          break;
        default:
          Put(StoryPiece::ReunionWhisper);
          break;
      }
      Put(StoryPiece::ReunionHappy);
      SetScenarioFlag(FlagReunionElder);
    } else {
      Put(StoryPiece::ReunionThen);
      // The first to step forward is 4 if she is afflicted, otherwise 5. The flag goes to the
      // other one, b: with 4 not afflicted, a is 5, b is 4 and FlagReunionElder is set.
      const int a = CharaSubState(4, 0) == SubAfflicted ? 4 : 5;
      const int b = a == 4 ? 5 : 4;
      Name(a);
      Put(StoryPiece::ReunionStepForward);
      Put(StoryPiece::ReunionCheers);
      Name(b);
      Put(StoryPiece::ReunionHurrah);
      Name(a);
      Put(StoryPiece::ReunionBesideSmile);
      Name(b, 1);
      Put(StoryPiece::ReunionSisterThere);
      SetScenarioFlag(b == 4 ? FlagReunionElder : FlagReunionYounger);
    }
    CrLf();
  }

  // Who left the castle, who is still lost, and who alone stayed. The
  // passage about those who left is always told, with or without names;
  // the ending file's words read true for each of them, alive or dead.
  void Fates() {
    CrLf();
    Space();
    Put(StoryPiece::FatesPeople);
    // Reused by the three lists below. Each tests ids 2 to 5 once at most, so four places are
    // enough.
    int m[4];
    int n = 0;
    if (CharaState(2, 0) == CharaAway || CharaState(2, 0) == CharaFated) m[n++] = 2;
    if (CharaState(3, 0) == CharaAway && CharaState(6, 0) != CharaEmpty) m[n++] = 3;
    // An heir who is away under another face is left out here and counted among the lost further
    // down, so neither heir appears in both lists.
    if (OwnFace(4) && CharaState(4, 0) == CharaAway) m[n++] = 4;
    if (OwnFace(5) && CharaState(5, 0) == CharaAway) m[n++] = 5;
    if (n >= 1) {
      Name(m[0]);
      Put(StoryPiece::FatesToo);
    }
    // The joining pieces depend on the count. Three names run: first, FatesToo, FatesComma,
    // second, FatesAlso, FatesMoreover, third, FatesAlso, FatesLikewise.
    if (n >= 2) {
      Put(StoryPiece::FatesComma);
      Name(m[1]);
      if (n == 4) {
        Put(StoryPiece::FatesAlso);
        Put(StoryPiece::FatesMoreover);
        Name(m[2]);
        Put(StoryPiece::FatesAnd);
        Name(m[3]);
      } else if (n == 3) {
        Put(StoryPiece::FatesAlso);
        Put(StoryPiece::FatesMoreover);
        Name(m[2]);
      }
      Put(StoryPiece::FatesAlso);
      Put(StoryPiece::FatesLikewise);
    }
    Put(StoryPiece::FatesWatchOver);

    n = 0;
    const auto captive = [](int id) { return CharaState(id, 0) == CharaCaptive && CharaSubState(id, 0) == SubCaptive; };
    if (captive(2)) m[n++] = 2;
    if (captive(3)) m[n++] = 3;
    if (captive(4) || !OwnFace(4)) m[n++] = 4;
    // Without the test for empty, a 5 who does not exist would be told as lost, since a missing
    // face also fails OwnFace.
    if (captive(5) || (!OwnFace(5) && CharaState(5, 0) != CharaEmpty)) m[n++] = 5;
    if (n >= 1) {
      CrLf();
      Space();
      Put(StoryPiece::FatesAndThen);
      Name(m[0]);
      if (n >= 2) {
        Put(StoryPiece::FatesToo);
        Name(m[1]);
      }
      if (n >= 3) {
        Put(StoryPiece::FatesAlso);
        Put(StoryPiece::FatesMoreover);
        Name(m[2]);
      }
      if (n >= 4) {
        Put(StoryPiece::FatesAnd);
        Name(m[3]);
      }
      Put(StoryPiece::FatesTooCaptive);
      Put(StoryPiece::FatesStillLost);
    }

    n = 0;
    for (int id = 2; id <= 5; ++id)
      if (CharaState(id, 0) == CharaPresent) m[n++] = id;
    // Told only when an heir is the sole one present among 2 to 5. With 2 and 4 present n is 2,
    // and nothing is written.
    if (n == 1 && (m[0] == 4 || m[0] == 5)) {
      CrLf();
      Space();
      Put(StoryPiece::FatesCastle);
      Name(m[0]);
      Put(StoryPiece::FatesStayed);
    }
    CrLf();
  }

  void Closing() {
    CrLf();
    Space();
    Put(StoryPiece::ClosingEyes);
    CrLf();
    CrLf();
    Space();
    Put(StoryPiece::ClosingMorning);
    CrLf();
    CrLf();
    Space();
    Put(StoryPiece::ClosingMemory);
    CrLf();
    CrLf();
    Space();
    Put(StoryPiece::ClosingOver);
    CrLf();
    CrLf();
    Put(StoryPiece::ClosingThus);
    Put(StoryPiece::ClosingAdventure);
    Put(StoryPiece::ClosingEnds);
    CrLf();
    Put(StoryPiece::ClosingTitle);
  }

  StoryWriter& w_;
};

}  // namespace

// The old text is released before the size is checked, so a failed call leaves the record empty
// rather than unchanged. Size -1 asks for the default; 0 and other negative sizes fail. The
// record's text pointer must be null or from an earlier call, because it is freed. The new text is
// zero-filled and so starts as an empty string.
int AllocEndingText(EndingText* record, int size) {
  if (record == nullptr) return 0;
  FreeEndingText(record);
  const int n = size == -1 ? EndingTextDefaultSize : size;
  if (n <= 0) return 0;
  record->text = static_cast<char*>(std::calloc(static_cast<std::size_t>(n), 1));
  if (record->text == nullptr) return 0;
  record->size = n;
  return 1;
}

void FreeEndingText(EndingText* record) {
  if (record == nullptr) return;
  std::free(record->text);
  // Clearing the pointer makes a second call harmless.
  record->text = nullptr;
  record->size = 0;
}

// An existing buffer is kept with its contents and also counts as success.
int AllocEndingBuffer() {
  if (g_EndingBuffer == nullptr) g_EndingBuffer = static_cast<std::uint8_t*>(std::calloc(FragmentBufferSize, 1));
  return g_EndingBuffer != nullptr ? 1 : 0;
}

void FreeEndingBuffer() {
  std::free(g_EndingBuffer);
  g_EndingBuffer = nullptr;
}

const char* EndingTextFolder() { return EndingFolder; }

void LoadEndingText() {
  if (g_EndingBuffer == nullptr) return;
  const std::string path = std::string(EndingFolder) + StoryFileName36;
  LoadStoryFile(path.c_str(), g_EndingBuffer, FragmentBufferSize);
}

// The lowest held index wins: with 1 and 3 held, 1 is named. If that item cannot be found the
// result is empty, and later indexes are not tried. The view owns no characters.
std::string_view EndingTreasureName() {
  for (int i = 0; i < TreasureCount; ++i) {
    if (!IsHeldTreasureIndex(i)) continue;
    const ItemRecord* item = nullptr;
    if (!GetItem(&item, HeldTreasureItem(i)) || item == nullptr) return {};
    return FieldText(item->Name, sizeof item->Name);
  }
  return {};
}

// Returns the writer's byte count. The file is read anew on each call, and the shared buffer is
// gone afterwards even if the caller had allocated it beforehand.
int ComposeEpilogue(char* text, std::size_t size) {
  AllocEndingBuffer();
  LoadEndingText();
  StoryWriter w(text, size);
  EndingComposer composer(w);
  composer.Compose();
  FreeEndingBuffer();
  return static_cast<int>(w.Bytes());
}
