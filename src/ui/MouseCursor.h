#pragma once
// The game's own mouse pointer: a sprite that a task moves to the mouse
// position every frame. Other code only picks its shape or hides it.

#include <cstdint>

struct SpriteHandle;

struct CursorState {
  SpriteHandle* sprite = nullptr;  // priority 10
  int visible = 0;                 // 1 shown, 0 hidden
  int shape = 0;                   // 0 to 7
};
extern CursorState g_Cursor;

// Starts the cursor task (once, at start-up); its end destroys the sprite.
void StartCursorTask();
// The task: creates the sprite, then updates it once a frame.
void CursorTask(std::uintptr_t argument);
// One frame of the task: shows the shape at the mouse, or clears the sprite
// while the cursor is hidden (by HideCursor, or in the keyboard mode outside
// the title, menu and ending screens).
void UpdateCursor();

// Each picks one shape and makes the cursor visible: 0 the arrow, 1-4 the
// field's direction arrows, 5 busy (waiting for a key), 6 the cross, 7 the
// field's 28 x 28 pointer.
void SetCursorShape0();
void SetCursorShape1();
void SetCursorShape2();
void SetCursorShape3();
void SetCursorShape4();
void SetCursorShape5();
void SetCursorShape6();
void SetCursorShape7();
// Hides the cursor until a shape is set again.
void HideCursor();
