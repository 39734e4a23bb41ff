/*
 * Composes the story's quest, audience, event, fairy queen and princess texts into a caller's
 * buffer and answers their length in bytes. Quest, audience and event texts are joined from
 * fragments: Compose loads one of two story files into the fragment buffer, runs Composer methods
 * that pick pieces by the cast's states, and frees the buffer. C1 to C12 belong to LoadStoryText36
 * and C13 to C24 to LoadStoryText35, so a method must run over its own file. The other texts are
 * literals, with markers replaced by names or scenario flags choosing the greeting.
 */
#include "world/story/StoryComposers.h"

#include <string>
#include <string_view>

#include "world/state/SceneWords.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/records/SubStates.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/story/StoryLayout.h"
#include "world/tables/CharaTable.h"

namespace {

inline constexpr int StateGone = 6;
inline constexpr int LastDungeon = 9;
inline constexpr int DangerousBlock = 4;
inline constexpr int FairyFlagWelcome = 40;
inline constexpr int FairyFlagTime = 41;
inline constexpr int FairyFlagRest = 42;
inline constexpr int FairyFlagTired = 43;
inline constexpr int FairyKinTemplateA = 88;
inline constexpr int FairyKinTemplateB = 149;

const CharaRecord* Rec(int id) { return GetCharaRecord(id); }
// A missing record reads as 0 here and in the next three helpers, so the composers can test any id
// without checking for null.
int State(int id) { return Rec(id) != nullptr ? Rec(id)->state : 0; }
int Sub(int id) { return Rec(id) != nullptr ? Rec(id)->subState : 0; }
int Portrait(int id) { return Rec(id) != nullptr ? UnitPortrait(Rec(id)->unit) : 0; }
int TemplateOf(int id) { return Rec(id) != nullptr ? UnitTemplateNumber(Rec(id)->unit) : 0; }
bool InLastDungeonBottom(int id) { return Rec(id) != nullptr && Rec(id)->placeIndex == LastDungeon && Rec(id)->floor == 0; }
bool Present(int id) { return State(id) != CharaEmpty; }
// Either sub-state brings in the stepmother's story; the texts in this file make no difference
// between the two.
bool CruelStepmother() { return Sub(6) == SubDeceased || Sub(6) == SubCruel; }

// The danger of the world block where the party stands, and that block's
// region name insert.
int PartyBlockDanger() {
  int x = 0, y = 0;
  PartyWorldCell(&x, &y);
  // Off the map the danger is 0, which C18 takes as not dangerous.
  if (!g_World.OnMap(x, y)) return 0;
  const int b = BlockIndexAt(x, y);
  // The block index is tested for a negative value before the cast, which would otherwise turn it
  // into a huge number.
  return b >= 0 && static_cast<std::size_t>(b) < g_World.blocks.size() ? g_World.blocks[static_cast<std::size_t>(b)].danger
                                                                      : 0;
}

class Composer {
 public:
  explicit Composer(StoryWriter& w) : w_(w) {}

  // The layout gives a position and length in whatever the fragment buffer holds, so this works
  // only between Compose's load and free, and only for pieces of the loaded file.
  void Put(StoryPiece p) {
    const StoryPieceLayout& l = PieceLayout(p);
    WriteFragment(w_, l.index, l.length);
  }
  void Name(int id, int overlap = 0) { InsertCharaName(w_, id, overlap); }
  void Space() { w_.Space(); }
  void CrLf() { w_.CrLf(); }

  // --- "Orv1036b" ------------------------------------------------------------
  void C1() {
    Space();
    Put(StoryPiece::Q3LongAgo);
    Put(StoryPiece::Q1Listen);
    Put(StoryPiece::Q3HeroComes);
    Put(StoryPiece::Q1Hero);
    Put(StoryPiece::Q3YouAre);
    Put(StoryPiece::Q1Seek);
  }
  void C2() {
    Space();
    Put(StoryPiece::Q2Gate);
  }
  void C3(int flag) {
    Space();
    for (StoryPiece p : {StoryPiece::Q3LongAgo, StoryPiece::Q3Legend, StoryPiece::Q3HeroComes, StoryPiece::Q3HeroFairy,
                         StoryPiece::Q3YouAre, StoryPiece::Q3SoulLed})
      Put(p);
    // The flag changes only the last piece; everything before it is fixed.
    Put(flag != 0 ? StoryPiece::Q3Hidden : StoryPiece::Q3Unknown);
  }
  void C4() {
    Space();
    for (StoryPiece p : {StoryPiece::Q41, StoryPiece::Q42, StoryPiece::Q43, StoryPiece::Q44, StoryPiece::Q45,
                         StoryPiece::Q46, StoryPiece::Q47, StoryPiece::Q48, StoryPiece::Q49, StoryPiece::Q410,
                         StoryPiece::Q411})
      Put(p);
  }
  void C5() {
    Space();
    Put(StoryPiece::Q5Reveal);
    Name(4);
    Put(StoryPiece::Q5NameEnd);
    Name(2, 1);
    Put(StoryPiece::Q5Daughter);
    // The first match wins: the king's record, then the queen's, then the stepmother. SubDeceased
    // on the king's record tells of the mother's death, and on the queen's of her change. C21
    // tests in the same order, so the two texts agree about the family's past.
    if (Sub(2) == SubDeceased) Put(StoryPiece::Q5MotherLost);
    else if (Sub(3) == SubDeceased) Put(StoryPiece::Q5QueenChanged);
    else if (CruelStepmother()) Put(StoryPiece::Q5Stepmother);
    else Put(StoryPiece::Q5Attack);
    if (!Present(5)) {
      Put(StoryPiece::Q5OnlyChild);
    } else {
      Put(StoryPiece::Q5Sister);
      Name(5);
      // The younger sister's portrait tells whether she still goes about as herself; any other
      // face counts as hiding.
      Put(Portrait(5) == YoungerOwnFace ? StoryPiece::Q5SisterLost : StoryPiece::Q5SisterHidden);
    }
    Put(StoryPiece::Q5Lair);
    InsertDungeonName(w_, LastDungeon);
    Put(StoryPiece::Q5LairEnd);
  }
  // "実は{c2}陛下の{c}様は、": both names give up their titles.
  void CourtOpening(int princess, StoryPiece after) {
    // The caller supplies the piece after the princess's name, because it has to lead into that
    // caller's next sentence.
    Put(StoryPiece::CourtTruly);
    Name(2, 1);
    Put(StoryPiece::CourtMajesty);
    Name(princess, 1);
    Put(after);
  }
  void C6() {
    Space();
    CourtOpening(4, StoryPiece::CourtLady);
    Put(InLastDungeonBottom(4) ? StoryPiece::Q6Deepest : StoryPiece::Q6Hiding);
    // King and queen are tested separately, so the text may mention both, one or neither.
    if (Sub(2) == SubCaptive) Put(StoryPiece::Q6KingHeld);
    if (Sub(3) == SubCaptive) Put(StoryPiece::Q6QueenHeld);
    Put(StoryPiece::Q6Help);
  }
  void C7(int flag) {
    Space();
    Put(StoryPiece::Q7Begins);
    CourtOpening(4, StoryPiece::CourtLady);
    const int t = TemplateOf(1);
    // These villain templates give the dark purpose: 214, 218, 219 and 224 to 227. Any other
    // number, including the 0 of a missing record, tells only of the loss.
    const bool dark = t == 214 || t == 218 || t == 219 || (t >= 224 && t <= 227);
    Put(dark ? StoryPiece::Q7DarkPurpose : StoryPiece::Q7Lost);
    // The text is already complete here; the younger sister is an addition that needs both her
    // record and the flag.
    if (!Present(5) || flag == 0) return;
    Put(StoryPiece::Q7Younger);
    Name(5, 1);
    Put(StoryPiece::Q7LadyEnd);
  }
  void C8(int flag) {
    Space();
    CourtOpening(5, StoryPiece::CourtLadyToo);
    // A captive elder makes this the loss of both sisters. The queen and king then follow in the
    // reverse of C6's order, each only when captive.
    Put(Sub(4) == SubCaptive ? StoryPiece::Q8WithSister : StoryPiece::Q8Lost);
    if (Sub(3) == SubCaptive) Put(StoryPiece::Q8QueenHeld);
    if (Sub(2) == SubCaptive) Put(StoryPiece::Q8KingHeld);
    if (flag != 0) Put(StoryPiece::Q8Ask);
  }
  void C9() {
    Space();
    Put(StoryPiece::Q9Oh);
    Name(5);
    Put(StoryPiece::Q9Safe);
    // The face decides how the speaker accounts for the younger princess, while the king and the
    // elder are judged by their captivity.
    Put(Portrait(5) == YoungerOwnFace ? StoryPiece::Q9OwnFace : StoryPiece::Q9OtherFace);
    Name(2, 1);
    Put(StoryPiece::Q9King);
    Put(Sub(2) == SubCaptive ? StoryPiece::Q9KingHeld : StoryPiece::Q9KingWaits);
    Put(StoryPiece::Q9Elder);
    Name(4);
    Put(Sub(4) == SubCaptive ? StoryPiece::Q9ElderHeld : StoryPiece::Q9ElderSafe);
    Put(StoryPiece::Q9Hurry);
  }
  void C10() {
    // Reuses the pieces of C9 in another order, with the elder before the king, so those fragments
    // have to read well in both places.
    Space();
    Name(5);
    Put(StoryPiece::Q9Safe);
    Put(Sub(5) == SubCaptive ? StoryPiece::Q10Held : StoryPiece::Q10Free);
    Put(StoryPiece::Q9Elder);
    Name(4);
    Put(Portrait(4) == ElderOwnFace ? StoryPiece::Q9ElderSafe : StoryPiece::Q9ElderHeld);
    Name(2, 1);
    Put(StoryPiece::Q9King);
    Put(StoryPiece::Q9KingWaits);
    Put(StoryPiece::Q9Hurry);
  }
  void RoyalNews() {
    Space();
    Put(StoryPiece::Q11RoyalNews);
    // One captive parent is enough for the piece that speaks of both as held.
    Put(Sub(2) == SubCaptive || Sub(3) == SubCaptive ? StoryPiece::Q11BothHeld : StoryPiece::Q11BothHome);
  }
  void C11() {
    RoyalNews();
    // C11 and C12 share this opening and the closing piece. This one tells only of the younger
    // sister, judged by her place; C12 tells of both and judges the younger by captivity.
    Put(InLastDungeonBottom(5) ? StoryPiece::Q11YoungerDeepest : StoryPiece::Q11YoungerUnknown);
    Put(StoryPiece::Q11Hurry);
  }
  void C12() {
    RoyalNews();
    Put(StoryPiece::Q12Elder);
    Name(4);
    Put(InLastDungeonBottom(4) ? StoryPiece::Q12ElderDeepest : StoryPiece::Q12ElderUnknown);
    Put(StoryPiece::Q12Younger);
    Name(5);
    Put(Sub(5) == SubCaptive ? StoryPiece::Q12YoungerHeld : StoryPiece::Q12YoungerFree);
    Put(StoryPiece::Q11Hurry);
  }

  // --- "Orv1035b" ------------------------------------------------------------
  void C13() {
    Space();
    Put(StoryPiece::A13Lonely);
    // The alias cases use ready-made pieces without names, so they return before the naming loop.
    // An elder in hiding whose sister exists without an alias goes on to the loop.
    if (State(4) == CharaAlias && State(5) == CharaAlias) {
      Put(StoryPiece::A13DaughtersHidden);
      Put(StoryPiece::A13ParentTwo);
      return;
    }
    if (State(4) == CharaAlias && !Present(5)) {
      Put(StoryPiece::A13DaughterHidden);
      Put(StoryPiece::A13Parent);
      return;
    }
    // Counts the daughters actually named, because the closing piece has forms for one and two. A
    // missing younger sister or an empty name adds nothing, so two names end with A13ParentTwo and
    // one with A13Parent.
    int named = 0;
    for (int id : {4, 5}) {
      if (id == 5 && !Present(5)) continue;
      if (StoryCharaName(id).empty()) continue;  // nobody to name
      Put(id == 4 ? StoryPiece::A13Elder : StoryPiece::A13Younger);
      Name(id);
      Put(StoryPiece::A13NameEnd);
      ++named;
    }
    Put(named >= 2 ? StoryPiece::A13ParentTwo : StoryPiece::A13Parent);
  }
  void C14() {
    Space();
    Put(StoryPiece::A14Welcome);
    if (Sub(2) == SubCaptive) Put(StoryPiece::A14KingCaptive);
    else if (State(2) == CharaAway && State(3) == CharaAway) Put(StoryPiece::A14BothAway);
    else Put(StoryPiece::A14KingSpeaks);
    if (State(4) == CharaAlias) Put(StoryPiece::A14ElderHidden);
    else Put(!Present(5) ? StoryPiece::A14OnlyChild : StoryPiece::A14Daughters);
    // The closing piece is left out for a hidden elder or a captive king. The draw is skipped with
    // it, so later picks depend on the cast as well.
    if (State(4) != CharaAlias && State(2) != CharaCaptive)
      Put(Random() % 2 == 0 ? StoryPiece::A14ClosingEven : StoryPiece::A14ClosingOdd);
    CrLf();
  }
  void C15() {
    // The ruler's remarks on the realm: they may open the speech or follow
    // its greeting.
    static const StoryPiece kRemarks[4] = {StoryPiece::A15CourtMonsters, StoryPiece::A15CourtOmens,
                                           StoryPiece::A15CourtPeople, StoryPiece::A15CourtAwaited};
    // Draws until the two remarks differ, then writes them in table order, not draw order: draws
    // of 3 and 1 give remark 1 followed by remark 3. The table's order is therefore the order of
    // speech.
    const int first = Random() % 4;
    int second;
    do {
      second = Random() % 4;
    } while (second == first);
    Space();
    Put(kRemarks[first < second ? first : second]);
    Put(kRemarks[first < second ? second : first]);
    CrLf();
  }
  void PartyRegion() {
    int x = 0, y = 0;
    PartyWorldCell(&x, &y);
    InsertRegionName(w_, x, y);
  }
  void C16() {
    Space();
    Put(StoryPiece::A16Region);
    PartyRegion();
    Put(StoryPiece::A16RegionDanger);
    const CharaRecord* hero = Rec(0);
    const int level = hero != nullptr ? UnitLevel(hero->unit) : 0;
    // The hero counts as too weak when twice the level is below the block's danger: level 3 gives
    // 6, too weak for danger 7 but strong enough for 6. A missing hero counts as level 0.
    Put(level * 2 < PartyBlockDanger() ? StoryPiece::A16TooWeak : StoryPiece::A16Strong);
    Put(State(2) == CharaAway ? StoryPiece::A16KingAway : StoryPiece::A16CourtWaits);
    Put(!Present(5) ? StoryPiece::A16FindPrincess : StoryPiece::A16FindPrincesses);
  }
  void C17() {
    // This cast gets the lonely speech alone; the welcome, the remarks and the regional advice are
    // all skipped.
    if (Sub(2) == SubDeceased && (Sub(3) == 1 || Sub(3) == SubGone) && !Present(6)) {
      C13();
      return;
    }
    // Welcome and remarks may come in either order, and each ends its own line, so they can be
    // swapped. C16 stays last because it closes the speech.
    if (Random() % 2 == 0) {
      C14();
      C15();
    } else {
      C15();
      C14();
    }
    C16();
  }
  void C18() {
    Space();
    // A dangerous region comes before the king's absence, and both before the general plea. The
    // first that applies is the whole text, and only the plea draws a number. Danger 4 already
    // counts.
    if (PartyBlockDanger() >= DangerousBlock) {
      Put(StoryPiece::A18Lately);
      PartyRegion();
      Put(StoryPiece::A18RegionDanger);
      return;
    }
    if (State(2) == CharaAway || State(2) == CharaCaptive) {
      Put(!Present(5) ? StoryPiece::A18KingGoneOne : StoryPiece::A18KingGoneTwo);
      return;
    }
    if (Random() % 2 == 0) {
      if (!Present(5)) {
        Put(StoryPiece::A18PleasePrincessHead);
        Put(StoryPiece::A18PleasePrincessTail);
      } else {
        Put(StoryPiece::A18PleasePrincesses);
      }
      Put(StoryPiece::A18OnlyYou);
    } else {
      Put(StoryPiece::A18Pray);
    }
  }
  void C19() {
    static const StoryPiece kOpenings[6] = {StoryPiece::E19OpenGuard, StoryPiece::E19OpenDusk, StoryPiece::E19OpenVoices,
                                            StoryPiece::E19OpenBanner, StoryPiece::E19OpenWicket, StoryPiece::E19OpenWait};
    Space();
    // The opening varies among six pieces, but the rest is one fixed piece, so each opening must
    // lead into it.
    Put(kOpenings[Random() % 6]);
    Put(StoryPiece::E19Rest);
  }
  void C20() {
    Space();
    Put(StoryPiece::A20Throne);
    Name(2, 1);
    Put(StoryPiece::A20Majesty);
    CrLf();
  }
  void DaughterFate(int id) {
    if (State(id) == CharaCaptive) Put(StoryPiece::A21Captive);
    else if (State(id) == CharaAlias) Put(StoryPiece::A21Hidden);
    else if (State(id) == CharaPresent) Put(StoryPiece::A21Home);
    else Put(StoryPiece::A21Lost);
  }
  void C21() {
    Space();
    if (Sub(2) == SubDeceased) Put(StoryPiece::A21QueenDied);
    else if (Sub(3) == SubDeceased) Put(StoryPiece::A21QueenChanged);
    else if (CruelStepmother()) Put(StoryPiece::A21SecondQueen);
    else Put(StoryPiece::A21QueenWell);
    Put(StoryPiece::A21Daughter);
    Name(4);
    DaughterFate(4);
    if (Present(5)) {
      Put(StoryPiece::A21Younger);
      Name(5);
      DaughterFate(5);
    }
    // Tested apart from the family's history above, so the king's illness can follow any of those
    // openings.
    if (Sub(2) == SubFought) Put(StoryPiece::A21KingIll);
  }
  void C22() {
    Space();
    Put(StoryPiece::E22Open);
    // The gift needs a sender: a free queen or a princess who is present. With none of them the
    // text goes straight to its closing.
    if (Sub(3) == SubFree || State(4) == CharaPresent || State(5) == CharaPresent) {
      static const StoryPiece kGifts[3] = {StoryPiece::E22Letter, StoryPiece::E22Flower, StoryPiece::E22Prayer};
      Put(kGifts[Random() % 3]);
    }
    // A free princess decides the closing before the family's sorrows are looked at. The younger's
    // sub-state counts only when her record is not empty.
    if (Sub(4) == SubFree || (Present(5) && Sub(5) == SubFree)) {
      Put(Random() % 2 == 0 ? StoryPiece::E22CloseSmile : StoryPiece::E22CloseBow);
    } else if (Sub(3) == SubDeceased || CruelStepmother()) {
      Put(StoryPiece::E22CloseGrief);
    } else {
      // The king's sub-state decides only how the number is used, so it does not shift later
      // draws. A free king has two fixed pieces; otherwise d % 3 picks one.
      const int d = Random();  // made in either case
      if (Sub(2) != SubFree) {
        static const StoryPiece kClosings[3] = {StoryPiece::E22CloseHope, StoryPiece::E22CloseWait,
                                                StoryPiece::E22CloseDanger};
        Put(kClosings[d % 3]);
      } else {
        Put(StoryPiece::E22CloseDanger);
        Put(StoryPiece::E22CloseMore);
      }
    }
  }
  void PrincessNews(int id) {
    if (State(id) == CharaCaptive) Put(StoryPiece::E23PrincessHeld);
    else if (State(id) == CharaAlias) Put(StoryPiece::E23PrincessHidden);
    else if (Sub(id) == SubAfflicted) Put(StoryPiece::E23PrincessIll);
    else Put(StoryPiece::E23PrincessHome);
  }
  void C23() {
    Space();
    Put(StoryPiece::E23Messenger);
    Put(StoryPiece::E23From);
    Name(2, 1);
    Put(StoryPiece::E23MajestySent);
    // Illness is tested first and the queen's absence before the stepmother, so the stepmother
    // piece is used only when record 3 is neither gone nor away.
    if (Sub(3) == SubAfflicted) Put(StoryPiece::E23QueenIll);
    else if (!Present(3) || State(3) == CharaAway || State(3) == StateGone) Put(StoryPiece::E23QueenGone);
    else if (CruelStepmother()) Put(StoryPiece::E23Stepmother);
    else Put(StoryPiece::E23QueenWell);
    if (Present(5)) {
      Put(StoryPiece::E23Younger);
      Name(5);
      PrincessNews(5);
    }
    Put(StoryPiece::E23Elder);
    Name(4);
    PrincessNews(4);
    Put(StoryPiece::E23Close);
  }
  void RoyalCouple() {
    Name(2, 1);
    // Both names lose their endings because the pieces after them supply the titles.
    Put(StoryPiece::E24AndQueen);
    Name(3, 2);  // "王妃" gives way to "妃殿下"
    Put(StoryPiece::E24Highness);
  }
  void PrincessAt(int id) {
    Put(id == 4 ? StoryPiece::E24Elder : StoryPiece::E24Younger);
    // The same tests as PrincessNews, but with pieces of its own; a new fate has to be added to
    // both.
    Name(id);
    if (State(id) == CharaCaptive) Put(StoryPiece::E24Held);
    else if (State(id) == CharaAlias) Put(StoryPiece::E24Hidden);
    else if (Sub(id) == SubAfflicted) Put(StoryPiece::E24Ill);
    else Put(StoryPiece::E24Home);
  }
  void C24() {
    Space();
    Put(StoryPiece::E23Messenger);
    if (Sub(2) == SubFree) {
      // A changed queen or a stepmother gets one fixed piece. The royal couple's greeting would
      // name the queen with honour, which does not fit that story.
      if (Sub(3) == SubDeceased || CruelStepmother()) {
        Put(StoryPiece::E24Fixed);
      } else {
        if (Random() % 2 == 0) {
          Put(StoryPiece::E24AtLast);
          RoyalCouple();
          Put(StoryPiece::E24Await);
        } else {
          RoyalCouple();
          Put(StoryPiece::E24Thanks);
        }
        // A draw of its own, so either greeting above can lead to the feast or the rest.
        Put(Random() % 2 == 0 ? StoryPiece::E24Feast : StoryPiece::E24Rest);
      }
      PrincessAt(4);
      if (Present(5)) PrincessAt(5);
      if (Sub(4) == SubAfflicted || Sub(5) == SubAfflicted) {
        Name(3, 2);
        Put(StoryPiece::E24HighnessPray);
      }
      // Ends the invitation that only a free king sends. The lines below belong to the other case,
      // which names just the princesses under an alias.
      return;
    }
    Put(Random() % 2 == 0 ? StoryPiece::E24Quiet : StoryPiece::E24Sad);
    if (State(4) == CharaAlias) PrincessAt(4);
    if (State(5) == CharaAlias) PrincessAt(5);
  }

 private:
  StoryWriter& w_;
};

// Runs one composition over the fragment buffer filled with one file.
template <typename Body>
int Compose(void (*load)(), char* text, std::size_t size, Body body) {
  // The order matters: the load fills the buffer allocated here, and the body reads from it. The
  // text goes to the caller's memory, so the byte count can still be taken after the buffer is
  // freed.
  AllocFragmentBuffer();
  load();
  StoryWriter w(text, size);
  Composer c(w);
  body(c);
  FreeFragmentBuffer();
  return static_cast<int>(w.Bytes());
}

// Serves the methods without arguments. Those with a flag call Compose with a lambda, since a
// plain member pointer cannot carry it.
int Compose36(char* text, std::size_t size, void (Composer::*body)()) {
  return Compose(LoadStoryText36, text, size, [&](Composer& c) { (c.*body)(); });
}
int Compose35(char* text, std::size_t size, void (Composer::*body)()) {
  return Compose(LoadStoryText35, text, size, [&](Composer& c) { (c.*body)(); });
}

}  // namespace

int ComposeQuestText1(char* text, std::size_t size) { return Compose36(text, size, &Composer::C1); }
int ComposeQuestText2(char* text, std::size_t size) { return Compose36(text, size, &Composer::C2); }
int ComposeQuestText3(int flag, char* text, std::size_t size) {
  return Compose(LoadStoryText36, text, size, [&](Composer& c) { c.C3(flag); });
}
int ComposeQuestText4(char* text, std::size_t size) { return Compose36(text, size, &Composer::C4); }
int ComposeQuestText5(char* text, std::size_t size) { return Compose36(text, size, &Composer::C5); }
int ComposeQuestText6(char* text, std::size_t size) { return Compose36(text, size, &Composer::C6); }
int ComposeQuestText7(int flag, char* text, std::size_t size) {
  return Compose(LoadStoryText36, text, size, [&](Composer& c) { c.C7(flag); });
}
int ComposeQuestText8(int flag, char* text, std::size_t size) {
  return Compose(LoadStoryText36, text, size, [&](Composer& c) { c.C8(flag); });
}
int ComposeQuestText9(char* text, std::size_t size) { return Compose36(text, size, &Composer::C9); }
int ComposeQuestText10(char* text, std::size_t size) { return Compose36(text, size, &Composer::C10); }
int ComposeQuestText11(char* text, std::size_t size) { return Compose36(text, size, &Composer::C11); }
int ComposeQuestText12(char* text, std::size_t size) { return Compose36(text, size, &Composer::C12); }

int ComposeAudienceText1(char* text, std::size_t size) { return Compose35(text, size, &Composer::C17); }
int ComposeAudienceText2(char* text, std::size_t size) { return Compose35(text, size, &Composer::C18); }
int ComposeAudienceText3(char* text, std::size_t size) {
  // C20 ends its line after the king's title, and C21 then tells the family's story as a new
  // paragraph, closed by the last line break.
  return Compose(LoadStoryText35, text, size, [](Composer& c) {
    c.C20();
    c.C21();
    c.CrLf();
  });
}
int ComposeEventText1(char* text, std::size_t size) { return Compose35(text, size, &Composer::C19); }
int ComposeEventText2(char* text, std::size_t size) { return Compose35(text, size, &Composer::C22); }
int ComposeEventText3(char* text, std::size_t size) { return Compose35(text, size, &Composer::C23); }
int ComposeEventText4(char* text, std::size_t size) { return Compose35(text, size, &Composer::C24); }

// --- The fairy queen ---------------------------------------------------------

namespace {

// Party members (from slot 1) of the fairy queen's kin, at most four.
int FairyKin(int out[4]) {
  int n = 0;
  // The limit of four guards both `out` and the table of joining words in ComposeFairyQueen;
  // further kin are left unmentioned.
  for (int slot = 1; slot < PartySlotCount && n < 4; ++slot) {
    const int id = PartyMember(slot);
    const CharaRecord* c = GetCharaRecord(id);
    // A party slot without a record is passed over and does not use up one of the four places.
    if (c == nullptr) continue;
    const int t = UnitTemplateNumber(c->unit);
    if (t == FairyKinTemplateA || t == FairyKinTemplateB) out[n++] = id;
  }
  return n;
}

}  // namespace

int ComposeFairyQueen(char* text, std::size_t size) {
  StoryWriter w(text, size);
  int kin[4];
  const int n = FairyKin(kin);
  const auto next = [&w] { w.Paragraph(); };
  // Each call gives the first greeting whose flag is not set and sets that flag, so composing
  // alone moves the talk on. The order is welcome, rest, time, tired, which differs from the
  // flags' numbers. After all four, the farewell repeats.
  if (!TestScenarioFlag(FairyFlagWelcome)) {
    SetScenarioFlag(FairyFlagWelcome);
    w.Text("　親愛なる戦士よ。小妖精の国へようこそ。");
    next();
    w.Text("ここには、飢えも争いもありません。ゆっくりと旅の疲れを癒してゆきなさい。");
    w.CrLf();
    if (n > 0) {
      static const char* const kJoin[4] = {"それから", "と", "それに", "と"};
      w.Space();
      for (int i = 0; i < n; ++i) {
        // The word goes before each name, so three kin read as "それから" A "と" B "それに" C.
        w.Text(kJoin[i]);
        InsertUnitName(w, kin[i]);
      }
      w.Text("。ちゃんと★さんのお役に立つのですよ。");
    }
  } else if (!TestScenarioFlag(FairyFlagRest)) {
    SetScenarioFlag(FairyFlagRest);
    w.Text("　どうぞごゆっくり休んでゆきなさい。");
  } else if (!TestScenarioFlag(FairyFlagTime)) {
    SetScenarioFlag(FairyFlagTime);
    w.Text("　まだ、なにか御用がおあり？");
    next();
    w.Text("そうそう、");
    if (n > 0) {
      // Only the first of the kin is addressed. Without any, the queen gives the warning about
      // time herself.
      InsertUnitName(w, kin[0]);
      w.Text("。★さんに、この国の時間のことを、話してさしあげた？");
    } else {
      w.Text("そう言えば一つ注意しておくことがありました。");
    }
    next();
    w.Text("ここは外の世界とは時間の進み方が異なります。");
  } else if (!TestScenarioFlag(FairyFlagTired)) {
    SetScenarioFlag(FairyFlagTired);
    w.Text("　疲れはとれましたか？");
  } else {
    w.Text("　幸運を祈ってますよ。");
  }
  return static_cast<int>(w.Bytes());
}

// --- Dialogue texts ----------------------------------------------------------

namespace {

struct StoryMarker {
  const char* marker;
  std::string_view name;
};

int Dialogue(char* text, std::size_t size, std::string_view body, std::initializer_list<StoryMarker> markers) {
  std::string s(body);
  // Replacement runs in list order on one string, so a name containing a later marker would be
  // changed too. Marks not in the list, such as ★ and ●, go through as they are. The names are
  // views and must stay valid until this returns.
  for (const StoryMarker& m : markers) ReplaceMarker(s, m.marker, m.name);
  StoryWriter w(text, size);
  w.Text(s);
  return static_cast<int>(w.Bytes());
}

}  // namespace

int RevealElderPrincess(char* text, std::size_t size) {
  // The literal below speaks of a sister who fled as well, so it is used only when record 5 has
  // CharaAlias as both state and sub-state. Otherwise the fragment text C5 tells the story, with
  // its own cases for the sister.
  if (!(State(5) == CharaAlias && Sub(5) == CharaAlias)) return ComposeQuestText5(text, size);
  return Dialogue(text, size,
                  "★。あなたに話さなければいけない事があるの。実は私の名は◆。■の娘。そして、あなたを光の世界からここへ呼び寄せたのも私なの。妹の◇と私は、どうにか逃げおおせたの。でも、妹とは逃げる途中ではぐれてしまって・・・。この国を守るため、どうしても、あなたの力を借りたかった。●を倒すには光の世界の力でないとだめだから。あなたを巻き込んで申し訳ないと思ってるわ。でも、私が頼れるのは、あなただけなの。それだけは、わかってもらいたくて・・・。",
                  {{"◆", StoryBirthName(4)}, {"■", StoryUnitName(2)}, {"◇", StoryBirthName(5)}});
}

int RevealYoungerPrincess(char* text, std::size_t size) {
  // Uses the birth name when the elder's state and sub-state are both CharaAlias, and the name on
  // her record otherwise.
  const std::string_view elder = State(4) == CharaAlias && Sub(4) == CharaAlias ? StoryBirthName(4) : StoryUnitName(4);
  const std::string_view body =
      Sub(4) == SubAfflicted
          ? "★。あなたに話さなければいけない事があるの。実は私の名は◇。■の娘。そして、あなたをここへ導いたのは私。もちろん、光の世界のあなたのことよ。わかる？この世界でその力を持つのは、王家の娘だけ。つまり、私とお姉様の◆だけなの。母君以外は、誰もこの事は知らないわ。私が、あなたを呼んだわけは、●を倒してもらうためなの。●は、闇の世界から送り込まれた影。それに太刀打ちできるのは、光の世界からきた影。★。あなたしかいないの。英雄妖精であるあなたなら、お姉様とこの世界を救う事できるわ。絶対、あなたなら・・・。"
          : "★。あなたに話さなければいけない事があるの。実は私の名は◇。■の娘。あなたを一目見た時から分かっていました。あなたが光の世界からやって来た英雄妖精だと。姿かたちは、ダーナでも、あなたの心には、光の世界の誰かが宿っています。光の世界からこの世界へ、魂を導くことができるのは、王家の血をひく娘だけ。だから、あなたを光の世界からここへ呼び寄せたのはお姉様の◆でしょう。英雄妖精であるあなたなら、お姉様とこの世界を救う事できるわ。絶対、あなたなら・・・。";
  // One list serves both bodies because each contains all three marks; a new body has to use them
  // with the same meaning.
  return Dialogue(text, size, body, {{"◇", StoryBirthName(5)}, {"■", StoryUnitName(2)}, {"◆", elder}});
}

int AskElderPrincess(char* text, std::size_t size) {
  // Both marks stand for record 4: ▼ takes the name she goes by and ◆ her birth name, so the
  // question sets one against the other.
  return Dialogue(text, size, "▼、あなたはもしかしてお姉様、◆ではないのですか？",
                  {{"▼", StoryUnitName(4)}, {"◆", StoryBirthName(4)}});
}

int ElderPrincessAnswers(char* text, std::size_t size) {
  // The speaker gives her own birth name but calls her sister by the unit name.
  // YoungerPrincessAnswers mirrors this with the roles exchanged.
  return Dialogue(text, size,
                  "そうよ、◇。★。今まで話さなくてごめんなさい。実は私の名は◆。■の娘。そして、あなたを光の世界からここへ呼び寄せたのも私。●から逃げのびるために、今まで身分を隠していたの。",
                  {{"◇", StoryUnitName(5)}, {"◆", StoryBirthName(4)}, {"■", StoryUnitName(2)}});
}

int SistersReunite(char* text, std::size_t size) {
  // No marks to replace, so the list is empty and the text is copied unchanged.
  return Dialogue(text, size, "ああ、お姉様。よくぞご無事で。一時はどうなったことかと心配でたまらなかったわ。", {});
}

int AskYoungerPrincess(char* text, std::size_t size) {
  return Dialogue(text, size, "▽、あなたはもしかして◇ではないのですか？",
                  {{"▽", StoryUnitName(5)}, {"◇", StoryBirthName(5)}});
}

int YoungerPrincessAnswers(char* text, std::size_t size) {
  return Dialogue(text, size,
                  "そうよ、お姉様。★。今まで話さなくてごめんなさい。実は私の名は◇。■の娘。そして、そこにいる◆の妹なの。●から逃げのびるために、今まで身分を隠していたの。",
                  {{"◇", StoryBirthName(5)}, {"■", StoryUnitName(2)}, {"◆", StoryUnitName(4)}});
}

int ElderSisterGreets(char* text, std::size_t size) {
  // Greets the sister by her birth name, unlike the answers above, which use the unit name for the
  // person addressed.
  return Dialogue(text, size, "ああ、◇。無事で本当によかった。一時はどうなったことかと心配でたまらなかったわ。",
                  {{"◇", StoryBirthName(5)}});
}

int SistersEmbrace(char* text, std::size_t size) {
  return Dialogue(text, size,
                  "再会の喜びに二人は固く抱きあった。しかし、それも長くではなかった。二人にはまだ、やらなければならない事があった。●を倒す事。二人は、★を見上げて言った。「さあ、行きましょう！●のもとへ！この国は絶対に渡さないわ！」",
                  {});
}

int PrincessNamesHerself(char* text, std::size_t size) {
  return Dialogue(text, size, "★。あなたに話さなければいけない事があるの。実は私の名は◆。■の娘なの。",
                  {{"◆", StoryBirthName(4)}, {"■", StoryUnitName(2)}});
}

int SisterNamesHerself(char* text, std::size_t size) {
  // Opens with "そして", so it has to follow another speech, as it does after PrincessNamesHerself.
  return Dialogue(text, size, "そして、私は妹の◇です。", {{"◇", StoryBirthName(5)}});
}

int PrincessesSearched(char* text, std::size_t size) {
  return Dialogue(text, size, "私達は、こうして身分を隠して、光の世界からこの世界へ呼び寄せた英雄妖精を捜していたのです。", {});
}

int PrincessesSoulsHard(char* text, std::size_t size) {
  return Dialogue(text, size,
                  "光の世界から呼び寄せた魂は、この世界のダーナに宿るのですが、一体どなたに宿ったのか、特定が難しいのです。だけど、あなたの心には、光の世界の誰かが宿っていると確信しました。",
                  {});
}

int PrincessCalledYou(char* text, std::size_t size) {
  // RevealYoungerPrincess carries nearly the same sentences in its text for an ill sister, so a
  // change of wording has to be made in both. The next function's text is also found there.
  return Dialogue(text, size,
                  "あなたをここへ導いたのは私。もちろん、光の世界のあなたのことよ。わかる？私が、あなたを呼んだわけは、●を倒してもらうためなの。",
                  {});
}

int ShadowFromDarkness(char* text, std::size_t size) {
  return Dialogue(text, size, "●は、闇の世界から送り込まれた影。それに太刀打ちできるのは、光の世界からきた影。★。あなたしかいないの。", {});
}

int FightTogether(char* text, std::size_t size) {
  // ● is left for later here too, so the text names the villain only by its mark.
  return Dialogue(text, size, "だけど、私達も精一杯あなたと共に戦うわ。さぁ、行きましょう！●のもとへ！この国は絶対に渡さないわ！", {});
}
