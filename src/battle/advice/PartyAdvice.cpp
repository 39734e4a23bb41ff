/*
 * Makes party members speak during battle: advice on a monster's weak points and resistances,
 * cheers, opening remarks and replies to orders. A line is chosen by code or by the caller, has
 * its monster name filled in, is put into the speaker's style and ends in ShowPartyLine. That
 * function places it by the speaker's position in the list of present slots and holds the caller
 * until the line is over. Opening remarks differ in that the speaker is drawn at random from those
 * whose morale fits.
 */
#include "battle/advice/PartyAdvice.h"

#include <string>

#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/BattleTurn.h"
#include "engine/common/TaskScheduler.h"
#include "world/records/GameHeader.h"
#include "ui/MouseCursor.h"
#include "ui/SpeechStyle.h"
#include "ui/common/Cp932Text.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/records/SpeechAbility.h"
#include "world/records/UnitTraits.h"
#include "world/state/Party.h"

namespace {
constexpr int PartyLineKind = 1;
constexpr int PartyLineFrames = 40;
constexpr int ListEntries = 5;
constexpr int ResistanceCodes = 16;
constexpr int AdviceCodes = 11;
constexpr int OpeningLineChance = 3;  // rand % 10 <= 3
constexpr int FearMorale = 50, ConfidenceMorale = 150;

// Indexed by the advice code. ResistanceLines lists the same subjects in the same order, so a
// change to one table must be matched in the other.
const char* const WeaknessLines[AdviceCodes] = {
    "▲は火に弱い②！",
    "▲には冷気が有効④！",
    "▲には電撃が効果的④！",
    "▲は聖なる武器に弱い②！",
    "▲は銀製の武器が苦手④！",
    "▲は鉄を嫌っている②！",
    "▲にはブーメランが有効④！",
    "▲は飛び道具に弱い②！",
    "▲は鞭が苦手④！",
    "▲には魔力も何もない武器が有効④！",
    "▲には魔法で鍛えられた武器が効果的④！",
};
const char* const ResistanceLines[AdviceCodes] = {
    "▲は火に強い②！",
    "▲は冷気に耐性がある②！",
    "▲に電撃は効き難いん④！",
    "▲は聖なる武器に耐性がある②！",
    "▲は銀製の武器に耐性がある②！",
    "▲には鉄製の武器は効果が薄い②！",
    "▲にはブーメランはあまり効果がないん④！",
    "▲は飛び道具に強い②！",
    "▲には鞭はあまり有効でない②！",
    "▲は通常の武器では倒し難い②！",
    "▲には魔法で鍛えられた武器では効果が薄い④！",
};
const char* const Encouragement = "頑張って③！";
#if defined(ORV_EDITION_DELUXE)
const char* const Chant = "空を渡りし優しき風よ、私達に力を…。";
#endif
const char* const FearSpeaker = "勝てる気がしない②。";
const char* const ConfidenceSpeaker = "ここで負けるわけにはいかない②。";
const char* const NoChance = "勝ち目がなさそう④。";
const char* const StayingBack = "⑳⑥は後ろで控えているだけな⑭？";
const char* const NeedRest = "⑪！少しは休ませて欲しい②。";
const char* const StillFighting = "①はまだ戦える②！";
const char* const SilentAdvice = "×××××××";

// The line in the unit's style.
std::string InStyle(const UnitRecord& unit, const std::string& line) {
  std::string out = line;
  if (const char* expanded = ExpandSpeechFor(unit, line.c_str(), line.size())) out = expanded;
  FreeSpeechText();
  return out;
}

// Battle slot k says the line at its list position.
void SayAt(int k, const std::string& line) {
  const UnitRecord* f = SlotFighter(k);
  const int position = AdviceListPosition(k);
  if (f == nullptr || position < 0) return;
  const std::string text = InStyle(*f, line);
  ShowPartyLine(text.c_str(), position);
}

// Passes several gates before a word is said: chance, a member in the right mood, the ability to
// speak now and a stronger enemy group.
void SayOpening(bool confident) {
  // Draws 0 to 3 out of 0 to 9 go on, so four tries in ten.
  if (Random() % 10 > OpeningLineChance) return;
  int candidates[ListEntries];
  int count = 0;
  for (int i = 0; i < ListEntries; ++i) {
    const UnitRecord* f = SlotFighter(g_BattleState.presentSlots[i]);
    if (f == nullptr) continue;
    const bool bold = (FighterPersonalityTraits(*f) & TraitFiery) != 0;
    // Confidence needs high morale and a fiery nature; fear needs low morale and the lack of one.
    if (confident ? (f->morale >= ConfidenceMorale && bold) : (f->morale <= FearMorale && !bold))
      candidates[count++] = i;
  }
  if (count == 0) return;
  const int position = candidates[Random() % count];
  const int k = g_BattleState.presentSlots[position];
  const UnitRecord* f = SlotFighter(k);
  // Tested after the draw, so a speaker who is blocked ends the attempt and nobody else steps in.
  if (HasStatus(*f, blocks::Speaking)) return;
  int levels = 0, units = 0;
  for (int g = FirstGroupSlot; g < FirstAllySlot; ++g) {
    if (IsSlotEmpty(g) || SlotFighter(g) == nullptr || !Unit(g)->inTimeline) continue;
    levels += UnitLevel(*SlotFighter(g));
    ++units;
  }
  // The average is cut to a whole number and must be above the speaker's level. Levels 10 and 11
  // give 21 / 2 = 10, so a speaker of level 10 stays silent. Testing units first avoids dividing
  // by zero.
  if (units == 0 || levels / units <= UnitLevel(*f)) return;
  if (g_BattleState.presentSlots[0] == NoSlot) return;
  const bool speaks = FighterSpeaks(*f) == SpeechAble;
  // A member without speech gets the same line for fear and for confidence.
  const char* line = speaks ? (confident ? ConfidenceSpeaker : FearSpeaker) : NoChance;
  ShowPartyLine(InStyle(*f, line).c_str(), position);
}

// Takes a party slot, not a battle slot, so the list position has to come from the caller. A
// member without speech shows the silent line whatever was meant.
void OrderRemark(int partySlot, int position, const char* line) {
  const UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return;
  if (TplByte(*unit, tpl::Speech) == SpeechAble) ShowPartyLine(InStyle(*unit, line).c_str(), position);
  else ShowPartyLine(SilentAdvice, position);
}
}  // namespace

void ShowPartyLine(const char* text, int position) {
  SetCursorShape5();
  MessageRequest request;
  int result = 0;
  // With the message speed option at 0 no time limit is set, and the line stays until its window
  // closes.
  const int frames = g_GameHeader.options.battleMessageSpeed != 0 ? PartyLineFrames : 0;
  InitMessageRequest(&request, PartyLineKind, position + 1, 0, text, MessageWaitTimed, frames, 0, &result);
  // A window already open (a bubble still up, or a line left from before)
  // only redraws the line and closes by its own words: it never reports our
  // line closed, so the line's own time is waited for there instead.
  const bool shared = IsMessageWindowOpen() != 0;
  if (text != nullptr && ShowMessage(&request)) {
    if (!shared) {
      while (result != 0 && IsMessageWindowOpen()) WaitFrames(1);
    } else {
      for (int waited = 0; IsMessageWindowOpen() && (frames == 0 || waited < frames); ++waited) WaitFrames(1);
    }
  }
  SetCursorShape0();
}

// Codes 0 to 10 name weaknesses and 16 to 26 resistances, so 18 gives ResistanceLines[2]. The
// codes between and beyond have no line, and SayAdvice then says nothing.
const char* AdviceLine(int code) {
  if (code >= 0 && code < AdviceCodes) return WeaknessLines[code];
  if (code >= ResistanceCodes && code < ResistanceCodes + AdviceCodes) return ResistanceLines[code - ResistanceCodes];
  return nullptr;
}

// Gives the place in the present list, 0 to 4, or -1 for slots outside the party and members not
// listed.
int AdviceListPosition(int k) {
  if (k < 0 || k >= FirstGroupSlot) return -1;
  for (int i = 0; i < ListEntries; ++i)
    if (g_BattleState.presentSlots[i] == k) return i;
  return -1;
}

void SayAdvice(int k, int code, const char* monsterName) {
  const char* line = AdviceLine(code);
  if (line == nullptr) return;
  std::string text = line;
  // The name goes in before SayAt applies the speaker's style, so the style works on the finished
  // sentence. A missing name leaves the marker's place empty.
  ReplaceMarker(text, "▲", monsterName != nullptr ? monsterName : "");
  SayAt(k, text);
}

void SayEncouragement(int k) { SayAt(k, Encouragement); }
void SayOpeningFear() { SayOpening(false); }
void SayOpeningConfidence() { SayOpening(true); }
#if defined(ORV_EDITION_DELUXE)
void SayChant(int k) { SayAt(k, Chant); }
#endif

void RemarkStayingBack(int partySlot, int position) { OrderRemark(partySlot, position, StayingBack); }
void RemarkNeedRest(int partySlot, int position) { OrderRemark(partySlot, position, NeedRest); }
void RemarkStillFighting(int partySlot, int position) { OrderRemark(partySlot, position, StillFighting); }
