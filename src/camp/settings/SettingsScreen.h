#pragma once
// The settings screen (設定): the options of the running game on
// one page of eight rows of value buttons, the movement and cursor speeds,
// and the keys of the battle's two command menus. The page works on an
// 8-byte copy of the options that ApplyOptions writes back when the page is
// left; the speeds are written when their page is left, a key table when it
// is confirmed. Opened from the camp (Mode 0) or from the battle's command
// input (Mode 1: the control-mode row is hidden and skipped).

#include <cstdint>

#include "camp/screen/ScreenTaskBlock.h"

inline constexpr int OptionsCopySize = 8;
inline constexpr int SpeedCopySize = 2;

// The copy's rows.
inline constexpr int OptionRowAnimation = 0;
inline constexpr int OptionRowMessage = 1;
inline constexpr int OptionRowBattleMessage = 2;
inline constexpr int OptionRowMusic = 3;
inline constexpr int OptionRowEffects = 4;
inline constexpr int OptionRowControl = 5;
inline constexpr int OptionRowControlSettings = 6;
inline constexpr int OptionRowWorldMusic = 7;
inline constexpr int OptionRowCount = 8;

// The screen's pages (SubScreenState); any other value ends it.
inline constexpr int SettingsMain = 0;
inline constexpr int SettingsControlMenu = 1;
inline constexpr int SettingsMouseSpeeds = 2;
inline constexpr int SettingsKeySpeed = 3;
inline constexpr int SettingsKeysMenu = 4;
inline constexpr int SettingsPartyKeys = 5;
inline constexpr int SettingsUnitKeys = 6;
inline constexpr int SettingsBothSpeeds = 7;  // deluxe edition only
inline constexpr int SettingsEnd = 9;

// Starts the settings task with EndSubScreen; 1 when it started (Running
// raised). A block whose Mode is 1 comes from the battle: its
// RemoveTitleOnEnd is raised, so the title goes with the screen.
int StartSettingsScreen(ScreenTaskBlock* block);
void SettingsTask(std::uintptr_t block);

// Writes the options of the copy (a byte out of its row's range acts as the
// nearest button) and mutes or unmutes the music and the effects at once.
void ApplyOptions(const std::uint8_t* copy);
// Fills the copy from the options.
void ReadOptionsCopy(std::uint8_t* copy);
// Movement speed = byte 0 + 1; in the mouse modes (deluxe 0 and 2,
// standard 0) also the cursor speed = byte 1 + 1, applied to the system
// pointer at once. ReadSpeedCopy is the inverse for the same modes.
void WriteSpeedCopy(const std::uint8_t* copy, int controlMode);
void ReadSpeedCopy(std::uint8_t* copy, int controlMode);
// The key tables: unitMenu 1 the single-unit menu's, 0 the whole-party menu's.
void ReadCommandKeys(std::uint8_t* keys, int unitMenu);
void WriteCommandKeys(const std::uint8_t* keys, int unitMenu);

// The number of value buttons of a row of the main page.
int OptionRowValues(int row);
// The control mode of button index i of row 5, and the index of a mode.
int ControlModeOfButton(int index);
int ButtonOfControlMode(int mode);

// The labels.
inline constexpr const char* SettingsTitleText = "設定";
inline constexpr const char* KeyQuestionFormat = "%sにはどのコマンドを割り当てますか？";
inline constexpr const char* KeyConfirmText = "この設定に変更しますか？";
