/*
 * Decides when a companion outside the party writes to the hero, builds the letter and queues it.
 * Quest starts leave one bit per slot; CheckAwayMail uses those bits up first, and rolls for a
 * spontaneous letter only when no quest letter went out. Both ways end in PostLetter, which puts
 * the text in the sender's voice, creates the letter and queues it. The quest bits, the day last
 * seen and the last letter kind are shared state that outlives a call. A quest letter is also tied
 * to its event slot, so that reading it can move the quest on.
 */
#include "event/letters/AwayLetters.h"

#include <string>
#include <utility>
#include <vector>

#include "edition/Edition.h"
#include "event/common/script/ScriptParser.h"
#include "event/script/PageChain.h"
#include "event/script/ScriptValues.h"
#include "event/runtime/EventTriggers.h"
#include "event/slots/EventSlot.h"
#include "world/state/PlaceQueries.h"
#include "world/records/GameHeader.h"
#include "town/frame/TextMarkers.h"
#include "ui/SpeechStyle.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaPlaces.h"
#include "world/records/CharaRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/RandomMessage.h"

namespace {

constexpr int kStatePresent = 4;
constexpr int kFondOfHero = 140;
constexpr int kSpontaneousChance = 19;  // rand % 100 <= 19
constexpr int kKindChance = 30;
constexpr int kQuestLetterText = 9;

int g_dayLastSeen = -1;
CompanionLetterKind g_lastKind = CompanionLetterKind::Diary;
#if !defined(ORV_EDITION_DELUXE)
std::int32_t g_newQuestFlags = 0;  // the standard header has no word for them
#endif

std::int32_t& NewQuestBits() {
#if defined(ORV_EDITION_DELUXE)
  return g_GameHeader.newQuestFlags;
#else
  return g_newQuestFlags;
#endif
}


// The characters a letter can reach (the inn's recipient list).
std::vector<int> Recipients() {
  // The count sizes the buffer, so it has to be taken before FirstAvailableChara fills the list.
  const int n = AllocCharaList();
  std::vector<std::int16_t> ids(static_cast<std::size_t>(n));
  FirstAvailableChara(ids.data(), n);
  return std::vector<int>(ids.begin(), ids.end());
}

// Away from the party, present in the world.
bool AwayAndPresent(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  return c != nullptr && c->state == kStatePresent && FindPartySlot(id) == NoPartySlot;
}

// The text in the companion's own voice.
std::string InVoice(const UnitRecord& unit, const std::string& text) {
  // The expansion is copied into a string before FreeSpeechText releases it; freeing first would
  // leave the pointer dangling. A null expansion falls back to the raw text.
  const char* expanded = ExpandSpeechFor(unit, text.c_str());
  std::string out = expanded != nullptr ? expanded : text;
  FreeSpeechText();
  return out;
}

// Addressee, honorific and body are each expanded with the sender's unit, so the same marks read
// differently from one companion to another. Gives -1, with nothing queued, when the character has
// no unit or the letter can't be created.
std::int32_t PostLetter(int id, const std::string& body, int immediate) {
  const UnitRecord* unit = GetCharaUnit(id);
  if (unit == nullptr) return -1;
  const std::string addressee = InVoice(*unit, "⑳");
  const std::string honorific = InVoice(*unit, "⑥");
  const std::string name = NameOf(unit->name, NameSize);
  const std::string text = InVoice(*unit, body);
  const std::int32_t serial = CreateLetter(unit->serial, addressee.c_str(), name.c_str(), honorific.c_str(), text.c_str());
  if (serial < 0) return -1;
  if (immediate != 0) QueueDelivery(serial, 0);
  else QueueDeliveryRandom(serial);
  return serial;
}

// The record test matters to QuestLetterBody, which dereferences the slot's record without
// checking it.
std::vector<int> RunningSlots() {
  std::vector<int> slots;
  for (int s = 0; s < EventSlotCount; ++s)
    if (IsEventSlotActive(s) && g_EventSlotRecords[s] != nullptr) slots.push_back(s);
  return slots;
}

// The text of the event's random message about the quest, expanded.
std::string QuestLetterBody(int slot) {
  const RandomMessage* message = GetRandomMessage(g_EventSlotRecords[slot]->Head.HintMessage);
  if (message == nullptr) return std::string();
  const std::string text(FieldText(message->Texts[kQuestLetterText], RandomMessageTextSize));
  std::string out;
  // The result is not needed: on a malformed text `out` keeps what was expanded before the fault,
  // and that becomes the body.
  ExpandScriptText(text, out, slot, ScriptVariableValue);
  return out;
}

// Two layers of marks: ● and ■ are filled here by FillMarkers, while the circled numbers stay in
// the text until InVoice expands them for the sender. Each table has three entries to match the
// Random() % 3 that picks from it.
constexpr const char* kGreetings[3] = {"⑳⑥、久しぶり⑩。\r\n", "⑳⑥、元気⑮？\r\n", "⑳⑥、旅は順調な⑭？\r\n"};
constexpr const char* kPlaceLines[3] = {"①は今、●の酒場で飲んでいる②。近くに寄ったら、会いに来て③。",
                                        "①は今、●で用心棒をやっている②。力になれることがあったら、訪ねて来て③。",
                                        "●でのんびりしている②。そろそろ退屈してきたから、また仲間に加えて③。"};
constexpr const char* kAdviceHeads[3] = {"旅をする上で役立つ情報④。\r\n", "⑳⑥は聞いたことがあ⑲？\r\n", "⑳⑥は知ってい⑰？\r\n"};
constexpr const char* kAdviceLines[3] = {"空を飛ぶ魔物には、弓の攻撃が良く効くらしい②。", "人型の魔獣には、銀製武器が良く効くらしい②。",
                                         "アンデットや幽体の魔物には、聖剣がよく効くらしい②。"};
constexpr const char* kDiaryLines[3] = {
    "魔物との戦いは単調じゃ勝てない②。弓やブーメランなどで距離攻撃、魔法での援護、時には逃げたり。戦いは計略⑩。",
    "人生は、悩み迷い苦しむ事ばかり④。でも、⑳⑥は一人じゃない②。①に何でも相談して③。",
    "冒険者も何かと物入り⑩。鎧や盾、武器の代金に道具の代金…はぁ…冒険者になれば、財宝見つけてお金もざくざくって思っていたのに…現実はそう甘くない②。"};

// An index outside the town table gives an empty name, so a -1 from a failed lookup does no harm.
std::string TownNameAt(int t) {
  if (t < 0 || static_cast<std::size_t>(t) >= g_ScenarioHeader.towns.size()) return std::string();
  const TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
  return NameOf(r.name, sizeof r.name);
}

// The town a page of level `level` names (the first town of that level).

bool FacilityScene(int k) { return (k >= 5 && k <= 10) || (k >= 12 && k <= 17); }

const char* FacilityWord(int k) {
  switch (k) {
    case 5: return "よろず屋";
    case 6:
    case 12:
    case 15:
    case 16: return "宿屋";
    case 7:
    case 13:
    case 14: return "酒場";
    case 8: return "魔術の館";
    case 9: return "神殿";
    case 10: return "小妖精の城";
    default: return "不明";
  }
}

// ■ occurs only in the two facility texts, so FacilityWord's fallback for a scene outside the
// facilities never reaches a letter. The last text serves every case the first three don't take.
std::string QuestNewsText(int sex, int k) {
  const bool facility = FacilityScene(k);
  if (sex == SexFemale && facility)
    return "⑳⑥、無事な⑭？\r\n①がいる●でも、時々⑳⑥の話を聞く②。\r\nところで、この町の■に行った事はあ⑲？\r\n"
           "この間からちょっと様子がおかしくて、何か悩みがあるなら話し相手になって⑨。";
  if (sex == SexFemale)
    return "⑳⑥にはこの町、●の人達の事は話してあ⑲？\r\n①がこの町に来た時、皆の様子が変だったの④。\r\n気になる②。";
  if (sex == SexMale && facility)
    return "⑳⑥、久しぶり⑩。\r\n①は今、●でしばらくゆっくりしている所④。\r\n最近、この町では■の事が噂されているん④。\r\n"
           "きっと近いうちに何かがある②。";
  return "⑳⑥にはこの町、●の人達の事は話してあ⑲？\r\n①がこの町に来た時、皆の様子が変だったん④。気になる②。";
}

// The first part: a companion staying in the town where a new quest begins
// writes about it.
int QuestLetterCheck() {
  std::vector<std::pair<int, int>> pairs;  // slot, character
  std::int32_t& bits = NewQuestBits();
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    if ((bits & (1 << slot)) == 0) continue;
    // The bit is cleared before the slot is judged, so a quest gets one check whether or not it
    // leads to a letter. With slots 0 and 2 flagged (bits 5), one call brings the bits to 0 though
    // it writes at most one letter.
    bits &= ~(1 << slot);
    const EventSlot& s = SlotAt(slot);
    if (s.PagePlaceKind < 3 || s.PagePlaceKind > 6 || s.PageScene == 0) continue;
    const int town = TownOfLevel(s.PageLevel);
    if (town < 0) continue;
    for (const int id : Recipients()) {
      const CharaRecord* c = GetCharaRecord(id);
      if (AwayAndPresent(id) && c->placeKind == CharaPlaceTown && c->placeIndex == town) pairs.emplace_back(slot, id);
    }
  }
  if (pairs.empty()) return 0;
  // Pairs are drawn, not quests: if slot 0 has two companions in its town and slot 2 has one, slot
  // 0 gets the letter two times in three.
  const auto [slot, id] = pairs[static_cast<std::size_t>(Random() % static_cast<int>(pairs.size()))];
  ResolvedPage first;
  // The wording follows the scene of page 1 as resolved now; an unresolved page counts as scene 0,
  // which picks a text without a facility.
  const int k = ResolvePage(slot, 1, &first) ? first.Scene : 0;
  const UnitRecord* unit = GetCharaUnit(id);
  const std::string body = FillMarkers(QuestNewsText(UnitSex(*unit), k),
                                       {{"●", TownNameAt(TownOfLevel(SlotAt(slot).PageLevel))}, {"■", FacilityWord(k)}});
  const std::int32_t serial = PostLetter(id, body, 1);
  if (serial < 0) return 0;
  // Only a letter that was really created is tied; the slot then waits for this serial to be read.
  TieLetterToEvent(slot, serial);
  return 1;
}

// The second part: once a day, a companion fond of the hero may write.
int SpontaneousLetterCheck() {
  const int day = g_GameHeader.day;
  // The first check after a reset only notes the day. If it falls on day 12, nothing is rolled
  // until a check sees a different day.
  if (g_dayLastSeen < 0) {
    g_dayLastSeen = day;
    return 0;
  }
  if (day == g_dayLastSeen) return 0;
  // Noted before the roll, so a failed roll or an empty list of fond companions uses up the day as
  // well.
  g_dayLastSeen = day;
  // Passes for 0 to 19, that is 20 values in 100.
  if (Random() % 100 > kSpontaneousChance) return 0;
  std::vector<int> fond;
  for (const int id : Recipients()) {
    if (!AwayAndPresent(id)) continue;
    const UnitRecord* unit = GetCharaUnit(id);
    if (unit->relation[0] >= kFondOfHero) fond.push_back(id);
  }
  if (fond.empty()) return 0;
  return WriteCompanionLetter(fond[static_cast<std::size_t>(Random() % static_cast<int>(fond.size()))], 1) >= 0 ? 1 : 0;
}

}  // namespace

int CheckAwayMail() {
  // Returning here leaves the day unnoted, so a later check on the same day can still roll for a
  // spontaneous letter.
  if (QuestLetterCheck() != 0) return 1;
  return SpontaneousLetterCheck();
}

// Tries the kinds in a fixed order, each with its own roll, so a later kind comes up only when the
// earlier ones missed; Diary takes what is left. Quest needs a running event and Place a sender
// staying in a town, and without these no roll is made. The kind is stored before posting, so it
// is set even when PostLetter then gives -1.
std::int32_t WriteCompanionLetter(int id, int immediate) {
  const CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return -1;
  std::string body;
  const std::vector<int> running = RunningSlots();
  if (!running.empty() && RandomChance(kKindChance)) {
    g_lastKind = CompanionLetterKind::Quest;
    body = QuestLetterBody(running[static_cast<std::size_t>(Random() % static_cast<int>(running.size()))]);
  } else if (c->placeKind == CharaPlaceTown && RandomChance(kKindChance)) {
    g_lastKind = CompanionLetterKind::Place;
    const char* greeting = kGreetings[Random() % 3];
    body = greeting + FillMarkers(kPlaceLines[Random() % 3], {{"●", TownNameAt(c->placeIndex)}});
  } else if (RandomChance(kKindChance)) {
    g_lastKind = CompanionLetterKind::Advice;
    const char* head = kAdviceHeads[Random() % 3];
    body = std::string(head) + kAdviceLines[Random() % 3];
  } else {
    g_lastKind = CompanionLetterKind::Diary;
    const char* greeting = kGreetings[Random() % 3];
    body = std::string(greeting) + kDiaryLines[Random() % 3];
  }
  return PostLetter(id, body, immediate);
}

void MarkNewQuestForLetters(int slot) {
  // The range test also guards the shift, which must not see a negative slot.
  if (slot >= 0 && slot < EventSlotCount) NewQuestBits() |= 1 << slot;
}

int NewQuestFlag(int slot) { return slot >= 0 && slot < EventSlotCount && (NewQuestBits() & (1 << slot)) != 0 ? 1 : 0; }

// Works from the sender's unit serial, since the letter holds that and not a character id. Nothing
// is marked unless the letter's returned flag is set, the sender is found, no occupied slot names
// them as its left companion, and their state is 0, 1, 5 or 7.
int MarkLetterRead(std::int32_t letter) {
  const std::uint8_t* returned = GetLetterReturnedFlag(letter);
  const std::int32_t* sender = GetLetterSenderUnit(letter);
  if (returned == nullptr || sender == nullptr || *returned == 0) return 0;
  const int id = FindCharaBySerial(*sender);
  if (id < 0) return 0;
  for (int slot = 0; slot < EventSlotCount; ++slot)
    if (SlotAt(slot).EventIndex >= 0 && SlotAt(slot).LeftCompanion == id) return 0;
  const int state = GetCharaRecord(id)->state;
  if (state != 0 && state != 1 && state != 5 && state != 7) return 0;
  // Goes through the whole range instead of stopping at `id`, because several records may carry
  // the same unit serial.
  for (int c = 7; c <= 33 && c < CharaCount; ++c) {
    CharaRecord* r = GetCharaRecord(c);
    if (r != nullptr && r->unit.serial == *sender) r->lettersUnreachable = 1;
  }
  return 1;
}

void ResetAwayMailDay() { g_dayLastSeen = -1; }

CompanionLetterKind LastCompanionLetterKind() { return g_lastKind; }
