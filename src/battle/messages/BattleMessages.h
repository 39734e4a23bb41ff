#pragma once
// The battle's message queue: the code that makes things happen posts a
// message kind with a unit and up to three numbers; one display task turns
// the oldest message into its text at show time and shows it in the HUD
// caption bar for a time that follows the battle message speed. Messages are
// shown only while turns run, so nothing appears while the player gives
// orders; the turn loop waits for an idle queue after every turn.

#include <cstdint>
#include <string>

struct BattleMessage {
  std::uint8_t kind = 0;
  std::int32_t unit = -1;                 // the unit slot the message is about
  std::int32_t params[3] = {-1, -1, -1};  // status mask, number, direction... by kind
  std::string object;                     // texts a use message carries, copied when posted
  std::string verb;
  std::string text;                       // made by the display task; empty: shown not at all
  std::uint64_t serial = 0;
};

// Queues a message. Kinds outside 0-255, and unit slots outside 0-15 for
// the kinds that name a unit, are dropped.
void PostBattleMessage(int kind, int unit, int p1 = -1, int p2 = -1, int p3 = -1);
// Kind 32: the object text (may be null) and the verb are copied.
void PostBattleMessageTexts(int kind, int unit, const char* object, const char* verb);
// Called with every message as it is queued (tests read the order); null
// for none.
using BattleMessageObserver = void (*)(const BattleMessage& message);
void SetBattleMessageObserver(BattleMessageObserver observer);
// Empties the queue (battle set-up and release).
void ClearBattleMessages();
int BattleMessageCount();
// The oldest queued message, null when none.
const BattleMessage* OldestBattleMessage();

// Starts the display task; it runs until *over is not 0.
void StartMessageDisplay(std::int32_t* over);
// 1 when the display task found the queue empty at its last look; 0 from the
// moment a message is posted or formatting begins.
int IsMessageQueueIdle();

// Frames a message stays up at a battle message speed (0-4); -1 when it
// waits for the player (speed 0, and any speed out of range).
int BattleMessageWaitFrames(int speed);
// 1 when the player's input this frame ends a message: a held left button in
// mouse mode, a completed Enter in keyboard mode, either a completed left
// click or Enter in keyboard-and-mouse mode.
int BattleMessageEndInput();

// The message window on the caption bar, one at a time.
struct BattleMessageShow {
  std::string text;
  std::int32_t done = 1;
};
extern BattleMessageShow g_BattleMessageShow;
// Starts the window for the text: a task that shows it until its wait or the
// player ends it, then clears the bar and sets done; 0 when no task is free.
int StartBattleMessageWindow(const std::string& text);
