// The item-get window: chest, flying icon and texts for each item handed
// to the party, and the bag limit.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "engine/text/FontTable.h"
#include "ui/hud/FieldHud.h"
#include "field/life/Treasure.h"
#include "field/main/FieldWait.h"
#include "field/view/FieldView.h"
#include "camp/dismiss/ScriptScreens.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/MenuInput.h"
#include "ui/menu/MenuWaits.h"
#include "ui/NextCursor.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

namespace {
constexpr int kCellFrame = 38495;
constexpr int kCellChestOpenSpecial = 38511;
constexpr int kCellChestOpen = 3155;
constexpr int kCellChestOpeningSpecial = 38506;
constexpr int kCellChestOpening = 3150;
constexpr int kCellWeaponIcon = 2932;
constexpr int kCellKeyIcon = 2959;
constexpr int kCellScrollIcon = 2955;
constexpr int kCellItemIcon = 2956;
constexpr int kSoundChest = 91;
constexpr int kSoundFly = 92;
constexpr std::uint32_t kWindowPriority = 2000;
constexpr int kFrameX = 200, kFrameY = 176;
constexpr int kFrameWidth = 624, kFrameHeight = 208;  // the item window cell
constexpr int kChestX = 280, kChestY = 232;
constexpr int kIconX0 = 328, kIconX1 = 456, kIconY = 264;
// The wait equals the whole opening animation: 6 frames of 4 make 24.
constexpr int kOpeningFrames = 6, kOpeningDelay = 4, kOpeningWait = 24;
constexpr int kArcDegrees = 180;
constexpr int kMaxAnimationShift = 4;

// One window stays open through a series of items handed over by one task;
// should that task be killed, the window goes with it.
struct ItemWindow {
  SpriteHandle* frame = nullptr;
  SpriteHandle* chest = nullptr;
  // Set once the first item has opened the chest; the next item then skips the opening.
  int open = 0;
  int holder = -1;  // the task slot of the task that opened it, -1 none
};
ItemWindow g_Window;

// Finds the name and icon by the item's kind. When a weapon or item record cannot be had, the
// result is the plain item icon with an empty name.
std::string FoundItemName(std::int32_t serial, int* iconCell) {
  const int kind = ItemSlotKind(serial);
  if (kind >= ItemKindWeapon && kind <= ItemKindClass22) {
    const WeaponRecord* w = nullptr;
    if (GetInstanceWeapon(serial, &w) && w != nullptr) {
      *iconCell = kCellWeaponIcon + w->Class;
      return std::string(w->Name, strnlen(w->Name, sizeof w->Name));
    }
  } else if (kind == ItemKindKey) {
    *iconCell = kCellKeyIcon;
    // The extra zeroed byte leaves room for an end mark after a name that fills its whole entry.
    char name[KeyNameEntryBytes + 1] = {};
    GetKeyName(ItemTableNumber(serial), name);
    return std::string(name) + "の鍵";
  } else {
    const ItemRecord* item = nullptr;
    if (GetInstanceItem(serial, &item) && item != nullptr) {
      *iconCell = item->ScrollFlag == 0 ? kCellItemIcon : kCellScrollIcon;
      // A sealed scroll keeps its own icon but does not give its name away.
      if (ItemState(serial) == ItemStateSealed) return "封印された巻物";
      return std::string(item->Name, strnlen(item->Name, sizeof item->Name));
    }
  }
  *iconCell = kCellItemIcon;
  return std::string();
}

void SetTexts(SpriteHandle* icon, const std::string& name) {
  const UnitRecord* hero = GetCharaUnit(0);
  const std::string heroName = hero != nullptr ? std::string(hero->name, strnlen(hero->name, NameSize)) : "";
  const std::string text = heroName + "は、\r\n\r\n" + name + "を手に入れた。";
  if (g_Window.chest != nullptr)
    SetSpriteTextAt(g_Window.chest, FontWhite, text.c_str(), static_cast<int>(text.size()), 512, 272);
  if (icon != nullptr) SetSpriteTextAt(icon, FontWhite, name.c_str(), static_cast<int>(name.size()), 512, 302);
}

void DropWindow();

// Runs when the holding task ends. A window since dropped or held by another task has a different
// holder and is left alone. After a normal end only the hold is given up and the sprites stay.
void GiveBackWindow(std::uintptr_t task, bool killed) {
  if (g_Window.holder != static_cast<int>(task)) return;
  if (killed) DropWindow();
  g_Window.holder = -1;
}

// Makes only the sprites that are missing, so a second item reuses the window. The chest picture
// is chosen at creation alone: already open, or the first opening cell.
void MakeWindow(int special, int openPicture) {
  const int task = CurrentTaskSlot();
  if (task >= 0 && ReleaseWhenTaskEnds(GiveBackWindow, static_cast<std::uintptr_t>(task))) g_Window.holder = task;
  if (g_Window.frame == nullptr && CreateSprite(&g_Window.frame))
    PlaceSprite(g_Window.frame, EditionCell(kCellFrame), kFrameX, kFrameY, kWindowPriority);
  if (g_Window.chest == nullptr && CreateSprite(&g_Window.chest)) {
    const int cell = openPicture ? (special ? kCellChestOpenSpecial : kCellChestOpen)
                                 : (special ? kCellChestOpeningSpecial : kCellChestOpening);
    PlaceSprite(g_Window.chest, EditionCell(cell), kChestX, kChestY, kWindowPriority);
  }
}

void DropWindow() {
  DestroySprite(&g_Window.chest);
  DestroySprite(&g_Window.frame);
  g_Window.open = 0;
  g_Window.holder = -1;
}

int PartyItemCount() { return g_ItemContainers.partyItems.Count(); }

// A wait for a key on the window, with the wait sign the speech windows
// show; outside a task nobody could press one.
void KeyWait() {
  if (!InTask()) return;
  ShowNextCursorOnFrame(g_Window.frame, kFrameWidth, kFrameHeight);
  WaitForKey(0, 0, 0, g_Window.frame);
}
}  // namespace

int IsItemWindowOpen() { return g_Window.open; }

// Moves the sprite along a circle whose diameter joins the two points. From 328,264 to 456,264 the
// centre is 392,264 and the radius 64, so the clockwise half circle passes its top at 392,200.
// Returns 0 when a key cuts it short, otherwise 1.
int FlyItemArc(SpriteHandle* sprite, int x0, int y0, int x1, int y1, int degrees, int clockwise) {
  const double cx = (x0 + x1) / 2.0;
  const double cy = (y0 + y1) / 2.0;
  const double r = std::hypot(x1 - x0, y1 - y0) / 2.0;
  int a = static_cast<int>(std::lround(std::atan2(-(y0 - cy), x0 - cx) * 180.0 / M_PI));
  // Brings the angle into 0 to 359; a start level with the centre on its left can come out as -180
  // and becomes 180.
  a = ((a % 360) + 360) % 360;
  const int shift = std::clamp<int>(OptionAnimationSpeed(), 0, kMaxAnimationShift);
  // The option sets the degrees per frame, from 1 to 16. Half a circle takes 180 frames at the
  // slowest and 12 at the fastest.
  const int step = 1 << shift;
  int n = degrees;
  while (n >= 1) {
    if (AnyOptionKey(0)) return 0;
    const double rad = a * M_PI / 180.0;
    MoveSprite(sprite, static_cast<int>(std::lround(cx + r * std::cos(rad))),
               static_cast<int>(std::lround(cy - r * std::sin(rad))));
    n -= step;
    if (clockwise)
      a = ((a - step) % 360 + 360) % 360;
    else
      a = (a + step) % 361;
    // Outside a task there are no frames to wait for, so just the first position is set and the
    // caller puts the sprite at its end.
    if (!InTask()) break;
    WaitFrames(1);
  }
  return 1;
}

// Asks the player to tidy until the bag is within the limit. Returns 0 when the player declines,
// which the caller turns into an aborted hand-over.
int EnforceBagLimit(ItemGetBlock*) {
  const std::int32_t scene = CurrentScene;
  while (PartyItemCount() > BagPickUpLimit) {
    const int before = PartyItemCount();
    TidyBlock prompt{};
    prompt.placement = 1;
    prompt.phase = TidyPhaseAsking;
    CurrentScene = SceneCovered;
    SetHudModeB4();
    HideFieldView();
    StartTidyPrompt(&prompt);
    // The prompt lives on this stack frame and is used by the tidy screen, so the loop must not go
    // on before its phase is back to 0.
    WaitWhile([&] { return prompt.phase != 0; });
    ShowFieldView();
    SetHudModeB3();
    CurrentScene = scene;
    // Checked only after the field view and the scene are restored, so declining leaves them as
    // they were.
    if (prompt.declined != 0) return 0;
    // Outside a task nothing else can tidy: a prompt that took nothing ends it.
    if (!InTask() && PartyItemCount() >= before) return 0;
    WaitFrames(1);
  }
  KeyWait();
  CurrentScene = scene;
  return 1;
}

void StartItemGetTask(ItemGetBlock* block) {
  const int special = block->specialChest;
  // Read before this item marks the window open, as it decides both the chest picture and whether
  // the opening is played.
  const bool wasOpen = g_Window.open != 0;
  MakeWindow(special, wasOpen);
  bool cut = false;
  if (!wasOpen && g_Window.chest != nullptr) {
    AnimateSprite(g_Window.chest, kOpeningFrames, kOpeningDelay, AnimOnce, 0, 0);
    StartSound(EditionSoundId(kSoundChest));
    for (int i = 0; i < kOpeningWait && InTask(); ++i) {
      WaitFrames(1);
      if (AnyOptionKey(0)) {
        cut = true;
        break;
      }
    }
    if (cut) {
      StopSpriteAnimation(g_Window.chest);
      // A key press jumps to the open chest: with 6 opening frames, cell 3150 leads to 3155. The
      // flight and its sound are then skipped too.
      SetSpriteCell(g_Window.chest, EditionCell(special ? kCellChestOpenSpecial : kCellChestOpen));
    }
  }
  g_Window.open = 1;
  int iconCell = 0;
  const std::string name = FoundItemName(block->serial, &iconCell);
  SpriteHandle* icon = nullptr;
  ScopeExit dropIcon{[&icon] { DestroySprite(&icon); }};
  if (CreateSprite(&icon)) PlaceSprite(icon, EditionCell(iconCell), kIconX0, kIconY, kWindowPriority);
  if (!cut && icon != nullptr) {
    StartSound(EditionSoundId(kSoundFly));
    FlyItemArc(icon, kIconX0, kIconY, kIconX1, kIconY, kArcDegrees, 1);
  }
  // Sets the end position however the flight went: finished, cut short or never started.
  if (icon != nullptr) MoveSprite(icon, kIconX1, kIconY);
  SetTexts(icon, name);
  // Keys only wait for a key press; the bag limit is not applied to them.
  if (ItemSlotKind(block->serial) == ItemKindKey) {
    KeyWait();
  } else if (!EnforceBagLimit(block)) {
    block->aborted = 1;
  }
  DestroySprite(&icon);
  if (g_Window.chest != nullptr) ClearSpriteText(g_Window.chest);
  // The window stays for the next item of a series, but an aborted hand-over closes it even when
  // more were to come.
  if (!block->moreToCome || block->aborted) DropWindow();
  // Set last, when the aborted mark and the window are already settled for whoever waits on the
  // block.
  block->done = 1;
}
