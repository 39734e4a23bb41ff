#pragma once
// The options as their readers take them. A loaded slot may carry any byte in
// an option; every reader goes through these, so a value out of range acts as
// the nearest valid one, and nothing keeps a copy: a change made by the
// settings screen is seen by the next frame's reader.

#include <cstdint>

// 1-4.
int OptionAnimationSpeed();
// 0 (wait for a key) to 4.
int OptionMessageSpeed();
int OptionBattleMessageSpeed();
// 1 on, 0 off (any nonzero byte is on).
int OptionMusicOn();
int OptionEffectsOn();
// 0 mouse, 1 keyboard, 2 keyboard and mouse (standard edition: 0 and 1; a
// larger byte reads as the largest mode of the edition).
int OptionControlMode();
// 1-4.
int OptionMovementSpeed();
int OptionCursorSpeed();
// The system mouse-speed preset of the cursor speed: 2 x speed - 2 (0-6).
int OptionMousePreset();
// 0 the first tune, 1 the second (any nonzero byte).
int OptionWorldMapMusic();
// 1 when the autosave word is exactly 1 (deluxe edition; standard 0).
int OptionAutoSave();

// The command of key k (0-7) of a command table as the order menus read it:
// 0 for no command, for a code the table does not know or for a code that an
// earlier key already holds. unitMenu 1: the single-unit table (codes 1-8),
// 0: the whole-party table (codes 1-3).
int OrderSlotCommand(const std::uint8_t* table, int key, int unitMenu);
