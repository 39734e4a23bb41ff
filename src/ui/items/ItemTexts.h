#pragma once
// The labels and value words of the detail panel of a weapon or an item,
// one table of 174 texts, and the lookups that pick a text for a record byte
// (a value outside its range reads as "・・・・").

inline constexpr int ItemTextCount = 174;
extern const char* const ItemTexts[ItemTextCount];

// Where each group of texts begins.
inline constexpr int WeaponLabelText = 0;       // 8 labels
inline constexpr int WeaponClassText = 8;       // classes 0-22
inline constexpr int EquipQualificationText = 31;  // 0-7
inline constexpr int WorkingStatText = 39;      // 0-9
inline constexpr int CreatureGroupText = 49;    // 0-16
inline constexpr int ItemLabelText = 66;        // 7 labels
inline constexpr int ItemEffectText = 73;       // effect kinds 0-74
inline constexpr int CostKindText = 148;        // 0-2
inline constexpr int DurationText = 151;        // 0-4
inline constexpr int ItemQualificationText = 156;  // 0-2
inline constexpr int PlaceOfUseText = 159;      // 0-6
inline constexpr int TargetText = 166;          // 0-6
inline constexpr int SealedScrollText = 173;

inline constexpr int WeaponClassCount = 23;
inline constexpr int EquipQualificationCount = 8;
inline constexpr int WorkingStatCount = 10;
inline constexpr int CreatureGroupCount = 17;
inline constexpr int ItemEffectCount = 75;
inline constexpr int CostKindCount = 3;
inline constexpr int DurationCount = 5;
inline constexpr int ItemQualificationCount = 3;
inline constexpr int PlaceOfUseCount = 7;
inline constexpr int TargetCount = 7;

inline constexpr const char* NoValueText = "・・・・";
inline constexpr const char* SealedScrollName = "封印された巻物";

// The text of value v of the group that begins at `first` and has `count`
// values; "・・・・" for a value outside the group.
const char* ItemTextOf(int first, int count, int v);
