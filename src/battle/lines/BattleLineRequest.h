#pragma once
// The one speech-bubble request of the battle: callers clear and fill it,
// then say its line; the bubble reports its closing through `running`.

#include <cstdint>

struct UnitRecord;

struct BattleLineRequest {
  std::int32_t code = 0;            // situation code 1-26
  UnitRecord* speaker = nullptr;
  std::int32_t position = 0;        // the speaker's place in the party list
  std::int32_t windowWord = 0;      // the message window's wait mode (1: timed)
  std::int32_t displayTime = 0;     // frames; with wait mode 1, 0 closes on a key
  std::int32_t closeRequest = 0;    // 1 asks the running bubble to close
  std::int32_t running = 0;
  UnitRecord* other = nullptr;      // named by the markers of some lines
};
extern BattleLineRequest g_BattleLineRequest;
// 1 while the bubble task exists.
extern std::int32_t g_BattleLineBubbleExists;

// 1 when the bubble is up with the given speaker.
int IsBubbleShowingFor(const UnitRecord* speaker);
// Asks the running bubble to close.
void RequestBubbleClose();
