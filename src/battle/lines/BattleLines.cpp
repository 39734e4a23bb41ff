/*
 * Turns a battle situation code into a spoken line and shows it in a message window. A line is
 * picked from the speaker's trait bytes, speech and hit points, then gets the other unit's name
 * put in, and is last rewritten in the speaker's style. SayBattleLine drives this: with a bubble
 * up it shows the new text at once, otherwise it starts a task that opens the window and stays
 * until it closes. g_BattleLineBubbleExists decides between the two, and the task's end handler
 * clears it. The request is passed by pointer throughout, so it must outlive the bubble.
 */
#include "battle/lines/BattleLines.h"

#include <cstdint>
#include <memory>

#include "battle/meeting/MeetRules.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "ui/SpeechStyle.h"
#include "ui/common/Cp932Text.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/records/SpeechAbility.h"
#include "world/records/UnitTraits.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int ClassNamedWithSuffix = 13;
constexpr int BubbleKind = 1;
constexpr int HeroPosition = 1;

const char* const SilentCross = "×";
const char* const Notes = "♪♪♪♪♪♪♪";
const char* const ShortCrosses = "××××";
const char* const Garbled = "▲○☆↓？！";

// Situations the standard edition's companions do not remark on.
bool RemarkAbsentInEdition(int code) {
  // 23 is left out of the list because Choose has no case for it and returns no line anyway.
  return IsStandard && (code == 21 || code == 22 || code == 24 || code == 25 || code == 26);
}

template <std::size_t N>
const char* Draw(const char* const (&lines)[N]) {
  // The cast to an unsigned type comes before the modulo, so the index stays within 0 to N - 1
  // whatever sign Random gives.
  return lines[static_cast<std::size_t>(Random()) % N];
}

const char* Pair(const char* first, const char* second) { return Random() % 2 == 0 ? first : second; }

// Withdrawal (21) and holding back (22): four lists by wounds and temper.
const char* GroupLine(int code, bool wounded, bool tough, bool combative) {
  // Wounds are tested first and decide which temper counts: tough matters only to the wounded,
  // combative only to the others. A code other than RemarkWithdrawCode gets the holding-back
  // lists. The circled numbers stay in the returned text; PickBattleLine replaces only ● and ■.
  static const char* const WithdrawWeak[] = {"①は撤退する②。", "もう嫌④～。", "①はもうだめ④。", "これ以上戦えない②。",
                                             "目の前の敵より命が大切④。", "こんな所で命を落とすなんて嫌④。",
                                             "①は命を賭けるつもりはない②。"};
  static const char* const WithdrawTough[] = {"今日は負け⑰。", "ちょっと調子が悪いだけ④。", "どうやら①はここまでのよう⑩。",
                                              "今は撤退⑩。", "今はまだ、この命を賭けて戦う時ではない②。",
                                              "この傷では、これ以上の戦闘は無理④。"};
  static const char* const WithdrawBold[] = {"今日は気分が乗らない②。", "今日は見逃してやる②。", "負けて逃げるわけじゃない②。",
                                             "やる気がなくなった②。", "相手にしてられない②。"};
  static const char* const WithdrawMild[] = {"もう戦いたくない②。", "逃げるが勝ち④。", "これ以上戦っても無意味⑩。",
                                             "無理に戦いたくない②。", "本当は争いごとは嫌い④。"};
  static const char* const HoldWeak[] = {"戦う気力がない②。", "もうどうでも良い②…。", "誰か倒して③！", "助けて③。",
                                         "痛いのは嫌④。"};
  static const char* const HoldTough[] = {"守りで手一杯④！", "厄介⑩。", "防御するので精一杯④！", "今は耐える時④。",
                                          "ちょっと厳しい状況⑩。"};
  static const char* const HoldBold[] = {"しばらく守りに徹する②。", "防御も戦術④。しばらく様子を見る②。",
                                         "この程度の魔物、①が相手にするまでもない②。", "しばらく遊んでやる②。"};
  static const char* const HoldMild[] = {"できれば戦いたくない②。", "無理に戦うつもりはない②。", "ちょっと待って③。",
                                         "逃げても良いなら逃げ出したい②。"};
  if (code == RemarkWithdrawCode) {
    if (wounded) return tough ? Draw(WithdrawTough) : Draw(WithdrawWeak);
    return combative ? Draw(WithdrawBold) : Draw(WithdrawMild);
  }
  if (wounded) return tough ? Draw(HoldTough) : Draw(HoldWeak);
  return combative ? Draw(HoldBold) : Draw(HoldMild);
}

struct Picked {
  // Null means that the speaker has nothing to say, which is what an empty Picked stands for in
  // Choose.
  const char* line = nullptr;
  // Set for sounds and crosses that must be shown as they are, without the speech expansion in
  // BattleLineText.
  bool plain = false;
  bool names = false;  // a marker names the other unit
};

// Whether a line comes back depends on the code, traits, speech and hit points, never on the
// random draw. HasBattleLine relies on this, as the text is picked again when it is shown.
Picked Choose(int code, const UnitRecord& s, const UnitRecord* o) {
  const int t46 = TplByte(s, tpl::Personality);
  const int t47 = TplByte(s, tpl::Personality2);
  const bool speaks = TplByte(s, tpl::Speech) == SpeechAble;
  const int hp = static_cast<std::int16_t>(s.working[ValHp]);
  const int maxHp = static_cast<std::int16_t>(s.working[ValMaxHp]);
  // A null other unit is allowed here and simply selects the wording without ⑥.
  const bool suffix = o != nullptr && UnitClass(*o) == ClassNamedWithSuffix;
  switch (code) {
    case RemarkCallForHelpCode:
      if (t47 & TraitCombative) return {};
      return {(t46 & TraitSupporter) ? "魔法で援護して③！" : "敵を倒して③！"};
    case RemarkThanksCode:
      if (!(t46 & TraitSupporter)) return {};
      return speaks ? Picked{"助かった②。ありがとう。"} : Picked{Notes, true};
    case RemarkInterveneCode:
      if (t46 & TraitSelfWilled) return {};
      return {(t47 & TraitCombative) ? "①が倒す②！" : "援護する②！"};
    case RemarkUrgeFightCode:
      if (!((t46 & TraitFiery) && (t47 & TraitCombative))) return {};
      return {"戦って③！"};
    case RemarkUrgeFleeCode:
      // Both bits are required. A plain test of the mask would also pass a speaker with just one
      // of them.
      if ((t46 & (TraitFiery | TraitSupporter)) != (TraitFiery | TraitSupporter)) return {};
      return {(t47 & TraitCombative) ? "逃げて③" : "逃げて③！"};
    // SilentCross is returned without the plain mark, unlike Notes and Crosses, so the caller is
    // still told to expand it.
    case RemarkAmbushWakeCode: return {speaks ? Pair("奇襲④！！", "寝てる場合じゃない②！！奇襲④～！！") : SilentCross};
    case RemarkAmbushCode: return {speaks ? Pair("奇襲④！！", "⑪！奇襲だ②！！") : SilentCross};
    case RemarkEnemySightedCode: return {speaks ? Pair("敵だ②！", "敵が現れた②！") : SilentCross};
    case RemarkSameFoeCode: return {speaks ? Pair("さっきの奴だ②。", "⑫、またあいつな⑭。") : SilentCross};
    case RemarkSameFoesCode: return {speaks ? Pair("さっきの奴らだ②。", "⑫、またあいつらな⑭。") : SilentCross};
    case RemarkPursuedCode: return {speaks ? Pair("追いかけて来た②！", "⑪！しつこい敵だ②。") : SilentCross};
    case RemarkEncounterCode: return {speaks ? Pair("敵じゃないみたいだ②。", "何かに遭遇した②！") : SilentCross};
    case RemarkWakeUpCode: return {speaks ? "早く起きて③！" : SilentCross};
    // Speech is not tested here: for a speaker who cannot talk, BattleLineText hands this line to
    // another unit.
    case RemarkNothingHappensCode: return {"⑫。ここでは何も起きないみたい⑩。"};
    case RemarkAvengeCode:
      if (!speaks || !(t46 & TraitFiery)) return {};
      return {"●の仇は①がとる②！", false, true};
    case RemarkGriefCode:
      if (!speaks || (t46 & TraitFiery)) return {};
      return {"●がやられるなんて…。", false, true};
    case RemarkThanksHealedCode: return speaks ? Picked{"ありがとう。助かる②！"} : Picked{Notes, true};
    case RemarkNotTheEnemyCode: return speaks ? Picked{"⑪！①は敵じゃない②！！"} : Picked{Crosses, true};
    case RemarkDefeatThisTooCode:
      if (t47 & TraitCombative) return {};
      if (!speaks) return {Crosses, true};
      return {suffix ? "●⑥！こっちの敵も倒して③！" : "●！こっちの敵も倒して③！", false, true};
    case RemarkHealMeTooCode:
      // Strictly below three tenths: with a maximum of 100, 29 hit points ask for healing and 30
      // do not.
      if (!(hp < 0.3 * maxHp)) return {};
      if (!speaks) return {Crosses, true};
      return {suffix ? "●⑥！①も回復して③！" : "●！①も回復して③！", false, true};
    case RemarkWithdrawCode:
    case RemarkDefendCode:
      if (!speaks) return {ShortCrosses, true};
      // Wounded means below a third, in whole numbers: with a maximum of 100, 33 gives 99 < 100
      // and counts, while 34 gives 102 and does not.
      return {GroupLine(code, 3 * hp < maxHp, (t46 & TraitFiery) != 0, (t47 & TraitCombative) != 0)};
    case RemarkGuardCalledCode: {
      if (!(t46 & TraitSelfWilled)) return {};
      if (!speaks) return {Garbled, true};
      static const char* const Lines[] = {"⑪、①が狙われているみたい④！", "①の様子を伺っている②！", "早く魔物を倒して③！",
                                          "①を守って③！"};
      return {Draw(Lines)};
    }
    case RemarkGuardSentCode: {
      // The reverse of the test for RemarkGuardCalledCode, so a given speaker has a line for one
      // of the two codes and not for the other.
      if (t46 & TraitSelfWilled) return {};
      if (!speaks) return {Garbled, true};
      // A switch instead of Draw, because only the middle line carries a name marker and needs the
      // names flag.
      switch (Random() % 3) {
        case 0: return {"①は大丈夫④。思う存分戦って③！"};
        case 1: return {"■に守られているだけじゃない②。", false, true};
        default: return {"①に構わず敵に集中して③。"};
      }
    }
    case RemarkGuardAnswerCode: {
      if (!speaks) return {Garbled, true};
      static const char* const Lines[] = {"分かった②。でも、気をつけて③。", "危なくなったら逃げて③。",
                                          "大丈夫な⑭？無理だけはしないで③。"};
      return {Draw(Lines)};
    }
    default: return {};
  }
}

struct Bubble {
  BattleLineRequest* request;
  std::string text;
  int position;
};

// The request's window word is the window's wait mode and its display time
// the window's frames: with the timed mode a display time of 0 closes on a key.
void ShowBubbleText(const BattleLineRequest& r, const std::string& text, int position, int* result) {
  MessageRequest m;
  InitMessageRequest(&m, BubbleKind, position, 0, text.c_str(), r.windowWord, r.displayTime, 0, result, text.size());
  ShowMessage(&m);
}

// What the bubble task watches while its window is open: the window's result
// word and the request whose close it passes on.
struct BubbleWatch {
  const int* result;
  const BattleLineRequest* request;
};

// The task has work only when the window has closed or a close is asked for;
// on every other pass it sleeps.
bool BubbleNeedsTask(std::uintptr_t arg) {
  // The watch sits in BattleLineTask's own frame, which stays alive while that task waits on this
  // test.
  const auto* watch = reinterpret_cast<const BubbleWatch*>(arg);
  return *watch->result == 0 || watch->request->closeRequest == 1;
}

void BattleLineTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<BattleLineRequest*>(arg);
  int position = 0;
  // The line is drawn anew here, so it may differ from the one SayBattleLine found when it checked
  // the request.
  const std::string text = BattleLineText(r, &position);
  if (text.empty()) return;
  // Opening the window has to make this nonzero; if it is still 0 at the loop, the task ends at
  // once.
  int result = 0;
  ShowBubbleText(*r, text, position, &result);
  // The window writes `result` until it has closed: wait for that.
  const BubbleWatch watch{&result, r};
  while (result != 0) {
    if (r->closeRequest == 1) {
      // Cleared first so that one request acts once. Left at 1, it would make BubbleNeedsTask true
      // on every pass and repeat the release. The loop still goes on until the window reports 0.
      r->closeRequest = 0;
      SetMessageHold(0);
      SetMessageWait(MessageWaitHeld, 0);
    }
    WaitFramesThenUntil(1, BubbleNeedsTask, reinterpret_cast<std::uintptr_t>(&watch));
  }
}

void BattleLineTaskEnd(std::uintptr_t arg) {
  auto* r = reinterpret_cast<BattleLineRequest*>(arg);
  // Clearing both words lets the next SayBattleLine start a new bubble instead of updating one
  // that is gone.
  r->running = 0;
  g_BattleLineBubbleExists = 0;
}
}  // namespace

int PickBattleLine(int code, const UnitRecord* speaker, const UnitRecord* other, std::string* out, int* outExpand) {
  // On every return of 0 the outputs are left untouched, so callers must test the result before
  // using them.
  if (speaker == nullptr || code < FirstLineCode || code > LastLineCode || RemarkAbsentInEdition(code)) return 0;
  const Picked p = Choose(code, *speaker, other);
  if (p.line == nullptr) return 0;
  std::string line = p.line;
  if (p.names) {
    // Both markers stand for the same unit: ■ appears in one RemarkGuardSentCode line, ● in the
    // others that name someone. The name goes in before BattleLineText expands the speech, so the
    // expansion already sees it.
    const std::string name = ShownUnitName(other);
    ReplaceMarker(line, "●", name);
    ReplaceMarker(line, "■", name);
  }
  if (out != nullptr) *out = std::move(line);
  if (outExpand != nullptr) *outExpand = p.plain ? 0 : 1;
  return 1;
}

int HasBattleLine(const BattleLineRequest* r) {
  // The text is dropped, but the pick still runs, so a check uses up random numbers for codes with
  // several wordings.
  return r != nullptr && PickBattleLine(r->code, r->speaker, r->other, nullptr, nullptr) ? 1 : 0;
}

std::string BattleLineText(const BattleLineRequest* r, int* outPosition) {
  std::string line;
  int expand = 0;
  if (r == nullptr || !PickBattleLine(r->code, r->speaker, r->other, &line, &expand)) return {};
  const UnitRecord* speaker = r->speaker;
  // List places count from 0 and window positions from 1, so the first member's place 0 becomes 1,
  // the same as HeroPosition.
  int position = r->position + 1;
  // 14 is RemarkNothingHappensCode. When its speaker cannot talk, character 0 says the line
  // instead, in that unit's own style and from the first position.
  if (r->code == 14 && TplByte(*speaker, tpl::Speech) != SpeechAble) {
    speaker = GetCharaUnit(0);
    position = HeroPosition;
  }
  if (expand && speaker != nullptr) {
    const char* expanded = ExpandSpeechFor(*speaker, line.c_str(), line.size());
    // The expansion is copied into line before FreeSpeechText is called. When it is null, the
    // unexpanded line is shown.
    if (expanded != nullptr) line = expanded;
    FreeSpeechText();
  }
  if (outPosition != nullptr) *outPosition = position;
  return line;
}

void UpdateBattleLine(BattleLineRequest* r) {
  int position = 0;
  const std::string text = BattleLineText(r, &position);
  if (text.empty()) return;
  // Here the window reports to r->running, whereas the one opened by the task reports to the
  // task's local word.
  ShowBubbleText(*r, text, position, &r->running);
}

int SayBattleLine(BattleLineRequest* r) {
  // Checked before anything else, so a request without a line leaves a bubble already on screen
  // alone.
  if (!HasBattleLine(r)) return 0;
  if (g_BattleLineBubbleExists) {
    UpdateBattleLine(r);
    return 1;
  }
  // The task and its end handler get the same request. If the start fails, the existence mark is
  // still 0 and the next call can try again.
  if (!StartTask(BattleLineTask, reinterpret_cast<std::uintptr_t>(r), BattleLineTaskEnd,
                 reinterpret_cast<std::uintptr_t>(r))) {
    r->running = 0;
    return 0;
  }
  // Marked before the wait: a bubble that closes within it clears the mark.
  g_BattleLineBubbleExists = 1;
  WaitFrames(1);
  return 1;
}
