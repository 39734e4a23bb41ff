#include "field/input/FieldInput.h"

#include <cstdlib>

#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "field/route/RouteMarkers.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/MouseCursor.h"
#include "world/gen/town/TownMaps.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/records/DungeonRecord.h"
#include "field/input/ActHighlightCells.h"
#include "ui/MenuInput.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/message/MessageWindow.h"

ActHighlights g_ActHighlights;

namespace {
bool AnyHeld(std::initializer_list<int> keys) {
  for (int k : keys)
    if (KeyHeld(k)) return true;
  return false;
}

int PartyX() {
  return LocationKind == LocationTown ? g_SceneBlock.townX
         : LocationKind == LocationDungeon ? g_SceneBlock.dungeonX
                                            : g_SceneBlock.worldX;
}
int PartyY() {
  return LocationKind == LocationTown ? g_SceneBlock.townY
         : LocationKind == LocationDungeon ? g_SceneBlock.dungeonY
                                            : g_SceneBlock.worldY;
}

int ControlModeNow() {
  return OptionControlMode();
}

// The walking keys by field code, in the order ReadFieldKeys tries them.
struct WalkKeys {
  std::uint8_t code;
  int keys[2];
};
constexpr WalkKeys kWalkKeys[] = {{CodeSouth, {fieldkey::Numpad(2), 'K'}},
                                  {CodeWest, {fieldkey::Numpad(4), 'U'}},
                                  {CodeEast, {fieldkey::Numpad(6), 'O'}},
                                  {CodeNorth, {fieldkey::Numpad(8), '8'}}};

// The field's commands by their keys (let go), in the order ReadFieldKeys
// tries them; Enter, the act key, comes after them.
struct CommandKeys {
  std::uint8_t code;
  int keys[3];  // 0: none
};
constexpr CommandKeys kCommandKeys[] = {{CodeAct3, {fieldkey::Numpad0, 'M', fieldkey::Down}},
                                        {CodeNoEffect33, {fieldkey::Numpad(3), 'L', 0}},
                                        {CodeMapScreen, {fieldkey::Numpad(5), 'I', 0}},
                                        {CodeAct2, {fieldkey::Numpad(7), '7', fieldkey::Up}},
                                        {CodeCamp, {fieldkey::Numpad(9), '9', fieldkey::Home}},
                                        {CodeSave, {fieldkey::F5, 0, 0}},
                                        {CodeNoEffect36, {fieldkey::F8, 0, 0}}};

bool KeysRead() {
  const int mode = ControlModeNow();
  return mode == ControlKeyboard || mode == ControlKeyboardAndMouse;
}

// A bit for each walking code whose key is down.
unsigned WalkKeysHeld() {
  unsigned held = 0;
  for (const WalkKeys& w : kWalkKeys)
    for (int k : w.keys)
      if (KeyHeld(k)) held |= 1u << w.code;
  return held;
}

// What the player asked for while the field was busy walking a step: a
// command key let go, or a walking key that went down during the step (one
// held since before it is read again once the step is over). The first such
// press waits for the field; a second one is the player's too late.
struct TypeAhead {
  std::uint8_t code = CodeNothing;
  unsigned heldBefore = 0;  // the walking keys down at the last look
};

// Only a walk on the field is typed ahead: a battle, a message, a facility
// or another screen over the field takes its keys itself (and what was
// typed ahead before it came is dropped).
bool WatchingTheWalk() {
  return KeysRead() && CurrentScene == LocationKind && !IsViewHidden() && !IsCaptionWindowOpen() &&
         !IsMessageWindowOpen() && !RouteExists();
}

void WatchTheWalk(TypeAhead& ahead) {
  const unsigned held = WalkKeysHeld();
  const unsigned fresh = held & ~ahead.heldBefore;
  ahead.heldBefore = held;
  if (ahead.code != CodeNothing) return;
  // Read as the field reads its keys, leaving what the view shows alone.
  const ActHighlights shown = g_ActHighlights;
  const std::uint8_t code = ReadFieldKeys();
  g_ActHighlights = shown;
  if (code != CodeNothing && code >= CodeAct) {
    ahead.code = code;
    return;
  }
  for (const WalkKeys& w : kWalkKeys)
    if ((fresh & (1u << w.code)) != 0) {
      ahead.code = w.code;
      return;
    }
}
}  // namespace

int FieldKeyDown() {
  if (!KeysRead()) return 0;
  if (WalkKeysHeld() != 0) return 1;
  for (const CommandKeys& c : kCommandKeys)
    for (int k : c.keys)
      if (k != 0 && KeyHeld(k)) return 1;
  return 0;
}

int ActTargetHere() {
  switch (LocationKind) {
    case LocationWorldMap:
      return g_SceneBlock.worldPlaceKind == 1 || g_SceneBlock.worldPlaceKind == 2 ? ActEnter : ActNone;
    case LocationDungeon: {
      const DungeonRecord* d = CurrentDungeon();
      if (d == nullptr) return ActNone;
      const int x = g_SceneBlock.dungeonX, y = g_SceneBlock.dungeonY;
      const int f = g_SceneBlock.dungeonFloor;
      const bool back = DungeonCellIs(IsDungeonCell2Or4, x, y), onward = DungeonCellIs(IsDungeonCell3Or4, x, y);
      const bool shaft = DungeonCellIs(IsDungeonCell5, x, y);
      if (back && onward) return ActBoth;  // stairs both ways
      if (back || (shaft && f > 0 && f + 1 == d->shaftFloorCount)) return ActUp;
      if (onward || (shaft && f == 0)) return ActDown;
      if (shaft) return ActBoth;
      return ActNone;
    }
    case LocationTown:
      return IsTownTile241(g_SceneBlock.worldPlaceIndex, g_SceneBlock.townX, g_SceneBlock.townY) ? ActUp : ActNone;
    default:
      return ActNone;
  }
}

std::uint8_t ReadFieldKeys() {
  using namespace fieldkey;
  const int act = ActTargetHere();
  g_ActHighlights = {};
  const bool downHeld = AnyHeld({Numpad0, 'M', Down});
  if (LocationKind == LocationWorldMap && act != ActNone) {
    g_ActHighlights.entrance = downHeld || KeyHeld(Enter) ? EntranceLitCell : EntranceCell;
  } else if (LocationKind == LocationDungeon && act != ActNone) {
    if (act == ActUp || act == ActBoth) g_ActHighlights.upArrow = AnyHeld({Numpad(7), '7', Up, Enter}) ? 2 : 1;
    if (act == ActDown || act == ActBoth)
      g_ActHighlights.downArrow = downHeld || (act == ActDown && KeyHeld(Enter)) ? 2 : 1;
  } else if (LocationKind == LocationTown && act != ActNone) {
    g_ActHighlights.townArrow = downHeld || KeyHeld(Enter) ? TownArrowBelowLitCell : TownArrowBelowCell;
  }
  for (const CommandKeys& c : kCommandKeys)
    for (int k : c.keys)
      if (k != 0 && KeyTriggered(k)) return c.code;
  if (KeyTriggered(Enter)) return CodeAct;
  for (const WalkKeys& w : kWalkKeys)
    for (int k : w.keys)
      if (KeyHeld(k)) return w.code;
  return CodeNothing;
}

void PointerCell(int mx, int my, int& column, int& row) {
  column = (mx - ViewLeft) / ViewCellSize + (IsWideView() ? 1 : 0);
  row = (my - ViewTop) / ViewCellSize;
}

std::uint8_t ClickToCell(std::uint8_t& leftHeldOffParty) {
  SetCursorShape0();
  const int mx = GetMouseX();
  const int my = GetMouseY();
  const bool click = KeyTriggered(LeftButton) != 0;
  const std::uint8_t heldOffParty = leftHeldOffParty;
  if (!click && !KeyHeld(LeftButton)) leftHeldOffParty = 0;
  if (click && mx >= 30 && mx <= 226 && my >= 0 && my <= 32) return CodeNoEffect33;
  if (click && mx >= 980 && mx <= 1023 && my >= 0 && my <= 32) return CodeMapScreen;
  if (KeyTriggered(MiddleButton)) return CodeMapScreen;
  if (mx < 9 || mx > 1015 || my <= 32 || my >= 608) {
    if (KeyHeld(LeftButton)) leftHeldOffParty = 1;
    return CodeNothing;
  }

  int px = 0, py = 0;
  CellTopLeft(PartyX(), PartyY(), px, py);
  const int act = ActTargetHere();
  g_ActHighlights = {};
  const bool inColumn = mx >= px + 9 && mx <= px + 37;
  const bool inUpper = inColumn && my >= py - 28 && my <= py;
  const bool inLower = inColumn && my >= py + 2 && my <= py + 30;
  const bool onParty = inColumn && my >= py - 28 && my <= py + 32;
  if (KeyHeld(LeftButton) && !onParty) leftHeldOffParty = 1;
  bool hit = false;
  if (LocationKind == LocationWorldMap && act != ActNone && inColumn && my >= py + 4 && my <= py + 32) {
    g_ActHighlights.entrance = EntranceLitCell;
    hit = true;
    if (click) return CodeAct;
  } else if (LocationKind == LocationDungeon && act != ActNone) {
    if ((act == ActUp || act == ActBoth) && inUpper) {
      g_ActHighlights.upArrow = 2;
      hit = true;
      if (click) return CodeAct2;
    }
    if ((act == ActDown || act == ActBoth) && inLower) {
      g_ActHighlights.downArrow = 2;
      hit = true;
      if (click) return CodeAct3;
    }
  } else if (LocationKind == LocationTown) {
    // A click on the party leaves the town, wherever it stands: the button
    // pressed and let go on the whole figure, head to feet, where its right
    // click opens the camp (a hold that walked the party under the pointer
    // is no click on it); only on a labyrinth's entrance the arrow below it
    // takes the party down instead.
    if (act == ActUp && inLower) {
      g_ActHighlights.townArrow = TownArrowBelowLitCell;
      hit = true;
      if (click) return CodeAct;
    } else if (onParty) {
      g_ActHighlights.townArrow = TownArrowAboveLitCell;
      hit = true;
      if (click && heldOffParty == 0) return CodeLeaveTown;
    }
  }
  if (hit || act != ActNone) {
    if (IsWheelDown()) return CodeAct3;
    if (IsWheelUp()) return CodeAct2;
  }
  const int route = TakeRouteStep();
  if (route >= 0 && route <= 3) return static_cast<std::uint8_t>(route);
  if (onParty) {
    if (KeyTriggered(RightButton)) return CodeCamp;
  } else if (!hit) {
    // Walking towards the pointer: by the larger distance from the party
    // cell's centre, a tie counting as horizontal.
    const int dx = mx - (px + ViewCellSize / 2);
    const int dy = my - (py + ViewCellSize / 2);
    int column = 0, row = 0, partyColumn = 0, partyRow = 0;
    PointerCell(mx, my, column, row);
    PointerCell(px + ViewCellSize / 2, py + ViewCellSize / 2, partyColumn, partyRow);
    const bool nearEnough = LocationKind == LocationDungeon ||
                            (std::abs(column - partyColumn) <= MouseWalkReach && std::abs(row - partyRow) <= MouseWalkReach);
    if (nearEnough) {
      std::uint8_t dir = std::abs(dx) >= std::abs(dy) ? (dx < 0 ? CodeWest : CodeEast) : (dy < 0 ? CodeNorth : CodeSouth);
      switch (dir) {
        case CodeWest: SetCursorShape1(); break;
        case CodeNorth: SetCursorShape2(); break;
        case CodeEast: SetCursorShape3(); break;
        default: SetCursorShape4(); break;
      }
      if (KeyHeld(LeftButton)) return dir;
    }
  }
  return KeyTriggered(fieldkey::F5) ? CodeSave : CodeNothing;
}

void CycleControlMode() {
  if (!KeyTriggered(fieldkey::F12)) return;
  std::uint8_t& mode = g_GameHeader.options.controlMode;
  if (ControlModeCount == 2) {
    mode = mode == 0 ? 1 : 0;
    return;
  }
  mode = mode == 0 ? 2 : mode == 2 ? 1 : 0;
}

std::int32_t FieldHeld = 0;

void ReadFieldInput(FieldInputBlock* block) {
  std::uint8_t code = CodeNothing;
  switch (ControlModeNow()) {
    case ControlKeyboard: code = ReadFieldKeys(); break;
    case ControlKeyboardAndMouse:
      if (RouteExists()) {
        code = ClickToCell(block->leftHeldOffParty);
      } else {
        code = ReadFieldKeys();
        if (code == CodeNothing) code = ClickToCell(block->leftHeldOffParty);
      }
      break;
    default: code = ClickToCell(block->leftHeldOffParty); break;
  }
  block->code = code;
  block->request = code != CodeNothing ? 1 : 0;
}

void FieldInputTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<FieldInputBlock*>(argument);
  TypeAhead ahead;
  while (block->stop == 0) {
    if (block->accept && !FieldHeld) {
      CycleControlMode();
      ReadFieldInput(block);
      // A key pressed during the step that is over now, not read by now.
      if (block->code == CodeNothing && ahead.code != CodeNothing && WatchingTheWalk()) {
        block->code = ahead.code;
        block->request = 1;
      }
      ahead.code = CodeNothing;
      ahead.heldBefore = WalkKeysHeld();
    } else if (!FieldHeld && WatchingTheWalk()) {
      WatchTheWalk(ahead);
    } else {
      ahead.code = CodeNothing;
      ahead.heldBefore = WalkKeysHeld();
    }
    WaitFrames(1);
  }
}

void StartFieldMouse(FieldInputBlock* block) {
  StartTask(FieldInputTask, reinterpret_cast<std::uintptr_t>(block), NoCompletion, 0);
}
