/*
 * Judges how the character in battle slot 5 takes the party and chooses what it says. The score
 * and the dislike test read its relation values, while the caster search goes through each
 * member's magic and items and leaves the findings in the caller's array. The line pickers return
 * text with its number marks still in it, and those given a unit's speech byte to check fall back
 * to notes or crosses. Two of them also change state: a greeting can mark the character's record
 * and a rumour can set a scenario flag, so call them once for each line really told.
 */
#include "battle/meeting/MeetRules.h"

#include "world/groups/EncounterRules.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "world/records/GameHeader.h"
#include "town/rumours/Rumours.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/gen/ScenarioServices.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/records/UnitSlots.h"
#include "world/records/UnitTraits.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"
#include "world/records/CharaRecord.h"

namespace {
constexpr int ScoreBase = 20;
// Exclusive, unlike ColdAverage: a relation of 10 is hatred and 11 is not, but an average of
// exactly 50 is still cold.
constexpr int HatedBelow = 11;
constexpr int ColdAverage = 50;
constexpr int FirstNamedChara = 20;
constexpr int LastNamedChara = 23;
constexpr int SpeaksByte = 1;
// Trait bits (template byte 42).
constexpr int InformantTypes[] = {83, 255, 262, 269, 278, 279, 282, 286};
// Rumour numbers.
constexpr int StoryRumourFirst = 4;
// The rumour blocks lie close together: a story stage above 1 would run into the flagged rumours,
// and a flagged number above 4 into the general ones.
constexpr int FlaggedRumourFirst = 6;
constexpr int GeneralRumourFirst = 11;
constexpr int GeneralAlwaysFits = 2;
// Both RumourStoryStage and PickFlaggedRumour answer this when they have nothing to tell.
constexpr int NoStage = 255;

int Charm(const UnitRecord& u) { return u.working[ValCharm]; }
int TraitByte(const UnitRecord& u) { return TplByte(u, tpl::Personality); }

// Slot 0 is left out, so its own sex plays no part in the answer.
bool OtherMembersAll(bool female) {
  bool any = false;
  for (int s = 1; s < MeetPartySlots; ++s) {
    const UnitRecord* u = GetPartySlotUnit(s);
    if (u == nullptr) continue;
    any = true;
    if ((UnitSex(*u) == SexFemale) != female) return false;
  }
  // With slots 1-4 empty this is false for women and true for men, so a lone traveller does not
  // pass for a party of women.
  return any || !female;
}

// Gives the same answer as OtherMembersAll(false), including true when there are no others.
bool NoOtherFemale() {
  for (int s = 1; s < MeetPartySlots; ++s) {
    const UnitRecord* u = GetPartySlotUnit(s);
    if (u != nullptr && UnitSex(*u) == SexFemale) return false;
  }
  return true;
}

// A name may fill its whole field without a closing zero, so the search and the length are bounded
// by the field size.
std::string TownNameText(const TownRecord& town) {
  const char* end = static_cast<const char*>(std::memchr(town.name, 0, sizeof town.name));
  return std::string(town.name, end != nullptr ? static_cast<std::size_t>(end - town.name) : sizeof town.name);
}
}  // namespace

UnitRecord* MetUnit() {
  BattleUnit* u = Unit(MetSlot);
  return u != nullptr ? u->fighter : nullptr;
}

// For example, hero charm 60, average liking 55 and own charm 70 give 60 + 55 - 70 + 20 = 65. A
// missing unit gives 0, which an ordinary sum can also reach.
int MeetScore() {
  const UnitRecord* hero = GetCharaUnit(HeroChara);
  const UnitRecord* met = MetUnit();
  if (hero == nullptr || met == nullptr) return 0;
  return Charm(*hero) + AverageRelationToParty(met) - Charm(*met) + ScoreBase;
}

// With nobody in the slot the answer is dislike. One hated member is enough, however high the
// average; the average itself counts only when the party has more than one member.
int DislikesParty() {
  const UnitRecord* met = MetUnit();
  if (met == nullptr) return 1;
  for (int s = 0; s < MeetPartySlots; ++s) {
    const int id = PartyMember(s);
    // The id indexes the relation array, so the range test must come before the read; it also
    // skips empty party places.
    if (id >= 0 && id < EditionCharaCount() && met->relation[id] < HatedBelow) return 1;
  }
  return AverageRelationToParty(met) <= ColdAverage && PartyCount() > 1 ? 1 : 0;
}

int IsInformant(const UnitRecord& met) {
  const int type = UnitTemplateNumber(met);
  for (int t : InformantTypes)
    if (t == type) return 1;
  return 0;
}

int MeetSpeaks(const UnitRecord& unit) { return TplByte(unit, tpl::Speech) == SpeaksByte ? 1 : 0; }

// Searches the spells, then the scrolls, then the items, and the first usable match wins. The slot
// is counted within its group of eight: a spell in slot 17 gives code 17 and slot 1, a scroll in
// slot 20 gives code 16 and slot 4. On failure `out` keeps its old contents.
int FindMeetMagic(const UnitRecord* unit, int effectKind, MeetMagic* out) {
  if (unit == nullptr) return 0;
  for (int i = 0; i < GroupSlots; ++i) {
    const std::int32_t id = unit->slot16[i];
    if (id < 0) continue;
    const bool spell = i < SpellSlots;
    if (!(spell ? CanCastSpell(id, unit) : CanUseScroll(id, unit))) continue;
    const ItemRecord* row = SpellRow(id, spell ? 1 : 0);
    if (!ItemKindIs(row, effectKind)) continue;
    *out = {spell ? MeetActionSpell : MeetActionScroll, i};
    return 1;
  }
  // Items go through the scroll test and the scroll form of the row look-up, not the spell ones.
  for (int i = 0; i < GroupSlots; ++i) {
    const std::int32_t id = unit->slot32[i];
    if (id < 0 || !CanUseScroll(id, unit)) continue;
    const ItemRecord* row = SpellRow(id, 0);
    if (!ItemKindIs(row, effectKind)) continue;
    *out = {MeetActionItem, i};
    return 1;
  }
  return 0;
}

void CollectMeetingCasters(MeetingMember members[MeetPartySlots], int* insightCasters, int* charmCasters) {
  int insight = 0, charm = 0;
  for (int k = 0; k < MeetPartySlots; ++k) {
    MeetingMember& m = members[k];
    // Resets the entry before the presence test, so an absent member reads as chara -1 with no
    // magic left from an earlier call.
    m = MeetingMember{};
    const BattleUnit* u = Unit(k);
    if (u == nullptr || u->fighter == nullptr || !u->present) continue;
    // The battle slot need not match the party place; sourceIndex leads back to it.
    m.chara = PartyMember(u->sourceIndex);
    m.unit = u->fighter;
    m.insight = FindMeetMagic(m.unit, InsightEffectKind, &m.insightMagic);
    m.charm = FindMeetMagic(m.unit, CharmEffectKind, &m.charmMagic);
    // The results are 0 or 1, so the sums count casters; a member able to do both counts in both.
    insight += m.insight;
    charm += m.charm;
  }
  if (insightCasters != nullptr) *insightCasters = insight;
  if (charmCasters != nullptr) *charmCasters = charm;
}

// --- lines ------------------------------------------------------------------------------

MeetLine JoiningOnOwnLine(const UnitRecord& met) {
  if (!MeetSpeaks(met)) return {FriendlyNotes, false};
  const int trait = TraitByte(met);
  const bool female = UnitSex(met) == SexFemale;
  // Both trait bits must be set, hence the comparison with the full mask. A party with nobody in
  // slots 1-4 also passes.
  if (female && NoOtherFemale() && (trait & (TraitEncourager | TraitFlirt)) == (TraitEncourager | TraitFlirt))
    return {"あんっ、みんないい男ね。私もついていっちゃお～っと♪"};
  // Needs at least one other member, and one of the five listed traits is enough to rule the line
  // out.
  if (!female && OtherMembersAll(true) && (trait & TraitGallant) != 0 &&
      (trait & (TraitFiery | TraitSupporter | TraitEncourager | TraitAdviser | TraitFlirt)) == 0)
    return {"おっと、女性ばかりでの旅は危険だよ？おいらもついていってやるよ。"};
  return {"①もついて行く②！"};
}

MeetLine GreetingLine(int metChara, const UnitRecord& met) {
  if (!MeetSpeaks(met)) return {FriendlyNotes, false};
  CharaRecord* record = GetCharaRecord(metChara);
  // Reached only by a character that speaks, so a silent one is not marked as met. Later greetings
  // find the mark and go on to the ordinary lines.
  if (record != nullptr && metChara >= FirstNamedChara && metChara <= LastNamedChara && record->reserved32 == 0) {
    record->reserved32 = 1;
    return {"⑫、⑳⑥⑩。行く先々で噂は聞いているけど、初めて会った気がしない②。"};
  }
  const std::uint32_t month = static_cast<std::uint32_t>(g_GameHeader.daysPerMonth) * UnitsPerDay;
  // A stamp of 0 means no earlier time is known. The clock is compared before the subtraction, so
  // a stamp ahead of it cannot give a wrapped difference. A gap of exactly one month already
  // counts as long.
  if (record != nullptr && record->timeStamp != 0 && g_GameHeader.clock >= record->timeStamp &&
      g_GameHeader.clock - record->timeStamp >= month)
    return {"⑳⑥、ひさしぶり⑩！"};
  return {"①も一緒に冒険したい②！"};
}

MeetLine RefusalLine(const UnitRecord& met) {
  if (!MeetSpeaks(met)) return {Crosses, false};
  static constexpr const char* Lines[5] = {"仲間になると、別れが辛い②。", "①は、①のやりたいようにやる②。",
                                           "①の好きにさせて③！", "指図されるのは、ごめん④！",
                                           "悪いけど、一人にしといて③。"};
  return {Lines[Random() % 5]};
}

MeetLine WishToFightLine(const UnitRecord& met) {
  if (!MeetSpeaks(met)) return {FriendlyNotes, false};
  return {(Random() & 1) == 0 ? "①も、連れて行って③！" : "①も、一緒に戦いたい②！"};
}

// A nonzero region says "near the place" instead of "to the place". The other marks stay in the
// text.
std::string EventHintText(int region, const std::string& place) {
  std::string text = region ? "●付近に行くといい②。何かが待っているはず④。" : "●に行くといい②。何かが待っているはず④。";
  ReplaceMarker(text, "●", place);
  return text;
}

// Tries the story rumour first, then a flagged one, then a general one drawn at random.
std::string PickRumourText(const UnitRecord& met) {
  const int stage = RumourStoryStage();
  if (stage != NoStage) return RumourLine(StoryRumourFirst + stage);
  const int flagged = PickFlaggedRumour();
  if (flagged != NoStage) {
    std::string text = RumourLine(FlaggedRumourFirst + flagged);
    if (flagged != 0) return text;
    // The cure line names the one who is ill; with nobody ill it is not told.
    const int ill = FindRumourCharacter();
    // With nobody ill, control falls through to the general rumours below.
    if (ill >= 0) {
      ReplaceMarker(text, "●", GetCharaDisplayName(ill));
      return text;
    }
  }
  // The special town is the last but one: of 10 towns, index 8. Fewer than two towns give a
  // negative index and no town.
  const int special = ScenarioTownCount() - 2;
  const TownRecord* town = special >= 0 && static_cast<std::size_t>(special) < g_ScenarioHeader.towns.size()
                               ? &g_ScenarioHeader.towns[static_cast<std::size_t>(special)]
                               : nullptr;
  const bool townFits = town != nullptr && town->type >= 3 && town->type <= 6 && TestScenarioFlag(FlagSpecialTownTold) != 1;
  // Stays in force if every draw is turned down, so the loop always ends with a rumour that can be
  // told, number 11 + 2 = 13.
  int r = GeneralAlwaysFits;
  for (int draw = 0; draw < GeneralDraws; ++draw) {
    const int d = Random() % 9;
    if (d == GeneralMaleOnly && UnitSex(met) == SexFemale) continue;
    if (d == GeneralFemaleOnly && UnitSex(met) == SexMale) continue;
    if (d == GeneralSpecialTown && !townFits) continue;
    r = d;
    break;
  }
  std::string text = RumourLine(GeneralRumourFirst + r);
  // The draw accepts this number only when townFits holds, so `town` is not null here. The flag
  // then keeps the town out of later draws.
  if (r == GeneralSpecialTown) {
    SetScenarioFlag(FlagSpecialTownTold);
    ReplaceMarker(text, "●", TownNameText(*town));
    // Types 3 and 4 are wasteland, 5 is forest and 6 is mist.
    ReplaceMarker(text, "▲", town->type <= 4 ? "荒野" : town->type == 5 ? "森" : "霧");
  }
  return text;
}

const char* PartingLineOnMap() {
  static constexpr const char* Lines[3] = {"①、いや④！", "⑪、①はいやだ②！", "①と一緒じゃいや⑮？"};
  return Lines[Random() % 3];
}

const char* PartingLineInDungeon() {
  static constexpr const char* Lines[3] = {"こんな所で一人にしないで③！", "こんな所で別れるなんて、①はいや④！",
                                           "こんな所に置いていかないで③！"};
  return Lines[Random() % 3];
}
