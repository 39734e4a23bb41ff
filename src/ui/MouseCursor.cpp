#include "ui/MouseCursor.h"

#include "world/state/SceneWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "ui/MenuInput.h"

CursorState g_Cursor;

namespace {

struct Shape {
  int cell;    // deluxe id
  int frames;  // looping animation, 8 frames apart; 0 none
  int dx, dy;  // offset from the mouse position
};
constexpr Shape kShapes[8] = {
    {3000, 6, 0, 0},     // arrow
    {2960, 8, 0, 0},     // field direction arrows
    {2968, 8, 0, 0},
    {2976, 8, 0, 0},
    {2984, 8, 0, 0},
    {2992, 8, 0, 0},     // busy
    {2912, 0, -14, -14}, // cross (28 x 28)
    {2910, 0, -14, -21}, // field pointer (28 x 28)
};

// The screens where the pointer shows even in the keyboard mode: the title,
// menu and ending screens.
constexpr int kPointerScenes[] = {1000, 1999, 2000, 2999, 3000, 11000, 12000};

bool g_taskRunning = false;

bool ForcedHidden() {
  for (const int scene : kPointerScenes)
    if (CurrentScene == scene) return false;
  const int mode = GetControlMode();
  return mode != 0 && mode != 2;
}

void SetShape(int shape) {
  g_Cursor.shape = shape;
  g_Cursor.visible = 1;
}

void CursorTaskEnd(std::uintptr_t) {
  DestroySprite(&g_Cursor.sprite);
  g_taskRunning = false;
}

}  // namespace

void StartCursorTask() {
  if (g_taskRunning) return;  // one pointer for the whole run
  if (StartTask(CursorTask, 0, CursorTaskEnd)) g_taskRunning = true;
}

void CursorTask(std::uintptr_t) {
  if (CreateSprite(&g_Cursor.sprite)) SetSpritePriority(g_Cursor.sprite, 10);
  SetShape(0);
  for (;;) {
    UpdateCursor();
    WaitFrames(1);
  }
}

void UpdateCursor() {
  if (g_Cursor.sprite == nullptr) return;
  if (!g_Cursor.visible || ForcedHidden() || g_Cursor.shape < 0 || g_Cursor.shape > 7) {
    ClearSpriteImage(g_Cursor.sprite);
    return;
  }
  const Shape& s = kShapes[g_Cursor.shape];
  PlaceSprite(g_Cursor.sprite, EditionCell(s.cell), GetMouseX() + s.dx, GetMouseY() + s.dy, 10);
  if (s.frames > 0) AnimateSprite(g_Cursor.sprite, s.frames, 8, 3, 0, 0);
}

void SetCursorShape0() { SetShape(0); }
void SetCursorShape1() { SetShape(1); }
void SetCursorShape2() { SetShape(2); }
void SetCursorShape3() { SetShape(3); }
void SetCursorShape4() { SetShape(4); }
void SetCursorShape5() { SetShape(5); }
void SetCursorShape6() { SetShape(6); }
void SetCursorShape7() { SetShape(7); }

void HideCursor() { g_Cursor.visible = 0; }
