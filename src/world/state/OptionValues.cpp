/*
 * Turns the raw option bytes of the game header into values in range at the moment of each call,
 * leaving the stored bytes as they are, and resolves one key of an order table to its command
 * code.
 */
#include "world/state/OptionValues.h"

#include <algorithm>

#include "edition/Edition.h"
#include "world/records/GameHeader.h"

namespace {

int Clamp(int value, int low, int high) { return std::clamp(value, low, high); }
const GameOptions& O() { return g_GameHeader.options; }

}  // namespace

int OptionAnimationSpeed() { return Clamp(O().animationSpeed, 1, 4); }
int OptionMessageSpeed() { return Clamp(O().messageSpeed, 0, 4); }
int OptionBattleMessageSpeed() { return Clamp(O().battleMessageSpeed, 0, 4); }
int OptionMusicOn() { return O().musicOn != 0 ? 1 : 0; }
int OptionEffectsOn() { return O().effectsOn != 0 ? 1 : 0; }
int OptionControlMode() { return Clamp(O().controlMode, 0, ControlModeCount - 1); }
int OptionMovementSpeed() { return Clamp(O().movementSpeed, 1, 4); }
int OptionCursorSpeed() { return Clamp(O().mouseSpeed, 1, 4); }
int OptionMousePreset() { return 2 * OptionCursorSpeed() - 2; }
int OptionWorldMapMusic() { return O().worldMapMusic != 0 ? 1 : 0; }

int OptionAutoSave() {
#if defined(ORV_EDITION_DELUXE)
  return g_GameHeader.autoSave == 1 ? 1 : 0;
#else
  return 0;
#endif
}

int OrderSlotCommand(const std::uint8_t* table, int key, int unitMenu) {
  if (table == nullptr || key < 0 || key >= 8) return 0;
  const int highest = unitMenu ? 8 : 3;
  const int code = table[key];
  if (code < 1 || code > highest) return 0;
  // The lowest key holding a code keeps it: in a table starting 2, 2, 1, key 0 gives 2, key 1
  // gives 0 and key 2 gives 1.
  for (int k = 0; k < key; ++k)
    if (table[k] == code) return 0;
  return code;
}
