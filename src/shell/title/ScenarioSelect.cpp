/*
 * Shows the title's list of scenario slots, lets the player choose one and loads it, all within a
 * task that reports to the main menu through a MenuActionBlock. Slot summaries or legacy
 * candidates are first turned into plain row texts, and the drawing and hover code work from those
 * texts alone. Row sprites are kept at file level between drawings, so a redraw updates them in
 * place. A scenario the wizard has just finished is made here before the player chooses. The load
 * resets the game's records first, so a failed one returns to the list instead of starting play.
 */
#include "shell/title/ScenarioSelect.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "shell/PersistentData.h"
#include "shell/making/LegacyCandidates.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSet.h"
#include "shell/title/MainMenu.h"
#include "shell/title/TitleMenu.h"
#include "ui/common/KeyString.h"
#include "ui/common/Cp932Text.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuTable.h"
#include "world/gen/NewGame.h"

namespace {

constexpr int kRowX = 354;
constexpr int kRowTop = 164;
constexpr int kRowStep = 52;
constexpr int kRowHitWidth = 364;
constexpr int kRowHitHeight = 28;
constexpr int kSlotTextPriority = 1000;
constexpr int kHighlightPriority = 5000;
constexpr int kIconPriority = 300;
constexpr int kHighlightFont = 1;
// Indexed by difficulty - 1: difficulty 2 takes cell 10. Only difficulties 1-3 may reach it, which
// SlotRowTextsOf ensures.
constexpr int kBadgeCells[3] = {9, 10, 11};
struct OptionIcon {
  int bit;
  int cell;
  int x;
};
constexpr OptionIcon kOptionIcons[3] = {{ScenarioOptionUnseenEventsFirst, 14, 712},
                                        {ScenarioOptionDoubleRewards, 12, 728},
                                        {ScenarioOptionExplorationScrolls, 13, 744}};


// Rows count from 1, as the keys do: row 1 lies at y 164, row 8 at 528, and row 9, the way back,
// at 580.
RowPos SlotRowPos(int row) { return RowPos{kRowX, kRowTop + kRowStep * (row - 1)}; }

// A null pointer means that the sprite has yet to be created; PutText and PutCell create it then.
// A row shows either its first four texts or the dots, not both.
struct SlotRowSprites {
  SpriteHandle* texts[5] = {};  // title, name, code, level, dots
  SpriteHandle* badge = nullptr;
  SpriteHandle* icons[3] = {};
};
SlotRowSprites g_rows[ScenarioSlotCount];
// The highlighted copy of one row's title, name, code and level. One set is enough, since only one
// row is hovered at a time.
SpriteHandle* g_hovered[4] = {};

// DrawSlotRows registers this as a clearer of the title screen, so it has to take down the hover
// copy as well as the rows.
void DestroyRowSprites() {
  for (SlotRowSprites& r : g_rows) {
    for (SpriteHandle*& s : r.texts) DestroySprite(&s);
    DestroySprite(&r.badge);
    for (SpriteHandle*& s : r.icons) DestroySprite(&s);
  }
  ClearHoveredSlotRow();
}

// The sprite is taken by reference so that a new one is stored in the caller's table; an existing
// one is given the new text and place, and repeated drawing does not pile up sprites.
void PutText(SpriteHandle*& sprite, int font, const std::string& text, int x, int y, int priority) {
  if (sprite == nullptr) CreateSprite(&sprite);
  SetSpritePriority(sprite, static_cast<std::uint32_t>(priority));
  SetSpriteTextAt(sprite, font, text.data(), static_cast<int>(text.size()), x, y);
}

void PutCell(SpriteHandle*& sprite, int cell, int x, int y) {
  if (sprite == nullptr) CreateSprite(&sprite);
  PlaceSprite(sprite, EditionCell(cell), x, y, kIconPriority);
}

// The eight slots, each hit over its whole line (its texts are drawn apart),
// and "戻る".
MenuTable SlotMenu() {
  // Keys 1-8 have no text here, only a hit rectangle: row 1 reaches from (354, 164) to (718, 192).
  // The menu code therefore has nothing of its own to highlight on them, and DrawHoveredSlotRow
  // does it.
  MenuTable menu;
  for (int row = 1; row <= 8; ++row) {
    const RowPos p = SlotRowPos(row);
    menu.Add({.key = row, .pos = p, .corner = {p.x + kRowHitWidth, p.y + kRowHitHeight}});
  }
  menu.Add({.key = 9, .pos = SlotRowPos(9), .text = "戻る"});
  return menu;
}

void FullResetKeepingSlots() {
  FullReset();
}

}  // namespace

// Cuts at a character boundary, never inside a two-byte character: with maxBytes 5, three two-byte
// characters give the first two, 4 bytes. A lead byte at the very end without its trail is dropped
// too.
std::string WholeCharsPrefix(const char* field, std::size_t fieldSize, std::size_t maxBytes) {
  const std::string_view text = FieldText(field, fieldSize);
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t n = Cp932CharLength(text, end);
    if (n == 1 && IsCp932Lead(static_cast<unsigned char>(text[end]))) break;  // a lead byte without its trail
    if (end + n > maxBytes) break;
    end += n;
  }
  return std::string(text.substr(0, end));
}

namespace {
// Shared by both sources, so that their rows look alike. An empty hero name marks the whole row as
// empty, and the other fields are then not read.
SlotRowTexts SummaryRowTexts(const char* heroName, std::size_t nameSize, const char* title, std::size_t titleSize,
                      const std::uint8_t* code, int heroLevel) {
  SlotRowTexts t;
  t.heroName = WholeCharsPrefix(heroName, nameSize, nameSize - 1);
  t.empty = t.heroName.empty();
  if (t.empty) return t;
  t.title = WholeCharsPrefix(title, titleSize, titleSize - 1);
  char buffer[64];
  // The remainder keeps each number at two digits: a byte of 137 prints as 37.
  std::snprintf(buffer, sizeof buffer, "[ %02d-%02d-%02d-%02d-%02d ]", code[0] % 100, code[1] % 100, code[2] % 100,
                code[3] % 100, code[4] % 100);
  t.code = buffer;
  // Damaged summaries may hold any level; 120 shows as 99 and -5 as 0, which keeps the column two
  // characters wide.
  const int level = heroLevel < 0 ? 0 : (heroLevel > 99 ? 99 : heroLevel);
  std::snprintf(buffer, sizeof buffer, "LV %2d", level);
  t.level = buffer;
  return t;
}
}  // namespace

SlotRowTexts SlotRowTextsOf(int slot) {
  if (!IsSummarySlot(slot)) return SlotRowTexts{};
  const ScenarioSlot& s = g_ScenarioSlots[slot];
  SlotRowTexts t = SummaryRowTexts(s.heroName, sizeof s.heroName, s.title, sizeof s.title, s.scenarioCode, s.heroLevel);
  if (t.empty) return t;
  // A value outside 1-3 becomes 0, which draws no badge and keeps the index into kBadgeCells in
  // range.
  t.difficulty = s.difficulty >= 1 && s.difficulty <= 3 ? s.difficulty : 0;
  t.optionBits = s.optionBits;
  return t;
}

// Fills in neither difficulty nor option bits, which the candidate is not asked for here.
SlotRowTexts LegacyRowTextsOf(int k) {
  if (k < 0 || k >= LegacyCandidateCount) return SlotRowTexts{};
  const LegacyCandidate& c = g_LegacyCandidates[k];
  if (c.usable != 1) return SlotRowTexts{};
  return SummaryRowTexts(c.heroName, sizeof c.heroName, c.title, sizeof c.title, c.code, c.level);
}

// Starts from all nine keys and takes out those of slots without a hero name or already cleared.
// If only slots 0 and 2 can be played, the result is "139"; key 9 stays, so there is always a way
// back.
std::string ScenarioSlotKeys() {
  char keys[KeyStringCapacity] = "123456789";
  for (int slot = 0; slot < ScenarioSlotCount; ++slot)
    if (g_ScenarioSlots[slot].heroName[0] == '\0' || g_ScenarioSlots[slot].cleared == 1)
      KeyStringRemove(keys, slot + 1, KeyStringCapacity);
  return keys;
}

void DrawSlotRows(const char* keys, const char* caption, int captionX, int source) {
  AddTitleScreenClearer(DestroyRowSprites);
  DrawTitleBackground(SlotListBackgroundCell);
  DrawTitleCaptionAt(0, caption, captionX, 128);
  const MenuTable menu = SlotMenu();
  DrawTitleMenu(keys, menu.Positions(), menu.Texts());
  const int rowCount = source == SlotRowFromSummaries ? ScenarioSlotCount : LegacyCandidateCount;
  // Runs over all the slot rows even when the source has fewer, so that rows left from a longer
  // list are taken down.
  for (int k = 0; k < ScenarioSlotCount; ++k) {
    SlotRowSprites& r = g_rows[k];
    if (k >= rowCount) {
      for (SpriteHandle*& s : r.texts) DestroySprite(&s);
      DestroySprite(&r.badge);
      for (SpriteHandle*& s : r.icons) DestroySprite(&s);
      continue;
    }
    const int y0 = 162 + kRowStep * k, y1 = 178 + kRowStep * k;
    const SlotRowTexts t = source == SlotRowFromSummaries ? SlotRowTextsOf(k) : LegacyRowTextsOf(k);
    if (t.empty) {
      // Only the first four texts go; the fifth holds the dots that stand for an empty slot. A
      // filled row does the reverse below.
      for (int i = 0; i < 4; ++i) DestroySprite(&r.texts[i]);
      DestroySprite(&r.badge);
      for (SpriteHandle*& s : r.icons) DestroySprite(&s);
      PutText(r.texts[4], RowFont, "・・・・・・・・・・・・・・・・・・・・", 390, 169 + kRowStep * k, kSlotTextPriority);
      continue;
    }
    DestroySprite(&r.texts[4]);
    PutText(r.texts[0], RowFont, t.title, 390, y0, kSlotTextPriority);
    PutText(r.texts[1], RowFont, t.heroName, 390, y1, kSlotTextPriority);
    PutText(r.texts[2], RowFont, t.code, 550, y0, kSlotTextPriority);
    PutText(r.texts[3], RowFont, t.level, 550, y1, kSlotTextPriority);
    if (t.difficulty != 0) PutCell(r.badge, kBadgeCells[t.difficulty - 1], 720, y0);
    else DestroySprite(&r.badge);
    for (int i = 0; i < 3; ++i) {
      // The bits are independent, so a row may show several icons. An icon whose bit is off is
      // destroyed, as an earlier drawing may have left it there.
      if (t.optionBits & kOptionIcons[i].bit) PutCell(r.icons[i], kOptionIcons[i].cell, kOptionIcons[i].x, y1);
      else DestroySprite(&r.icons[i]);
    }
  }
}

void DrawScenarioSlotList(int allSelectable) {
  const std::string keys = allSelectable ? std::string("123456789") : ScenarioSlotKeys();
  DrawSlotRows(keys.c_str(), "シナリオ選択", 460, SlotRowFromSummaries);
}

// Lays a copy in the highlight font over the row, at the same coordinates, and leaves the row's
// own sprites alone. A row out of range, an unknown source or an empty row removes the highlight.
void DrawHoveredSlotRow(int row, int source) {
  if (row < 1 || row > 8 || (source != SlotRowFromSummaries && source != SlotRowFromLegacy)) {
    ClearHoveredSlotRow();
    return;
  }
  const int k = row - 1;
  const SlotRowTexts t = source == SlotRowFromSummaries ? SlotRowTextsOf(k) : LegacyRowTextsOf(k);
  if (t.empty) {
    ClearHoveredSlotRow();
    return;
  }
  const int y0 = 162 + kRowStep * k, y1 = 178 + kRowStep * k;
  PutText(g_hovered[0], kHighlightFont, t.title, 390, y0, kHighlightPriority);
  PutText(g_hovered[1], kHighlightFont, t.heroName, 390, y1, kHighlightPriority);
  PutText(g_hovered[2], kHighlightFont, t.code, 550, y0, kHighlightPriority);
  PutText(g_hovered[3], kHighlightFont, t.level, 550, y1, kHighlightPriority);
}

void ClearHoveredSlotRow() {
  for (SpriteHandle*& s : g_hovered) DestroySprite(&s);
}

// Polls once a frame until a key is chosen; 255 means none yet. The wait is skipped once there is
// a choice, and the highlight is removed before returning.
int ReadSlotRowChoice(const char* keys, int source) {
  const MenuTable menu = SlotMenu();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  const RowPos* hitAreas = menu.Corners();
  int choice = 255;
  while (choice == 255) {
    const int hovered = TrackTitleMenuHover(keys, rows, texts, MouseModeFlag, hitAreas);
    if (hovered >= 1 && hovered <= 8) DrawHoveredSlotRow(hovered, source);
    else ClearHoveredSlotRow();
    choice = ReadTitleMenuChoice(keys, hovered, MouseModeFlag, 0);
    if (choice == 255) WaitFrames(1);
  }
  ClearHoveredSlotRow();
  return choice;
}

int ChooseScenarioSlot() {
  // The temporary key string lives until the whole call has returned, so the pointer stays valid
  // through the wait.
  const int choice = ReadSlotRowChoice(ScenarioSlotKeys().c_str(), SlotRowFromSummaries);
  if (choice == 9) return 0;
  // Keys count from 1 and slots from 0: key 3 chooses slot 2. Going back leaves ChosenSlot as it
  // was.
  ChosenSlot = choice - 1;
  return 1;
}

std::string SaveFolderNameText() {
  std::string folder(SaveFolder);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return "「" + folder + "」";
}

std::string SystemReasonText(int error) {
  if (error == EACCES || error == EPERM) return "アクセスが許可されていません。";
  if (error == EROFS) return "読み取り専用のディスクです。";
  return std::string("（") + std::strerror(error) + "）";
}

// An empty result means there is nothing to tell. The system's reason is worked out only for the
// two faults that show it.
std::string SaveFolderProblemText(const SaveFolderState& state) {
  const std::string named = "セーブフォルダ" + SaveFolderNameText();
  const auto reason = [&] { return SystemReasonText(state.error); };
  switch (state.fault) {
    case SaveFolderFault::NotAFolder:
      return named + "がファイルになっています。\r\nシナリオの読み込みもセーブもできません。";
    case SaveFolderFault::Unreadable:
      return named + "を読み込めません。\r\n" + reason() + "\r\nシナリオの読み込みもセーブもできません。";
    case SaveFolderFault::Unwritable:
      return named + "に書き込めません。\r\n" + reason() + "\r\nシナリオをセーブできません。";
    case SaveFolderFault::None: break;
  }
  return {};
}

void TellSaveFolderProblem() {
  const std::string text = SaveFolderProblemText(CheckSaveFolder());
  if (!text.empty()) ShowTitleMessage(text.c_str());
}

namespace {

std::string SlotRecoveryText(int slot, SlotRecovery found) {
  // The row as the player chooses it, by its key.
  const std::string row = std::to_string(slot + 1) + "番のシナリオ";
  switch (found) {
    case SlotRecovery::LastSaveLost: return row + "の最後のセーブは失われました。\r\nその前にセーブしたところから遊べます。";
    case SlotRecovery::NothingWhole: return row + "のデータは壊れていて、\r\n遊べるものが残っていませんでした。";
    case SlotRecovery::None: break;
  }
  return {};
}

}  // namespace

void TellSlotRecoveries() {
  for (int slot = 0; slot < ScenarioSlotCount; ++slot)
    if (const std::string text = SlotRecoveryText(slot, TakeSlotRecovery(slot)); !text.empty())
      ShowTitleMessage(text.c_str());
}

// Returns 1 with the save in the records, or 0 after telling the player. The caller must not start
// play on 0.
int LoadChosenSlot() {
  FullResetKeepingSlots();
  RollScenarioDice();
  // Set after the reset, so that the reset cannot undo it.
  g_GameHeader.slotNumber = ChosenSlot;
  if (SlotLoadNotice notice; LoadGame(ChosenSlot, &notice)) {
    // The scene words came with the file; the title still runs until the
    // introduction has ended and asks for play itself.
    NextScene = SceneNone;
    // This task still belongs to the title, so the scene word from the file must not stand.
    CurrentScene = SceneMainMenu;
    // Parts that went in without their checks may hold damage no check saw:
    // the player hears of it before play goes on.
    if (!notice.unchecked.empty()) ShowTitleMessage(UncheckedLoadText);
    return 1;
  }
  // The records are the reset ones: play must not start on them, and the
  // slot's files stay as they are.
  ShowTitleMessage("シナリオを読み込めませんでした。\r\nデータが壊れているおそれがあります。");
  return 0;
}

void ScenarioSelectTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<MenuActionBlock*>(argument);
  // The wizard's confirmed page goes in the frame the slot screen comes.
  if (ScenarioMadeFlag == 1) ClearMainMenuScreen(1);
  // Keeps the folder and recovery messages to the first pass; the list drawn again after a failed
  // load does not repeat them.
  bool folderTold = false;
  for (;;) {
    DrawScenarioSlotList(0);
    if (!folderTold) {
      // Eight empty rows would say nothing of why.
      TellSaveFolderProblem();
      TellSlotRecoveries();
      folderTold = true;
    }
    if (ScenarioMadeFlag == 1) {
      FullResetKeepingSlots();
      // ChosenSlot must already name the new scenario's slot here, since the player has not yet
      // chosen on this screen.
      g_GameHeader.slotNumber = ChosenSlot;
      MakeScenarioInSlot();
      // Lowered so that another pass, after a failed load, does not make the scenario again. The
      // list is then redrawn to show the new summary.
      ScenarioMadeFlag = 0;
      DrawScenarioSlotList(0);
    }
    const int chosen = ChooseScenarioSlot();
    ClearMainMenuScreen(chosen ? 0 : 1);
    if (!chosen) return;
    if (LoadChosenSlot()) {
      // Must be set before the task ends: its completion clears the running word, and the main
      // menu then reads this one. Going back leaves it 0, and the menu returns.
      block->startPlay = 1;
      ShowMouseCursor(1);
      return;
    }
    ShowMouseCursor(MouseModeFlag);
  }
}

// The block serves both the task and its completion, so it must outlive them. Returns 0 when no
// task started; the block is then untouched.
int StartScenarioSelect(MenuActionBlock* block) {
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  return StartTask(ScenarioSelectTask, argument, ClearActionRunning, argument);
}
