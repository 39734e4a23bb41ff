/*
 * Ties one Screen, owned by the caller, to the sprite, text and font code and passes frame,
 * restore and mode requests on to it. StartUpDisplay sets the shared pointer that the later calls
 * read. While no Screen is current, presenting and restore requests do nothing and the mode
 * functions answer 0 or false.
 */
#include "engine/display/Display.h"

#include "edition/Edition.h"
#include "engine/display/CellTable.h"
#include "engine/display/Screen.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextStore.h"
#include "platform/Platform.h"

namespace {

Screen* g_screen = nullptr;
Screen* g_textScreen = nullptr;

// Every system this program runs on counts as the newest kind, whose fonts
// are set one pixel tighter per character.
constexpr int kFontCharExtra = -1;

}  // namespace

Screen* GetScreen() { return g_screen; }
void SetCurrentScreen(Screen* screen) { g_screen = screen; }
void SetTextScreen(Screen* screen) { g_textScreen = screen; }

void StartUpDisplay(Screen& screen) {
  SetCurrentScreen(&screen);
  InitScreen(screen, 1, plat::ScreenWidth, plat::ScreenHeight, 16);
  SetScreenTables(screen, CellTable, CellCount, BitmapNames, BitmapCount);
  SetTextScreen(&screen);
  SetSpriteScreen(&screen);
  for (int font = 0; font < FontCount; ++font) CreateFontEntry(font, kFontCharExtra);
}

void ShutDownDisplay() {
  FreeFonts();
  ClearTextStore();
  ReleaseSpriteScreen();
  if (g_screen) UnloadAllBitmaps(*g_screen);
  SetTextScreen(nullptr);
  if (g_screen) ClearSceneNodes(*g_screen);
  // Cleared last, because the bitmap unload and the scene clearing above still reach the Screen
  // through this pointer.
  SetCurrentScreen(nullptr);
}

void PresentFrame() {
  if (g_screen == nullptr) return;
  DrawFrame(*g_screen);
}

int ScreenModeToggle = 0;

int ServeScreenModeToggle() {
  if (ScreenModeToggle == 0) return 0;
  // Cleared before the switch is tried, so a switch that fails is not tried again every frame.
  ScreenModeToggle = 0;
  return g_screen != nullptr ? ToggleScreenMode(*g_screen) : 0;
}

void RequestSurfaceRestore() {
  if (g_screen) RequestScreenRestore(*g_screen);
}

bool ScreenIsFullScreen() { return g_screen != nullptr && g_screen->fullScreen != 0; }
