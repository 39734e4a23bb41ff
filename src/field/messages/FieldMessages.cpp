/*
 * Chooses which party member speaks and puts lines on screen, in a message window or in the field
 * caption. The pick functions filter the slots by who can speak, then take the highest value or a
 * random draw; such a slot can go to Announce, which gets the line for that member and passes it
 * to ShowFieldMessage. Lines about a unit go through ShowNameLine and WaitMessageSpeed instead,
 * which fill in the name and hold the caption. The message windows are waited for only inside a
 * task; elsewhere they report to one shared result word.
 */
#include "field/messages/FieldMessages.h"

#include <cstdio>
#include <string>

#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "ui/hud/FieldHud.h"
#include "field/main/FieldWait.h"
#include "world/records/GameHeader.h"
#include "ui/MenuInput.h"
#include "ui/SpeechStyle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/menu/MenuWaits.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/records/SpeechAbility.h"
#include "world/records/UnitStatus.h"
#include "world/state/Party.h"

namespace {
// Over the party panels of the status display's mode 4, or of its mode 3.
constexpr int kOverStatPanelsKind = 0;
constexpr int kOverPanelsKind = 1;
constexpr int kFollowerMessageKind = 2;
constexpr int kNarrationKind = 3;

// The result word of the windows nobody waits for.
int g_unwaitedResult = 0;

const UnitRecord* UnitOf(int slot) { return GetPartySlotUnit(slot); }

// Draws among the slots for which the test holds; -1 without a draw when
// none does.
template <typename Test>
int RandomAmong(Test test) {
  // This first pass keeps the open-ended draw below from running forever when no slot passes the
  // test.
  bool any = false;
  for (int s = 0; s < PartySlotCount; ++s) any = any || test(s);
  if (!any) return NoSpeaker;
  for (;;) {
    // A miss is drawn again instead of moving on to the next slot, so a member standing after
    // empty slots is not favoured. The number of random draws therefore varies.
    const int s = Random() % PartySlotCount;
    if (test(s)) return s;
  }
}

template <typename Test>
int HighestAmong(Test test, int value) {
  // The comparison with 0 is strict: a member whose value is 0 is not chosen, and NoSpeaker can
  // come back although the test held. Ties go to the lower slot, so values 12, 30, 30 give slot 1.
  int best = NoSpeaker;
  int bestValue = 0;
  for (int s = 0; s < PartySlotCount; ++s) {
    if (!test(s)) continue;
    // The unit is read without a null check, so the test has to reject empty slots; both tests
    // used here do so through IsAbleToSpeak.
    const int v = UnitOf(s)->working[value];
    if (v > bestValue) {
      best = s;
      bestValue = v;
    }
  }
  return best;
}

template <typename Test>
int PickByChance(Test test, int value) {
  // Remainders 30 to 99 take the highest member and 0 to 29 a random one, so about seven calls in
  // ten give the highest.
  if (Random() % 100 >= 30) return HighestAmong(test, value);
  return RandomAmong(test);
}

bool AbleSpeaker(int s) { return IsAbleToSpeak(s) != 0; }
bool AbleTalker(int s) { return IsAbleToSpeak(s) && TalksOf(s); }
}  // namespace

int IsAbleToSpeak(int slot) {
  const UnitRecord* u = UnitOf(slot);
  return u != nullptr && (u->status & SilencingStatus) == 0 ? 1 : 0;
}

int TalksOf(int slot) {
  const UnitRecord* u = UnitOf(slot);
  // Looks at the speech byte alone. A silenced member can still count as talking, which is why
  // AbleTalker asks IsAbleToSpeak as well.
  return u != nullptr && TplByte(*u, tpl::Speech) == SpeechAble ? 1 : 0;
}

int PickSpeaker() { return PickByChance(AbleSpeaker, ValHp); }
int PickSpeakerByInsight() { return PickByChance(AbleSpeaker, ValInsight); }
int PickTalkingSpeaker() { return PickByChance(AbleTalker, ValHp); }
int PickAwakeSpeaker() {
  int best = NoSpeaker;
  // Starting at -1 lets a member with insight 0 win, unlike in HighestAmong. No random number is
  // drawn here.
  int bestValue = -1;
  for (int s = 0; s < PartySlotCount; ++s)
    if (AbleSpeaker(s) && UnitOf(s)->working[ValInsight] > bestValue) {
      best = s;
      bestValue = UnitOf(s)->working[ValInsight];
    }
  return best;
}
int PickRandomSpeaker() { return RandomAmong(AbleSpeaker); }
int PickRandomTalker() { return RandomAmong(AbleTalker); }

void ShowFieldMessage(const char* text, int slot, int wait, std::size_t textSize) {
  // The test for a negative slot also covers NoSpeaker, so a failed pick can be passed straight
  // in.
  if (text == nullptr || slot < 0) return;
  int kind = IsHudModeB4() ? kOverStatPanelsKind : kOverPanelsKind;
  int speaker = slot + 1;
  if (slot >= FollowerSlotBase) {
    kind = kFollowerMessageKind;
    // Speakers count from 1 within their own kind: follower slot 7 becomes speaker 3.
    speaker = slot - FollowerSlotBase + 1;
  }
  const int frames = GetMessageWaitFrames();
  // The wait below lasts while this is not 0, so it has to be set before the window gets its
  // address.
  int result = 1;
  MessageRequest request;
  // A line nobody waits for still stays its time: the window reports to a
  // word that outlives this call (never to this frame's, which is gone once
  // a caller outside a task returns).
  const bool waits = wait && InTask();
  InitMessageRequest(&request, kind, speaker, 0, text, 1, frames, 0, waits ? &result : &g_unwaitedResult, textSize);
  if (!ShowMessage(&request) || !waits) return;
  WaitWhile([&] { return result != 0; });
  // The keys are claimed before the extra frame, so the caller resumes with them already claimed.
  ClaimKeys();
  WaitFrames(1);
}

void ShowNarration(const char* text) {
  if (text == nullptr) return;
  int result = 1;
  MessageRequest request;
  const bool waits = InTask();
  // Narration has no speaker and passes 0 frames, where ShowFieldMessage passes the message-speed
  // time.
  InitMessageRequest(&request, kNarrationKind, 0, 0, text, 2, 0, 0, waits ? &result : &g_unwaitedResult);
  if (!ShowMessage(&request) || !waits) return;
  WaitWhile([&] { return result != 0; });
  ClaimKeys();
}

int AnyConfirmKey() {
  const bool mouse = KeyTriggered(LeftButton) != 0;
  const bool enter = KeyTriggered(Enter) != 0;
  switch (GetControlMode()) {
    case ControlMouse: return mouse ? 1 : 0;
    case ControlKeyboard: return enter ? 1 : 0;
    default: return mouse || enter ? 1 : 0;
  }
}

void WaitMessageSpeed(const char* text, int keyWait) {
  // The caption has to be open before the wait, which is given the caption's last tile.
  CaptionWindow(text, 0, 0);
  WaitForKeyBy(keyWait ? 0 : GetMessageWaitFrames(), 0, 0, CaptionLastTile(), AnyConfirmKey);
  // The key that closed the line, or that was pressed to close it when it
  // closed by itself, is the line's (the wait claims it): the field does not
  // act on it too.
  CloseCaptionWindow();
}

std::string TextWithName(const char* text, const char* name) {
  std::string s = text != nullptr ? text : "";
  const std::string marker = "●";
  const std::size_t at = s.find(marker);
  // The marker is longer than one byte, so its own size is replaced. Later markers in the text
  // stay.
  if (at != std::string::npos) s.replace(at, marker.size(), name != nullptr ? name : "");
  return s;
}

// The temporary string lives until WaitMessageSpeed returns, so the pointer stays valid for the
// whole wait.
void ShowNameLine(const char* text, const char* name) { WaitMessageSpeed(TextWithName(text, name).c_str(), 0); }

void ShowDamageLine(const UnitRecord* unit, int amount) {
  const std::string line = "●は" + std::to_string(amount) + "のダメージ！";
  ShowNameLine(line.c_str(), ShownUnitName(unit).c_str());
}

void AnnounceStatus(const UnitRecord* unit, int statusBit) {
  const char* line = nullptr;
  // The value is compared as a whole, so pass a single status bit; one that is not listed shows
  // nothing.
  switch (statusBit) {
    case StatusSpellSeal: line = "●は呪文が言えない！"; break;
    case StatusPoisoned: line = "●は病毒状態である。"; break;
    case StatusCharm: line = "●は魅了されている。"; break;
    case StatusDrunk: line = "●は泥酔している。"; break;
    case StatusPanic: line = "●は恐慌状態である。"; break;
    case StatusParalysed:
    case StatusBound: line = "●は動けない。"; break;
    case StatusAsleep: line = "●は眠っている。"; break;
    default: return;
  }
  ShowNameLine(line, ShownUnitName(unit).c_str());
}

void AnnounceReturn(const UnitRecord* unit, int flag) {
  ShowNameLine(flag == 0 ? "●も切り抜けて来た！" : "●が戻って来た。", ShownUnitName(unit).c_str());
}

void Announce(int slot, const char* line, const char* symbol) {
  if (slot < 0 || slot >= PartySlotCount || UnitOf(slot) == nullptr) return;
  // The symbol needs both a non-null symbol and a member that does not talk. With a null symbol
  // the line is expanded for everyone.
  const char* text = symbol != nullptr && !TalksOf(slot) ? symbol : ExpandSpeechForMember(slot, line);
  if (text == nullptr) return;
  // The text may belong to the speech buffer, so it is copied before FreeSpeechText and before the
  // window's wait.
  const std::string copy = text;
  FreeSpeechText();
  ShowFieldMessage(copy.c_str(), slot, 1);
}

void AnnounceLocked(int slot, const char* keyName) {
  // A null name becomes an empty one, as a std::string must not be built from a null pointer.
  const std::string line = std::string(keyName != nullptr ? keyName : "") + "の錠が下りている②。";
  ResetKeys();  // the bump that found the lock must not close the line at once
  Announce(slot, line.c_str(), nullptr);
}

void AnnounceUnlocked(int slot, const char* keyName) {
  const std::string line = std::string(keyName != nullptr ? keyName : "") + "の鍵で扉が開いた②！";
  Announce(slot, line.c_str(), nullptr);
}
