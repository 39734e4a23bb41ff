/*
 * Decides what each epilogue page says from character states, relations and random draws.
 * SettleEpilogueTables must come first: it fills partnerOf and belovedOf in g_Epilogue, which the
 * sentence rules read. BuildEpilogueList gives the entries in their order, and ComposeEpiloguePage
 * turns one entry into a page. The sentence functions are ladders of tests in which the first
 * match wins, and several rungs draw from the shared generator, so moving a test changes both its
 * priority and the later draws.
 */
#include "shell/ending/EpilogueRules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "edition/Edition.h"
#include "world/state/EpilogueTables.h"
#include "world/records/GameHeader.h"
#include "ui/EpilogueMarkers.h"
#include "engine/text/LineBreaks.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int kRelationFloor = 180;
constexpr int kStateGone = 5;
// Portrait numbers of characters 4 and 5. With another portrait their own entry gets kNeverFound,
// and BuildEpilogueList may add them a second time as companions.
constexpr int kBookEntry4 = 30;
constexpr int kBookEntry5 = 315;
constexpr int kVariantNone = 0, kVariantMan = 2, kVariantWoman = 3;
constexpr std::uint8_t kFlagSword = 2, kFlagFighter = 4, kFlagDevoted = 0x10;
constexpr int kLastListedCompanion = std::min(33, CharaCount - 1);
constexpr int kTemplateNameSize = tpl::RandomNameFlag - tpl::Name;

// The helpers from here to StampOf answer a neutral value for a character without a record;
// kVariantNone, for one, keeps such a character out of the pairing.
int Variant(int c) { return GetCharaRecord(c) != nullptr ? UnitSex(GetCharaRecord(c)->unit) : kVariantNone; }
int ClassOf(int c) { return GetCharaRecord(c) != nullptr ? UnitClass(GetCharaRecord(c)->unit) : -1; }
int TemplateOf(int c) { return GetCharaRecord(c) != nullptr ? UnitTemplateNumber(GetCharaRecord(c)->unit) : -1; }
int BookOf(int c) { return GetCharaRecord(c) != nullptr ? UnitPortrait(GetCharaRecord(c)->unit) : -1; }
std::uint8_t FlagsOf(int c) { return GetCharaRecord(c) != nullptr ? TplByte(GetCharaRecord(c)->unit, tpl::Personality) : 0; }
std::uint32_t StampOf(int c) { return GetCharaRecord(c) != nullptr ? GetCharaRecord(c)->timeStamp : 0; }
// Character 0 is a valid partner, so an empty table entry is EpilogueNone and a plain test for
// zero would be wrong.
bool Set(std::uint8_t v) { return v != EpilogueNone; }
bool CompanionInParty(int c) {
  for (int s = 1; s < PartyCount(); ++s)
    if (PartyMember(s) == c) return true;
  return false;
}

// Characters 2 to 6 stay out of the drawn pairs; 4 and 5 get a partner only through the scenario
// flags in SettleEpilogueTables.
bool Eligible(int c) {
  if (CharaState(c) == kStateGone || Variant(c) == kVariantNone || (c >= 2 && c <= 6)) return false;
  const int k = ClassOf(c);
  return k == 0 || k == 1 || k == 13 || k == 14 || k == 15;
}

// One draw: the first on an even result, the second on an odd one.
const char* Either(const char* even, const char* odd) { return Random() % 10 % 2 == 0 ? even : odd; }
// The last rule's pronoun: "彼" for variants 0 and 2, "彼女" for any other.
const char* HimOrHer(int g) {
  return g == kVariantNone || g == kVariantMan ? "その後、彼を見たものはいない。" : "その後、彼女を見たものはいない。";
}

// Picks one of the highest by a draw; none when there is nobody.
std::uint8_t PickTop(int j, const std::vector<int>& candidates) {
  if (candidates.empty()) return EpilogueNone;
  // Callers pass only relations of at least kRelationFloor, so the first candidate beats -1 and
  // top is not empty at the modulo. With relations 190, 200 and 200 the last two stay in top and
  // the draw decides; a single one costs a draw too.
  int best = -1;
  std::vector<int> top;
  for (int k : candidates) {
    const int r = GetRelation(j, k);
    if (r > best) {
      best = r;
      top.clear();
    }
    if (r == best) top.push_back(k);
  }
  return static_cast<std::uint8_t>(top[static_cast<std::size_t>(Random()) % top.size()]);
}

bool SomebodysPartner(int k) {
  for (std::uint8_t p : g_Epilogue.partnerOf)
    if (p == k) return true;
  return false;
}

// Who is still held, or (a princess) still lives under another name, when
// the game ends is told of as lost, as the ending's text tells of them ("今も
// なお、行方が知れぬまま"), also where the king is free again: nobody
// rescued them.
constexpr const char* kNeverFound = "未だ、消息は不明。";

// The pairs that tell of a death here, 1/1, 6/10 and 1/2, are tested again in EpilogueIsDeath;
// both have to change together.
const char* StoryCharaSentence(int entry) {
  if (CharaStateIs(entry, 1, 1) ) return entry == 3 ? "④の襲撃をうけ、⑤にて死去。" : "④の襲撃をうけ、⑤にて戦死。";
  if (CharaStateIs(entry, 6, 10)) return "⑤にて、病に倒れ死去。";
  if (CharaStateIs(entry, 1, 2)) return "★⑨にて、死去。";
  if (CharaStateIs(entry, 2, 2)) return kNeverFound;
  return "⑤にて、健在。";
}

const char* HeroSentence() {
  const std::uint8_t p = g_Epilogue.partnerOf[0];
  if (CharaStateIs(2, 4, 4)) {
    if (p == 4) return "②と共に、国の再興の為、日夜奮闘している。";
    if (p == 5) return "③と共に、国の再興の為、日夜奮闘している。";
  } else {
    if (CharaStateIs(4, 4, 4) && (CharaSubState(5) == 2 || CharaSubState(5) == 3)) return "②と共に③の消息をたどる。";
    if (CharaStateIs(5, 4, 4) && (CharaSubState(4) == 2 || CharaSubState(4) == 3)) return "③と共に②の消息をたどる。";
  }
  if (Set(p) && CharaState(p) == 4) return Either("★⑥にて、⑧と幸せに暮らす。", "⑧を妻とし、★⑥に暮らす。");
  return "⑥にて、今日も剣術の鍛練に余念がない。";
}

const char* PrincessSentence(int c) {
  const int other = c == 4 ? 5 : 4;
  const int book = c == 4 ? kBookEntry4 : kBookEntry5;
  const char* wander = c == 4 ? "③を捜して、今日も国中をさまよっている。" : "②を捜して、今日も国中をさまよっている。";
  // Tested before the states: under another portrait even a fallen princess is told of as not
  // found. EpilogueIsDeath makes the same portrait check for sub-states 11 and 12.
  if (BookOf(c) != book) return kNeverFound;
  if (CharaStateIs(c, 1, 12)) return "④との戦いで戦死。";
  if (CharaStateIs(c, 1, 11)) return "★⑦にて、死去。";
  if (CharaStateIs(c, 2, 2)) return kNeverFound;
  if (CharaStateIs(2, 4, 4)) {
    if (g_Epilogue.partnerOf[c] == 0)
      return Either("①の妻となり、その良妻ぶりは国民の評判となった。", "①の妻となり、幸せな毎日をおくっている。");
    return "⑤にて、健在。";
  }
  if (CharaSubState(other) == 2 || CharaSubState(other) == 3) return wander;
  return "⑤にて、健在。";
}

struct TemplateRule {
  std::vector<int> templates;
  int chance;  // 100: always
  int kind;
};
enum RuleKind { Tavern, Temple, Children, Forest, Lake, Mountain, Vanished, Training, Spirit, Gone };

// Rows are tried from the top, and a failed chance goes on to the next row. Template 255 gets the
// tavern in 50 of 100 cases, the lake in 70 percent of the rest, which is 35, and in the last 15
// the general rules of CompanionSentence.
const TemplateRule kTemplateRules[] = {
    {{255, 280}, 50, Tavern},
    {{109, 275, 283}, 20, Temple},
    {{54, 132, 206, 258, 266, 281}, 20, Children},
    {{7, 25, 88, 123, 149, 250, 252, 263, 264, 271, 273, 274, 284, 286}, 70, Forest},
    {{109, 125, 197, 255, 262, 269}, 70, Lake},
    {{35, 164, 254, 259, 270, 282, 289}, 70, Mountain},
    {{253, 260, 277, 279}, 20, Vanished},
    {{243}, 50, Training},
    {{244}, 100, Spirit},
    {{245}, 100, Gone},
};

const char* TemplateSentence(const TemplateRule& rule, int g) {
  switch (rule.kind) {
    case Tavern: return Either("⑥の酒場にて、今日も働く。", "特技を活かし、⑥の酒場で華を咲かせている。");
    case Temple: {
      const int r = Random() % 90;
      if (r < 30) return "亡くなった仲間を憂い、◎⑥の神殿にて神の子となる。";
      if (r < 60) return "☆⑥の魔術の館にて、人々の為に尽くしている。";
      return "☆⑥にて占い師の弟子となり、魔法の研究に余念がない。";
    }
    case Children:
      return g == kVariantMan ? "⑥に暮らす彼は、子供達に囲まれ、冒険談に忙しい毎日。"
                              : "⑥に暮らす彼女は、子供達に囲まれ、冒険談に忙しい毎日。";
    case Forest: return Either("故郷の森に帰り、平穏な生活を営んでいる。", "故郷の森に帰り、静かに暮らす。");
    case Lake: return Either("故郷の湖に帰り、平穏な生活を営んでいる。", "故郷の湖に帰り、静かに暮らす。");
    case Mountain: return Either("故郷の山に帰り、平穏な生活を営んでいる。", "故郷の山に帰り、静かに暮らす。");
    case Vanished: return "⑥を去った後、⑦にて消息を絶つ。";
    case Training: return "さらなる高みを目指し、今日も自己の鍛錬を続ける。";
    case Spirit: return "魔法の研究のために各地を渡り歩き、偉大な精霊使いとしてその名を広めた。";
    default: return g == kVariantMan ? "その後、彼を見たものはいない。" : "その後、彼女を見たものはいない。";
  }
}

// Two months of game time since the stamp, in 64 bits so that no calendar
// overflows; a calendar of zeros makes any time enough.
bool TwoMonthsSince(std::uint32_t stamp) {
  // The 32-bit difference survives a clock that has wrapped: clock 5 and stamp 4294967291 give 10.
  const std::uint64_t elapsed = static_cast<std::uint32_t>(g_GameHeader.clock - stamp);
  return elapsed >= 2ull * g_GameHeader.daysPerMonth * UnitsPerDay;
}

const char* CompanionSentence(int c) {
  if (c < 0 || c >= CharaCount) return HimOrHer(kVariantNone);
  const int g = Variant(c), t = TemplateOf(c);
  const std::uint8_t f = FlagsOf(c);
  const std::uint8_t p = g_Epilogue.partnerOf[c], l = g_Epilogue.belovedOf[c];
  if (CharaStateIs(c, 1, 12)) return "④との戦いで戦死。";
  if (CharaStateIs(c, 1, 11)) return "★⑦にて、戦死。";
  const int slot = PartySlotOfChara(c);
  const bool inParty = slot >= 0 && slot != NoPartySlot;
  // Long absence hides only a character without ties; with a partner or a beloved the rules below
  // still speak.
  if (TwoMonthsSince(StampOf(c)) && !inParty && !Set(l) && !Set(p)) {
    if (g == kVariantNone || g == kVariantMan) return "その後、彼を見たものはいない。";
    if (g == kVariantWoman) return "その後、彼女を見たものはいない。";
  }
  // Both must be in state 4. Otherwise the pair is passed over and the beloved rules apply, where
  // the partner may be the beloved as well.
  const bool paired = Set(p) && CharaState(c) == 4 && CharaState(p) == 4;
  if (g == kVariantMan) {
    if (paired) return Either("★⑥にて、⑧と幸せに暮らす。", "⑧を妻とし、★⑥に暮らす。");
    if (Set(l) && CharaState(l) == 7) return "⑪を捜して、今日も各地をさまよっている。";
  }
  if (g == kVariantWoman) {
    if (paired) return Either("★⑥にて、⑧と幸せに暮らす。", "⑧の妻となり、幸せな毎日をおくっている。");
    // The flags choose between rules for the same state: with kFlagSword she searches for a
    // beloved in state 7, without it she waits; with kFlagDevoted she enters the clergy after one
    // in state 1, without it she lives alone. Other combinations fall through to the rules below.
    if (Set(l)) {
      if (CharaState(c) == 4 && CharaState(l) == 4) return "⑪を慕っていた彼女は、一人寂しく⑥に暮らす。";
      if (!(f & kFlagSword) && CharaState(l) == 7) return "⑪を慕っていた彼女は、⑥にて帰りを待つ。";
      if ((f & kFlagSword) && CharaState(l) == 7) return "⑪を捜して、今日も各地をさまよっている。";
      if ((f & kFlagDevoted) && CharaState(l) == 1) return "⑪に生涯の愛を誓った彼女は、後に、聖職についた。";
      if (!(f & kFlagDevoted) && CharaState(l) == 1) return "⑪を慕っていた彼女は、一人寂しく⑥に暮らす。";
    }
  }
  for (const TemplateRule& rule : kTemplateRules) {
    if (std::find(rule.templates.begin(), rule.templates.end(), t) == rule.templates.end()) continue;
    if (rule.chance >= 100 || RandomChance(rule.chance)) return TemplateSentence(rule, g);
  }
  // The chance stands last in the condition, so it is drawn only for characters the rule fits;
  // moving it forward would shift the later draws.
  if (t != 54 && t != 256 && g == kVariantMan && RandomChance(20))
    return Either("④の残党を撲滅すべく国中を渡り歩く。", "その後も、冒険を求めて旅をする。");
  if (g == kVariantWoman && (f & kFlagSword) && (f & kFlagFighter) && RandomChance(10))
    return "男まさりな彼女は、その後も剣の腕を磨き、有数の剣士としてその名を広めた。";
  if (t != 54 && t != 83 && t != 132 && t != 206 && g == kVariantMan && RandomChance(30))
    return "⑥に暮らす彼は、今日も剣術の鍛練に余念がない。";
  if (RandomChance(20)) {
    if (g == kVariantNone || g == kVariantMan) return "その後、彼を見たものはいない。";
    if (g == kVariantWoman) return "その後、彼女を見たものはいない。";
  }
  const int k = ClassOf(c);
  if (k == 0 || k == 1) {
    const int r = Random() % 90;
    if (r < 30) return "⑥にて、健在。";
    if (r < 60) return "⑥に、身を落ち着ける。";
    return "⑥にて、平穏に暮らす。";
  }
  return HimOrHer(g);
}

// Wraps on characters: a CR LF after every `width` bytes of a line.
std::string Wrap(const std::string& text, std::size_t width) { return WrapOnCharacters(text, width); }

}  // namespace

// Only one held treasure counts, the first found in the order 2, 3, 4, 1, 0: with 1 and 3 held, n
// is 3 and character 2 keeps its sub-state. Has to run before the tables and sentences, whose
// tests ask for sub-state 4.
void SettleStoryStates() {
  int n = -1;
  for (int held : {2, 3, 4, 1, 0})
    if (IsHeldTreasureIndex(held)) {
      n = held;
      break;
    }
  auto settle = [](int c, int from) {
    if (CharaRecord* r = GetCharaRecord(c); r != nullptr && r->subState == from) r->subState = 4;
  };
  if (n == 0 || n == 1) {
    settle(2, 6);
    settle(2, 7);
    settle(3, 7);
    settle(6, 7);
  } else if (n >= 2 && n <= 4) {
    for (int c : {3, 4, 5}) settle(c, 5);
  }
}

int HeroTiedToStory() {
  // The tie holds even without a fixed partner: with characters 2 and 4 both at 4/4 and flags 16
  // and 17 clear, PairPartners leaves the hero alone and he gets the sword practice sentence.
  if (CharaStateIs(2, 4, 4)) return CharaStateIs(4, 4, 4) || (CharaStateIs(5, 4, 4) && CharaSubState(4) == 5) ? 1 : 0;
  return (CharaStateIs(4, 4, 4) && (CharaSubState(5) == 2 || CharaSubState(5) == 3)) || (CharaStateIs(5, 4, 4) && (CharaSubState(4) == 2 || CharaSubState(4) == 3)) ? 1 : 0;
}

// Every eligible character without a partner chooses among those who love
// him back, in turn. A hero bound to a story character is never a
// candidate; as the one choosing he still makes his draw, so that every
// later draw falls as the order of choosers says, but his pick is not kept:
// he stays unpaired.
void PairPartners() {
  const bool tied = HeroTiedToStory() != 0;
  for (int j = 0; j < CharaCount; ++j) {
    // Lower numbers choose first. A pick is written for both sides below, so the one picked is
    // skipped here when its own turn comes.
    if (Set(g_Epilogue.partnerOf[j]) || CharaState(j) == kStateGone || !Eligible(j)) continue;
    std::vector<int> candidates;
    for (int k = 0; k < CharaCount; ++k) {
      if (k == j || !Eligible(k) || Variant(k) == Variant(j)) continue;
      // With 200 one way and 150 the other there is no pair, but the first can still have the
      // second in belovedOf.
      if (GetRelation(j, k) < kRelationFloor || GetRelation(k, j) < kRelationFloor) continue;
      if (SomebodysPartner(k) || (k == 0 && tied)) continue;
      candidates.push_back(k);
    }
    const std::uint8_t pick = PickTop(j, candidates);
    if (!Set(pick) || (j == 0 && tied)) continue;
    g_Epilogue.partnerOf[j] = pick;
    g_Epilogue.partnerOf[pick] = static_cast<std::uint8_t>(j);
  }
}

// Nobody is used up here: several characters may share one beloved, and a partner or a tied hero
// can be chosen too.
void PickBeloved() {
  for (int j = 0; j < CharaCount; ++j) {
    if (!Eligible(j)) continue;
    std::vector<int> candidates;
    for (int k = 0; k < CharaCount; ++k)
      if (k != j && Eligible(k) && Variant(k) != Variant(j) && GetRelation(j, k) >= kRelationFloor)
        candidates.push_back(k);
    g_Epilogue.belovedOf[j] = PickTop(j, candidates);
  }
}

void SettleEpilogueTables() {
  ResetEpilogueTables();
  // Written on both sides before the drawing, so that PairPartners passes the hero over both as
  // chooser and as candidate.
  if (TestScenarioFlag(16) == 1) {
    g_Epilogue.partnerOf[0] = 4;
    g_Epilogue.partnerOf[4] = 0;
  }
  if (TestScenarioFlag(17) == 1) {
    g_Epilogue.partnerOf[0] = 5;
    g_Epilogue.partnerOf[5] = 0;
  }
  PairPartners();
  PickBeloved();
}

std::vector<int> BuildEpilogueList() {
  std::vector<int> list;
  for (int i = 1; i <= 6; ++i) {
    if (CharaState(i) == kStateGone) continue;
    if (i == 6 && CharaSubState(6) == 8) continue;
    if (i == 3 && CharaState(6) != kStateGone && (CharaState(3) == 1 || CharaState(3) == 6)) continue;
    list.push_back(i);
  }
  const struct {
    int c, book, entry;
  } princesses[] = {{4, kBookEntry4, EntryChara4AsCompanion}, {5, kBookEntry5, EntryChara5AsCompanion}};
  for (const auto& p : princesses) {
    // Passed only by a princess under another portrait. Her own entry may already stand in the
    // list; the one added here tells of her as a companion.
    if (CharaState(p.c) == kStateGone || BookOf(p.c) == p.book) continue;
    for (int s = 1; s < PartyCount(); ++s)
      if (PartyMember(s) == p.c) list.push_back(p.entry);
    if (StampOf(p.c) != 0) list.push_back(p.entry);
  }
  for (int k = 7; k <= kLastListedCompanion; ++k) {
    if (CharaState(k) == kStateGone) continue;
    if (CompanionInParty(k) || StampOf(k) != 0) list.push_back(k);
  }
  list.push_back(0);
  list.push_back(EpilogueListEnd);
  return list;
}

const char* EpilogueSentence(int entry) {
  switch (entry) {
    case 0: return HeroSentence();
    case 1: return "⑩にて、①の正義の刃に倒れる。";
    case 2:
    case 3:
    case 6: return StoryCharaSentence(entry);
    case 4:
    case 5: return PrincessSentence(entry);
    // The negative entries arrive here: -4 becomes character 4 and gets a companion's sentence in
    // place of PrincessSentence(4).
    default: return CompanionSentence(std::abs(entry));
  }
}

int EpilogueIsDeath(int entry) {
  const int c = std::abs(entry);
  if (CharaStateIs(c, 1, 1) || CharaStateIs(c, 6, 10) || CharaStateIs(c, 1, 2)) return 1;
  if (CharaStateIs(c, 2, 2)) return 0;
  const bool fallen = CharaState(c) == 1 && (CharaSubState(c) == 12 || CharaSubState(c) == 11);
  // Entry 4 in state 1, sub-state 12 under another portrait gives 0, matching its kNeverFound
  // sentence, while entry -4 gives 1, matching the companion's death in battle.
  if (entry == 4) return BookOf(c) == kBookEntry4 && fallen ? 1 : 0;
  if (entry == 5) return BookOf(c) == kBookEntry5 && fallen ? 1 : 0;
  return fallen ? 1 : 0;
}

int EpilogueMovieNumber(int entry) {
  if ((entry == 4 || entry == 5) && CharaSubState(entry) == 3 && GetCharaRecord(entry) != nullptr) return GetCharaRecord(entry)->truePortrait;
  return BookOf(std::abs(entry));
}

EpiloguePage ComposeEpiloguePage(int entry) {
  EpiloguePage page;
  const int c = std::abs(entry);
  const CharaRecord* r = GetCharaRecord(c);
  if (r == nullptr) return page;
  if (entry >= 2 && entry <= 6) {
    if (const char* name = GetCharaDisplayName(entry); name != nullptr) page.name = std::string(FieldText(name, NameSize));
  } else {
    page.name = std::string(FieldText(r->unit.name, NameSize));
  }
  page.kind = std::string(
      FieldText(reinterpret_cast<const char*>(r->unit.templ + tpl::Name), static_cast<std::size_t>(kTemplateNameSize)));
  if (entry != 1) page.age = ToFullWidthNumber(r->unit.age, true) + "歳";
  std::string sentence = EpilogueSentence(entry);
  // Markers are filled before wrapping because the names put in change the length; 26 bytes make
  // 13 two-byte characters a line.
  FillEpilogueMarkers(sentence, c);
  page.sentence = Wrap(sentence, EpilogueLineBytes);
  return page;
}
