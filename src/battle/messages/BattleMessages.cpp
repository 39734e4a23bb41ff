#include "battle/messages/BattleMessages.h"

#include <vector>

#include "battle/messages/BattleMessageKinds.h"
#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "ui/hud/FieldHud.h"
#include "world/records/GameHeader.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"

namespace {
constexpr int EnterGroup = 10;
constexpr int WaitForPlayer = -1;
constexpr int SpeedWaits[] = {WaitForPlayer, 40, 30, 20, 2};

// The queue in a ring of records that are used again: a record's texts keep
// their buffers, so once the ring has been as long as a battle needs,
// posting and formatting a message allocate nothing. Growing the ring moves
// the records: a reference to one holds until the next post.
class MessageRing {
 public:
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  BattleMessage& front() { return records_[head_]; }
  BattleMessage& back() { return records_[At(count_ - 1)]; }
  void pop_front() {
    head_ = At(1);
    --count_;
  }
  void clear() {
    head_ = 0;
    count_ = 0;
  }
  // A new record at the back, its fields reset; its texts keep their buffers.
  BattleMessage& push_back() {
    if (count_ == records_.size()) Grow();
    BattleMessage& m = records_[At(count_)];
    ++count_;
    m.kind = 0;
    m.unit = -1;
    m.params[0] = m.params[1] = m.params[2] = -1;
    m.object.clear();
    m.verb.clear();
    m.text.clear();
    m.serial = 0;
    return m;
  }

 private:
  // The record i places after the oldest (the ring's size is a power of two).
  std::size_t At(std::size_t i) const { return (head_ + i) & (records_.size() - 1); }
  void Grow() {
    std::vector<BattleMessage> larger(records_.empty() ? 8 : 2 * records_.size());
    for (std::size_t i = 0; i < count_; ++i) larger[i] = std::move(records_[At(i)]);
    records_ = std::move(larger);
    head_ = 0;
  }

  std::vector<BattleMessage> records_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

MessageRing g_Queue;
std::uint64_t g_NextSerial = 1;
int MessageQueueIdle = 1;

// Whether a pass of the display loop has anything to do: end, mark the
// emptied queue idle, or show the oldest message while turns run.
bool DisplayHasWork(std::uintptr_t arg) {
  if (*reinterpret_cast<const std::int32_t*>(arg) != 0) return true;
  return g_Queue.empty() ? MessageQueueIdle == 0 : g_BattleRunFlags.turnsRunning != 0;
}

void MessageDisplayTask(std::uintptr_t arg) {
  const auto* over = reinterpret_cast<const std::int32_t*>(arg);
  while (*over == 0) {
    if (g_Queue.empty()) {
      MessageQueueIdle = 1;
    } else if (g_BattleRunFlags.turnsRunning) {
      MessageQueueIdle = 0;
      BattleMessage& m = g_Queue.front();
      const std::uint64_t serial = m.serial;
      FormatBattleMessage(&m);
      if (!m.text.empty() && StartBattleMessageWindow(m.text))
        WaitUntilSet(g_BattleMessageShow.done);
      // The queue may have been emptied while the message was up.
      if (!g_Queue.empty() && g_Queue.front().serial == serial) g_Queue.pop_front();
    }
    // The task sleeps through the passes that would find nothing to do.
    WaitFramesThenUntil(1, DisplayHasWork, arg);
  }
}

void ShowBattleMessageEnd(std::uintptr_t) {
  SetCursorShape0();
  HideHudCaption();
  g_BattleMessageShow.done = 1;
}

int ControlModeRead() {
  const int mode = GetControlMode();
  return mode >= 0 && mode < ControlModeCount ? mode : DefaultControlMode;
}
}  // namespace

BattleMessageShow g_BattleMessageShow;

namespace {
BattleMessageObserver g_MessageObserver = nullptr;

BattleMessage* QueueMessage(int kind, int unit, int p1, int p2, int p3) {
  if (kind < 0 || kind > 255) return nullptr;
  if (BattleMessageNamesUnit(kind) && (unit < 0 || unit >= BattleSlotCount)) return nullptr;
  BattleMessage& m = g_Queue.push_back();
  m.kind = static_cast<std::uint8_t>(kind);
  m.unit = unit;
  m.params[0] = p1;
  m.params[1] = p2;
  m.params[2] = p3;
  m.serial = g_NextSerial++;
  MessageQueueIdle = 0;
  return &m;
}
}  // namespace

void PostBattleMessage(int kind, int unit, int p1, int p2, int p3) {
  const BattleMessage* m = QueueMessage(kind, unit, p1, p2, p3);
  if (m != nullptr && g_MessageObserver != nullptr) g_MessageObserver(*m);
}

void PostBattleMessageTexts(int kind, int unit, const char* object, const char* verb) {
  BattleMessage* m = QueueMessage(kind, unit, -1, -1, -1);
  if (m == nullptr) return;
  if (object != nullptr) m->object = object;
  if (verb != nullptr) m->verb = verb;
  if (g_MessageObserver != nullptr) g_MessageObserver(*m);
}

void SetBattleMessageObserver(BattleMessageObserver observer) { g_MessageObserver = observer; }

void ClearBattleMessages() { g_Queue.clear(); }

int BattleMessageCount() { return static_cast<int>(g_Queue.size()); }

const BattleMessage* OldestBattleMessage() { return g_Queue.empty() ? nullptr : &g_Queue.front(); }

void StartMessageDisplay(std::int32_t* over) {
  MessageQueueIdle = g_Queue.empty() ? 1 : 0;
  StartTask(MessageDisplayTask, reinterpret_cast<std::uintptr_t>(over), NoCompletion, 0);
}

int IsMessageQueueIdle() { return MessageQueueIdle; }

int BattleMessageWaitFrames(int speed) {
  if (speed < 0 || speed >= static_cast<int>(std::size(SpeedWaits))) return WaitForPlayer;
  return SpeedWaits[speed];
}

int BattleMessageEndInput() {
  switch (ControlModeRead()) {
    case ControlMouse: return KeyHeld(LeftButton) ? 1 : 0;
    case ControlKeyboard: return NumberKeyTriggered(EnterGroup);
    default: return (KeyTriggered(LeftButton) || NumberKeyTriggered(EnterGroup)) ? 1 : 0;
  }
}

namespace {
// The window shows its text, then stays up until the player ends it or,
// timed, for the wait and one frame more; its completion takes it down. It
// only shows and waits, so it is a step task.
StepWait ShowBattleMessage(std::uintptr_t, int step) {
  if (step > 0) return StepEnds();
  const int wait = BattleMessageWaitFrames(g_GameHeader.options.battleMessageSpeed);
  SetCursorShape5();
  ShowHudCaptionAt1(g_BattleMessageShow.text.c_str(), wait == WaitForPlayer ? 1 : 0);
  if (BattleMessageEndInput()) return StepEnds();
  if (wait == WaitForPlayer) return StepWaitsUntil(Holds<BattleMessageEndInput>, 0);
  return StepWaitsWithin(wait + 1, Holds<BattleMessageEndInput>, 0);
}
}  // namespace

int StartBattleMessageWindow(const std::string& text) {
  g_BattleMessageShow.text = text;
  g_BattleMessageShow.done = 0;
  if (StartStepTask(ShowBattleMessage, 0, ShowBattleMessageEnd, 0)) return 1;
  g_BattleMessageShow.done = 1;
  return 0;
}
