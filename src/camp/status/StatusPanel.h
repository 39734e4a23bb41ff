#pragma once
// The status page of a party member: portrait, identity and condition,
// level and experience, pay, attack and defence, three spells, the weapon
// kinds the member can use and the ability chart. Also shown by the
// dismissal screen.

#include <string>

struct SpriteHandle;
struct UnitRecord;

inline constexpr int StatusLabelCount = 17;
inline constexpr int StatusValueCount = 16;
inline constexpr int WeaponKindIcons = 20;
inline constexpr int ChartAxisLines = 4;
inline constexpr int ChartLabelCount = 8;

// Its sprites go with it (FreeStatusPanel), however the task showing it ends.
struct StatusPanel {
  StatusPanel() = default;
  StatusPanel(const StatusPanel&) = delete;
  StatusPanel& operator=(const StatusPanel&) = delete;
  ~StatusPanel();
  SpriteHandle* portrait = nullptr;
  SpriteHandle* labels[StatusLabelCount] = {};
  SpriteHandle* values[StatusValueCount] = {};
  SpriteHandle* icons[WeaponKindIcons] = {};
  SpriteHandle* chart[2] = {};
  SpriteHandle* axes[ChartAxisLines] = {};
  SpriteHandle* chartLabels[ChartLabelCount] = {};
};

// Indexes of the value texts.
enum StatusValue : int {
  ValueName, ValueTemplate, ValueLineage, ValueAge, ValueSex, ValueStatus, ValueLevel, ValueExperience, ValuePay,
  ValueAttack1, ValueAttack2, ValueDefence1, ValueDefence2, ValueSpell1, ValueSpell2, ValueSpell3,
};

// Makes the sprites and places the static parts (labels, axes, axis labels).
void CreateStatusPanel(StatusPanel* panel);
// Shows the member of party slot n; an empty slot clears the member's parts.
void FillStatusPanel(StatusPanel* panel, int partySlot);
void FreeStatusPanel(StatusPanel* panel);

// The value texts of a unit (for the panel and its tests); chara is the
// character id (-1 unknown).
void StatusValueTexts(const UnitRecord& unit, int chara, std::string (&out)[StatusValueCount]);
