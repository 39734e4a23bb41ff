/*
 * Runs the settings screen as a loop over SubScreenState: SettingsTask shows the page of the
 * current state, and the way that page is left picks the next state. Pages of value buttons share
 * RunValuePage, which edits a byte array in place, while plain two-way menus go through MenuPage
 * and the key tables through KeyPage. The main page edits a copy that reaches g_GameHeader.options
 * only through ApplyOptions, so the copy has to survive a detour into the control settings. The
 * speed and key pages write their own options directly and leave that copy alone.
 */
#include "camp/settings/SettingsScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "camp/pages/OptionPick.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/settings/KeyAssignment.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/sound/SoundSystem.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/MenuInput.h"
#include "ui/SoundEffects.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuTable.h"
#include "ui/menu/RowDrawers.h"

namespace {

constexpr int OptionLabelX = 202;
// Columns 88 pixels apart. ValueX decides which of them a value takes, so the index of a value is
// not always its column.
constexpr int ButtonXs[5] = {426, 514, 602, 690, 778};
constexpr int OptionRowTopY = 138;
constexpr int OptionTextDx = 32;
constexpr int OptionTextDy = 6;
constexpr int ButtonHeight = 28;
constexpr int SettingsPriority = 5000;
constexpr int MaxValues = 5;

const char* const kOptionLabels[OptionRowCount] = {"アニメーション速度", "通常メッセージ速度", "戦闘メッセージ速度",
                                             "ＢＧＭ設定",         "ＳＥ設定",           "操作切り替え",
                                             "操作設定",           "ＢＧＭ切り替え"};
const char* const kSpeeds[] = {"遅い", "普通", "速い", "最速"};
const char* const kMessageSpeeds[] = {"待ち", "遅い", "普通", "速い", "最速"};
// Index 0 is on, while the options store 1 for on; ApplyOptions and ReadOptionsCopy turn the value
// round.
const char* const kOnOff[] = {"ＯＮ", "ＯＦＦ"};
#if defined(ORV_EDITION_DELUXE)
const char* const kControlModes[] = {"キー", "マウス", "キー＆マウス"};
constexpr int ControlModeButtons = 3;
#else
const char* const kControlModes[] = {"キーボード", "マウス"};
constexpr int ControlModeButtons = 2;
#endif
const char* const kKeepOrChange[] = {"維持", "変更"};
const char* const kWorldTunes[] = {"ＢＧＭ１", "ＢＧＭ２"};

struct ValueRow {
  const char* label;
  const char* const* values;
  int count;
};

// Indexed by the OptionRow constants, so the order here must follow them. The counts also set the
// range to which ApplyOptions clamps each byte.
const ValueRow kMainRows[OptionRowCount] = {
    {kOptionLabels[0], kSpeeds, 4},       {kOptionLabels[1], kMessageSpeeds, 5}, {kOptionLabels[2], kMessageSpeeds, 5},
    {kOptionLabels[3], kOnOff, 2},        {kOptionLabels[4], kOnOff, 2},         {kOptionLabels[5], kControlModes, ControlModeButtons},
    {kOptionLabels[6], kKeepOrChange, 2}, {kOptionLabels[7], kWorldTunes, 2},
};
const ValueRow kSpeedRows[SpeedCopySize] = {{"移動速度", kSpeeds, 4}, {"カーソル移動速度", kSpeeds, 4}};

// Indexed by command code, 1 to 8; entry 0 is the blank shown for a key without a usable command.
const char* const kCommandNames[9] = {"", "攻撃", "防御", "撤退", "魔法", "移動", "防衛", "持替", "道具"};
const char* const kKeyNames[CommandKeyCount] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧"};

int Clamp(int v, int high) { return std::clamp(v, 0, high); }

// The mouse modes of the speed copy: the cursor speed is the mouse's.
bool CursorSpeedMode(int mode) { return mode == 0 || (IsDeluxe && mode == 2); }

// ---- Pages of value rows ---------------------------------------------------

struct ValuePage {
  // Borrowed, not owned: the pages here point it at the constant row tables, and count must not
  // exceed OptionRowCount, the size of the arrays below.
  const ValueRow* rows = nullptr;
  int count = 0;
  bool shown[OptionRowCount] = {};
  const char* keys = "9";  // what the keyboard reads
  bool mouse = false;      // clicks on the value buttons
  int changeRow = -1;      // a row whose value 1 leaves the page
  // The sprites are null until DrawValuePage first needs them and belong to the page until
  // FreeValuePage destroys them.
  SpriteHandle* labels[OptionRowCount] = {};
  SpriteHandle* buttons[OptionRowCount][MaxValues] = {};
  SpriteHandle* keyHint = nullptr;
};

// The keys of a page moved by keys, on the line of "戻る" left of it: the
// rows have no digit of their own.
constexpr int KeyHintY = 416;
// Builds the hint from the digits the page accepts: "24689" gives both parts, "469" only the part
// about changing a value, and "9" an empty string, for which DrawValuePage shows no hint.
std::string KeyHint(const char* keys) {
  std::string hint;
  if (std::strchr(keys, '8') != nullptr) hint += "８２↑↓：項目　";
  if (std::strchr(keys, '4') != nullptr) hint += "４６←→：変更";
  return hint;
}

int RowY(int r) { return OptionRowTopY + MenuRowStep * r; }

// Serves the click area only, at 8 pixels a byte; the layout goes by ValueTextEnd, which counts 7.
int ValueTextWidth(const char* text) { return OptionTextDx + 8 * static_cast<int>(std::strlen(text)); }
// How far a value's text reaches: the row font's glyphs take some 7 pixels
// a byte ("キーボード" 70).
constexpr int ValueGlyphBytePixels = 7;
int ValueTextEnd(int x, const char* text) { return x + OptionTextDx + ValueGlyphBytePixels * static_cast<int>(std::strlen(text)); }

// The value buttons stand in the columns of ButtonXs; a value whose text
// would run into the next column's button pushes the values after it one
// column on (the standard edition's "キーボード"), so no two print over
// each other.
int ValueX(const ValueRow& row, int i) {
  // In the standard edition "キーボード" ends at 426 + 32 + 70 = 528, past the column at 514, so "マウス"
  // moves on to 602. "ＢＧＭ１" has 8 bytes and ends at 426 + 32 + 56 = 514, which just fits, so
  // "ＢＧＭ２" stays at 514.
  int column = 0;
  for (int v = 0; v < i; ++v) {
    const int end = ValueTextEnd(ButtonXs[column], row.values[v]);
    ++column;
    while (column < MaxValues - 1 && ButtonXs[column] < end) ++column;
  }
  return column < MaxValues ? ButtonXs[column] : ButtonXs[MaxValues - 1];
}

void SetOptionText(SpriteHandle* s, int font, const char* text, int x, int y) {
  SetSpriteTextAt(s, font, text, static_cast<int>(std::strlen(text)), x, y);
}

// Can be called again after every change: sprites are created only where the handle is still null,
// and the others are given their new cell, font and text. Hidden rows are skipped and get no
// sprites.
void DrawValuePage(ValuePage& page, const std::uint8_t* values, int cursor, bool cursorShown) {
  const std::string hint = cursorShown ? KeyHint(page.keys) : std::string();
  if (hint.empty()) {
    // Runs on each redraw of a page without a hint, so the handle is often null already.
    DestroySprite(&page.keyHint);
  } else {
    if (page.keyHint == nullptr) CreateSprite(&page.keyHint);
    SetOptionText(page.keyHint, RowFont, hint.c_str(), OptionLabelX, KeyHintY);
    SetSpritePriority(page.keyHint, SettingsPriority);
  }
  for (int r = 0; r < page.count; ++r) {
    if (!page.shown[r]) continue;
    const ValueRow& row = page.rows[r];
    if (page.labels[r] == nullptr) CreateSprite(&page.labels[r]);
    // The row the keys change stands out by its label as well as by its
    // value's cursor frame.
    const bool onCursor = cursorShown && r == cursor;
    SetOptionText(page.labels[r], onCursor ? HoverFont : RowFont, row.label, OptionLabelX, RowY(r) + OptionTextDy);
    SetSpritePriority(page.labels[r], SettingsPriority);
    // A byte beyond the row's last button is shown as that last button, without changing the byte
    // itself.
    const int chosen = Clamp(values[r], row.count - 1);
    for (int i = 0; i < row.count; ++i) {
      SpriteHandle*& b = page.buttons[r][i];
      if (b == nullptr) CreateSprite(&b);
      // One sprite carries both the frame cell and the text. The chosen value has HoverCell in the
      // cursor's row and MarkCell in the others; the remaining values have the plain frame.
      int cell = MenuCell(PlainFrameCell);
      if (i == chosen) cell = MenuCell(onCursor ? HoverCell : MarkCell);
      const int x = ValueX(row, i);
      PlaceSprite(b, cell, x, RowY(r), SettingsPriority);
      SetOptionText(b, i == chosen ? MarkedFont : RowFont, row.values[i], x + OptionTextDx, RowY(r) + OptionTextDy);
    }
  }
}

void FreeValuePage(ValuePage& page) {
  DestroySprite(&page.keyHint);
  // Goes over the full arrays and not just page.count rows, so the handles of hidden or unused
  // rows passed here are null.
  for (int r = 0; r < OptionRowCount; ++r) {
    DestroySprite(&page.labels[r]);
    for (SpriteHandle*& b : page.buttons[r]) DestroySprite(&b);
  }
}

// The value button under the mouse: row in *row, index returned; -1 none.
int ButtonUnderMouse(const ValuePage& page, int* row) {
  const int mx = GetMouseX(), my = GetMouseY();
  for (int r = 0; r < page.count; ++r) {
    if (!page.shown[r] || my < RowY(r) || my >= RowY(r) + ButtonHeight) continue;
    for (int i = 0; i < page.rows[r].count; ++i) {
      const ValueRow& values = page.rows[r];
      const int left = ValueX(values, i);
      // The clickable width is cut where the next value begins, so two buttons never claim the
      // same pixel. "ＢＧＭ１" would reach 426 + 32 + 64 + 8 = 530 and is cut to 514.
      int right = left + ValueTextWidth(values.values[i]) + 8;
      if (i + 1 < values.count) right = std::min(right, ValueX(values, i + 1));
      if (mx >= left && mx < right) {
        *row = r;
        return i;
      }
    }
  }
  return -1;
}

// Moves in the direction of step, wrapping at both ends and passing hidden rows: with the control
// row 5 hidden, a step down from 4 lands on 6. Adding page.count keeps the remainder from going
// negative when stepping up from row 0. With no row shown it gives up after page.count steps, back
// where it began.
int StepRow(const ValuePage& page, int cursor, int step) {
  for (int n = 0; n < page.count; ++n) {
    cursor = (cursor + step + page.count) % page.count;
    if (page.shown[cursor]) return cursor;
  }
  return cursor;
}

// A value page's only row; its keys move the cursor and change the values.
const MenuTable kValuePageMenu{ColumnRow(9, "戻る")};

constexpr int PageLeft = 9;
constexpr int PageChange = 1;

// Runs a page until "9" (PageLeft) or until the change row takes its value
// 1 (PageChange).
int RunValuePage(ValuePage& page, std::uint8_t* values, int* cursor) {
  // Read once for the whole page. A control mode picked on the main page is still only a byte of
  // the copy, so it cannot change the input handling of the page it is picked on.
  const int mode = OptionControlMode();
  // A page whose only key is "9" has nothing to move or change by keyboard, so it gets neither
  // cursor nor hint, whatever the mode.
  const bool keyboard = KeyboardMode(mode) && std::strcmp(page.keys, "9") != 0;
  // The caller keeps the cursor between visits, so it may point at a row this page hides.
  if (!page.shown[*cursor]) *cursor = StepRow(page, *cursor, 1);
  DrawValuePage(page, values, *cursor, keyboard);
  const RowPos* backRows = kValuePageMenu.Positions();
  const char* const* backTexts = kValuePageMenu.Texts();
  DrawOptionMenu(kValuePageMenu.Shown(), "", backRows, backTexts);
  int result = PageLeft;
  for (;;) {
    bool changed = false;
    // Each frame asks first for a digit or the menu row under the mouse, and tries the arrow keys
    // only if that gave nothing. Arrows come back as digits too, so the branches below serve both.
    const int hovered = ChooseOption(page.keys, backRows, backTexts, nullptr);
    int pick = MapKeyToOption(page.keys, hovered, 0);
    if (pick == PickNone && keyboard) {
      const int arrow = ArrowKeyDigit(page.keys);
      if (arrow >= 0) pick = arrow;
    }
    if (pick == 9) break;
    const ValueRow& row = page.rows[*cursor];
    if (pick == 8 || pick == 2) {
      *cursor = StepRow(page, *cursor, pick == 8 ? -1 : 1);
      changed = true;
    } else if (pick == 4 && values[*cursor] > 0) {
      // The test for a value above 0 keeps the byte from wrapping to 255. Clamping first makes an
      // out-of-range byte step down from the button on display: 7 in a row of four is shown as 3
      // and becomes 2.
      values[*cursor] = static_cast<std::uint8_t>(Clamp(values[*cursor], row.count - 1) - 1);
      changed = true;
    } else if (pick == 6 && values[*cursor] + 1 < row.count) {
      // Values stop at the last button and do not wrap round to the first.
      ++values[*cursor];
      changed = true;
    }
    // Clicks on value buttons are handled apart from the menu, which only knows the "戻る" row. A
    // click sets the value of the row it hits, whichever row holds the cursor, and takes the
    // cursor along when the keyboard is in use as well.
    if (page.mouse && MouseMode(mode) && KeyTriggered(LeftButton)) {
      int r = 0;
      const int i = ButtonUnderMouse(page, &r);
      if (i >= 0) {
        StartSound(EditionSoundId(ChoiceSound));
        values[r] = static_cast<std::uint8_t>(i);
        if (keyboard) *cursor = r;
        changed = true;
      }
    }
    if (changed) DrawValuePage(page, values, *cursor, keyboard);
    // Checked after both keys and mouse, so either can trigger it. It would also fire in the first
    // frame if the byte were still 1 on entry, so the caller must set it to 0 before each run.
    if (page.changeRow >= 0 && values[page.changeRow] == 1) {
      result = PageChange;
      break;
    }
    WaitFrames(1);
  }
  // The menu rows, the window and the page's sprites are taken down before the frame is yielded,
  // so nothing of this page is left when the next one draws.
  ClearOptionRows();
  CloseMenuWindow();
  FreeValuePage(page);
  WaitFrames(1);
  return result;
}

// ---- The pages ---------------------------------------------------------------

int MainPage(std::uint8_t* copy, bool fromBattle, int* cursor) {
  ValuePage page;
  page.rows = kMainRows;
  page.count = OptionRowCount;
  for (bool& s : page.shown) s = true;
  // A hidden row is neither drawn, reached by the cursor nor hit by a click, so its byte keeps the
  // value ReadOptionsCopy gave it and ApplyOptions writes the same mode back.
  if (fromBattle) page.shown[OptionRowControl] = false;
  const int mode = OptionControlMode();
  page.keys = KeyboardMode(mode) ? "24689" : "9";
  page.mouse = MouseMode(mode);
  page.changeRow = OptionRowControlSettings;
  return RunValuePage(page, copy, cursor);
}

// rows: 1 the movement row alone, 2 both.
void SpeedPage(int rows, const char* keys, bool mouse, int speedMode) {
  std::uint8_t speeds[SpeedCopySize] = {};
  // ReadSpeedCopy leaves byte 1 alone in the keyboard mode, so it is filled from the option
  // beforehand.
  speeds[1] = static_cast<std::uint8_t>(OptionCursorSpeed() - 1);
  ReadSpeedCopy(speeds, speedMode);
  ValuePage page;
  page.rows = kSpeedRows;
  page.count = rows;
  for (int r = 0; r < rows; ++r) page.shown[r] = true;
  page.keys = keys;
  page.mouse = mouse;
  int cursor = 0;
  // The result can be ignored: changeRow stays -1 here, so the page ends only by "9". There is no
  // cancel either, and the speeds are written each time the page is left.
  RunValuePage(page, speeds, &cursor);
  WriteSpeedCopy(speeds, speedMode);
}

// A page of two rows and "戻る", each row saying the state it starts; the
// state picked (`back` for anything but the two rows).
int MenuPage(const char* first, int firstStarts, const char* second, int secondStarts, int back) {
  const MenuTable menu{Starting(ColumnRow(1, first), firstStarts), Starting(ColumnRow(2, second), secondStarts),
                       Starting(ColumnRow(9, "戻る"), back)};
  // Each row carries the state it leads to, so the pick is turned straight into a value for
  // SubScreenState. A pick that starts nothing counts as going back.
  const int starts = menu.Starts(PickOption(menu));
  return starts == StartsNothing ? back : starts;
}

// The name a key of a table shows: blank for a code the table does not know
// or one an earlier key already holds.
const char* KeyCommandName(const std::uint8_t* table, int key, int unitMenu) {
  // In the whole-party table 0 is a real choice and is named; in the single-unit table it goes
  // through OrderSlotCommand like any other code.
  if (!unitMenu && table[key] == 0) return "設定しない";
  return kCommandNames[OrderSlotCommand(table, key, unitMenu)];
}

constexpr int KeyNameX = 202;
constexpr int CurrentColumnX = 250;
constexpr int NewColumnX = 394;
constexpr int HeaderY = 106;
constexpr int KeyMenuX = 640;

struct KeySprites {
  SpriteHandle* header = nullptr;
  SpriteHandle* names[CommandKeyCount] = {};
  SpriteHandle* current[CommandKeyCount] = {};
  SpriteHandle* fresh[CommandKeyCount] = {};
};

// Creates the sprite in the caller's handle on first use, so the same call serves for setting up a
// cell and for updating it. An empty text clears what the sprite showed before.
void TextSprite(SpriteHandle*& s, int font, const char* text, int x, int y) {
  if (s == nullptr) CreateSprite(&s);
  if (text[0] == '\0') ClearSpriteText(s);
  else SetOptionText(s, font, text, x, y);
  SetSpritePriority(s, SettingsPriority);
}

// Shows the table in force beside a new one that KeyAssignment builds key by key. The new table
// stays local until the final question is answered with 1, so the options are untouched up to
// then.
void KeyPage(int unitMenu) {
  std::uint8_t current[CommandKeyCount];
  ReadCommandKeys(current, unitMenu);
  KeySprites s;
  TextSprite(s.header, RowFont, "現在の設定", CurrentColumnX, HeaderY);
  SpriteHandle* freshHeader = nullptr;
  TextSprite(freshHeader, RowFont, "新しい設定", NewColumnX, HeaderY);
  for (int k = 0; k < CommandKeyCount; ++k) {
    TextSprite(s.names[k], RowFont, kKeyNames[k], KeyNameX, RowY(k) + OptionTextDy);
    TextSprite(s.current[k], RowFont, KeyCommandName(current, k, unitMenu), CurrentColumnX, RowY(k) + OptionTextDy);
    TextSprite(s.fresh[k], MarkedFont, "", NewColumnX, RowY(k) + OptionTextDy);
  }
  // The single unit's menu shows the eight commands and the defaults; the
  // whole party's the first three, the defaults and "no command" (row 0).
  MenuTable menu;
  const char* const commands[MenuRowCount] = {"設定しない", "攻撃", "防御", "撤退", "魔法",
                                              "移動",       "防衛", "持替", "道具", "初期設定"};
  for (int n = 0; n < MenuRowCount; ++n) {
    MenuRow row = ColumnRow(n, n == 0 && unitMenu ? "" : commands[n], KeyMenuX, 154);
    // This fixes which rows are drawn for the whole visit. Which of them can be picked changes
    // with each question, through the option string of KeyAssignment.
    row.shown = unitMenu ? n != 0 : (n <= 3 || n == 9);
    menu.Add(row);
  }
  KeyAssignment picking(unitMenu);
  while (!picking.Done()) {
    char question[96];
    std::snprintf(question, sizeof question, KeyQuestionFormat, kKeyNames[picking.Key()]);
    CaptionWindow(question, 0, 0);
    // An answer that was not offered leaves the key where it is, and the loop then asks the same
    // question again. The whole column is redrawn after each answer, since the defaults, or the
    // last party command, can settle several keys at once.
    picking.Choose(PickOption(menu.Shown(), picking.Offered(), menu.Positions(), menu.Texts()));
    for (int k = 0; k < CommandKeyCount; ++k)
      TextSprite(s.fresh[k], MarkedFont, k < picking.Key() ? KeyCommandName(picking.Table(), k, unitMenu) : "",
                 NewColumnX, RowY(k) + OptionTextDy);
  }
  CaptionWindow(KeyConfirmText, 0, 0);
  const MenuTable confirm{ColumnRow(1, "変更する", KeyMenuX, 154), ColumnRow(9, "取消", KeyMenuX, 154)};
  // Any answer but 1 drops the new table and leaves the stored one as it was.
  if (PickOption(confirm) == 1) WriteCommandKeys(picking.Table(), unitMenu);
  CloseCaptionWindow();
  DestroySprite(&s.header);
  DestroySprite(&freshHeader);
  for (int k = 0; k < CommandKeyCount; ++k) {
    DestroySprite(&s.names[k]);
    DestroySprite(&s.current[k]);
    DestroySprite(&s.fresh[k]);
  }
}

}  // namespace

// ---- The option copies ---------------------------------------------------------

int OptionRowValues(int row) { return row >= 0 && row < OptionRowCount ? kMainRows[row].count : 0; }

// The buttons stand keyboard first, then mouse, while the stored modes are 1 for keyboard and 0
// for mouse, so an index cannot be stored as it is. Mode 2, keyboard and mouse together, exists in
// the deluxe edition only; elsewhere a further index falls back to the mouse.
int ControlModeOfButton(int index) {
  switch (index) {
    case 0: return 1;
    case 1: return 0;
    default: return IsDeluxe ? 2 : 0;
  }
}

// The inverse of ControlModeOfButton. Outside the deluxe edition a stored mode other than 0 and 1
// is shown as the mouse button, so the index stays within the row's two buttons.
int ButtonOfControlMode(int mode) {
  switch (mode) {
    case 1: return 0;
    case 0: return 1;
    default: return IsDeluxe ? 2 : 1;
  }
}

void ApplyOptions(const std::uint8_t* copy) {
  std::uint8_t c[OptionsCopySize];
  // Clamps into a local array, since the caller's copy is const. The byte of the control settings
  // row passes through here too but is never stored: it only triggers a page change.
  for (int r = 0; r < OptionRowCount; ++r) c[r] = static_cast<std::uint8_t>(Clamp(copy[r], OptionRowValues(r) - 1));
  GameOptions& o = g_GameHeader.options;
  // Animation speed is stored from 1, so buttons 0 to 3 become 1 to 4; the two message speeds are
  // stored as the button index itself.
  o.animationSpeed = static_cast<std::uint8_t>(c[OptionRowAnimation] + 1);
  o.messageSpeed = c[OptionRowMessage];
  o.battleMessageSpeed = c[OptionRowBattleMessage];
  o.musicOn = c[OptionRowMusic] == 0 ? 1 : 0;
  o.effectsOn = c[OptionRowEffects] == 0 ? 1 : 0;
  o.controlMode = static_cast<std::uint8_t>(ControlModeOfButton(c[OptionRowControl]));
  o.worldMapMusic = c[OptionRowWorldMusic];
  MuteMusic(c[OptionRowMusic] == 1 ? 1 : 0);
  MuteEffects(c[OptionRowEffects] == 1 ? 1 : 0);
}

void ReadOptionsCopy(std::uint8_t* copy) {
  copy[OptionRowAnimation] = static_cast<std::uint8_t>(OptionAnimationSpeed() - 1);
  copy[OptionRowMessage] = static_cast<std::uint8_t>(OptionMessageSpeed());
  copy[OptionRowBattleMessage] = static_cast<std::uint8_t>(OptionBattleMessageSpeed());
  copy[OptionRowMusic] = OptionMusicOn() ? 0 : 1;
  copy[OptionRowEffects] = OptionEffectsOn() ? 0 : 1;
  copy[OptionRowControl] = static_cast<std::uint8_t>(ButtonOfControlMode(OptionControlMode()));
  // This row stands for an action and has no option behind it, so it always starts on "維持".
  copy[OptionRowControlSettings] = 0;
  copy[OptionRowWorldMusic] = static_cast<std::uint8_t>(OptionWorldMapMusic());
}

void WriteSpeedCopy(const std::uint8_t* copy, int controlMode) {
  GameOptions& o = g_GameHeader.options;
  o.movementSpeed = static_cast<std::uint8_t>(Clamp(copy[0], 3) + 1);
  // In the keyboard mode byte 1 is ignored, and both the stored cursor speed and the pointer keep
  // their values.
  if (!CursorSpeedMode(controlMode)) return;
  o.mouseSpeed = static_cast<std::uint8_t>(Clamp(copy[1], 3) + 1);
  SetMouseSpeed(OptionMousePreset());
}

void ReadSpeedCopy(std::uint8_t* copy, int controlMode) {
  copy[0] = static_cast<std::uint8_t>(OptionMovementSpeed() - 1);
  // Otherwise byte 1 is left as the caller set it, so a caller that needs it must fill it first.
  if (CursorSpeedMode(controlMode)) copy[1] = static_cast<std::uint8_t>(OptionCursorSpeed() - 1);
}

void ReadCommandKeys(std::uint8_t* keys, int unitMenu) {
  const GameOptions& o = g_GameHeader.options;
  // Copies CommandKeyCount bytes without checking the codes; the buffer must have room for all
  // eight.
  std::memcpy(keys, unitMenu ? o.unitOrderSlots : o.allOrderSlots, CommandKeyCount);
}

void WriteCommandKeys(const std::uint8_t* keys, int unitMenu) {
  GameOptions& o = g_GameHeader.options;
  std::memcpy(unitMenu ? o.unitOrderSlots : o.allOrderSlots, keys, CommandKeyCount);
}

// ---- The task ------------------------------------------------------------------

void SettingsTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<ScreenTaskBlock*>(argument);
  // A null block is treated as opened from the camp.
  const bool fromBattle = block != nullptr && block->Mode == 1;
  SetCampTitle(CampTitleCell, SettingsTitleText);
  SubScreenState = SettingsMain;
  SubScreenInnerState = 0;
  std::uint8_t copy[OptionsCopySize] = {};
  // Set while the main page is left for the control settings, so that its unsaved values are kept.
  // Without it, a message speed changed just before picking "変更" would be read over from the
  // options on return.
  bool held = false;
  int cursor = 0;
  while (SubScreenState >= SettingsMain && SubScreenState <= SettingsBothSpeeds) {
    // The control settings read the mode in force: a new mode on the main
    // page counts only when the page is left.
    const int mode = OptionControlMode();
    switch (SubScreenState) {
      case SettingsMain:
        if (!held) ReadOptionsCopy(copy);
        held = false;
        // Must be reset before each run of the main page: it still holds the 1 that opened the
        // control settings, and RunValuePage would leave again at once.
        copy[OptionRowControlSettings] = 0;
        if (MainPage(copy, fromBattle, &cursor) == PageLeft) {
          ApplyOptions(copy);
          SubScreenState = SettingsEnd;
        } else {
          held = true;
          // In mode 0, the mouse, there are no keys to set, so the control menu is skipped and the
          // speed page returns straight to the main page.
          SubScreenState = mode == 0 ? SettingsMouseSpeeds : SettingsControlMenu;
        }
        break;
      case SettingsControlMenu:
        // Mode 0 never reaches this menu, so the deluxe edition has the keyboard mode here, with
        // the movement speed alone, or mode 2, with both speeds.
        SubScreenState = MenuPage("移動速度変更", IsStandard || mode == 1 ? SettingsKeySpeed : SettingsBothSpeeds,
                                  "戦闘コマンドキー変更", SettingsKeysMenu, SettingsMain);
        break;
      case SettingsMouseSpeeds:
        SpeedPage(2, "9", true, 0);
        SubScreenState = SettingsMain;
        break;
      case SettingsKeySpeed:
        // With a single row there is nothing to move between, so 8 and 2 are not among the keys.
        SpeedPage(1, "469", false, 1);
        SubScreenState = SettingsControlMenu;
        break;
      case SettingsKeysMenu:
        SubScreenState =
            MenuPage("全体命令メニュー", SettingsPartyKeys, "個別命令メニュー", SettingsUnitKeys, SettingsControlMenu);
        break;
      case SettingsPartyKeys:
      case SettingsUnitKeys:
        // Both key states share this call, so the state must be read before the next line replaces
        // it.
        KeyPage(SubScreenState == SettingsUnitKeys ? 1 : 0);
        SubScreenState = SettingsKeysMenu;
        break;
      case SettingsBothSpeeds:
        if constexpr (IsDeluxe) SpeedPage(2, "24689", true, 2);
        SubScreenState = SettingsControlMenu;
        break;
      default: break;
    }
  }
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
  // Opened from the camp, the screen leaves SubScreenState at SettingsEnd; opened from the battle,
  // it puts both words back to 0.
  if (fromBattle) {
    SubScreenState = 0;
    SubScreenInnerState = 0;
  }
}

int StartSettingsScreen(ScreenTaskBlock* block) {
  if (block == nullptr) return 0;
  const bool fromBattle = block->Mode == 1;
  if (!StartScreenTask(SettingsTask, block)) return 0;
  // Has to come after StartScreenTask, which sets the word to 0 when it succeeds.
  if (fromBattle) block->RemoveTitleOnEnd = 1;
  return 1;
}
