#pragma once
// The detail panel of a weapon or an item beside a list: its icon, eight
// (weapon) or seven (item) rows of a label and a value, and its description.

struct SpriteHandle;

struct ItemDetailSlots {
  SpriteHandle* icon;       // the icon and the description
  SpriteHandle* labels[8];
  SpriteHandle* values[8];
};
extern ItemDetailSlots ItemDetailSprites;

inline constexpr int DetailX = 688;
inline constexpr int DetailValueX = 776;
inline constexpr int DetailIconY = 136;
inline constexpr int DetailRowY = 176;
inline constexpr int DetailRowStep = 20;
inline constexpr int DetailDescriptionY = 336;
inline constexpr int DetailLineBytes = 32;
inline constexpr int DetailPriority = 5000;

// kind 1: id is a weapon-table row; any other kind an item-table row (kind 5
// a sealed scroll, kind 2 shows the icon of the next scroll flag value). An
// id outside its table shows nothing.
void DrawItemRows(int id, int kind);
void ClearItemRows();

// The texts of the panel's rows (label, value) and its description, as
// DrawItemRows shows them; false for an id outside its table.
struct ItemDetailTexts {
  int rows = 0;
  const char* labels[8] = {};
  char values[8][48] = {};
  const char* description = "";
  int descriptionSize = 0;  // bytes of the description's field
  int icon = 0;             // deluxe cell id
};
bool GetItemDetailTexts(int id, int kind, ItemDetailTexts* out);
