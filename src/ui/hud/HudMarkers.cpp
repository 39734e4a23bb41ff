// The three highlight markers on a member's panel and the caption bar.

#include <cstring>
#include <string>
#include <vector>

#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/hud/FieldHud.h"
#include "ui/hud/HudDraw.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "platform/Platform.h"

namespace {

// Panels 0 to 4 are the bottom row and 5 to 9 the top row; -1 means hidden.
struct HudMarker {
  SpriteHandle* sprite = nullptr;
  int panel = -1;
  int style = 0;
  int width = 0, height = 0;
  int inset = 0;
  int holder = -1;  // the task slot of the task that showed it, -1 none
};
// Member and pick markers cover the portrait; the formation marker is
// smaller and stands 8 pixels in.
HudMarker g_member{nullptr, -1, 0, 80, 88, 0};
HudMarker g_pick{nullptr, -1, 0, 80, 88, 0};
HudMarker g_formation{nullptr, -1, 0, 65, 73, 8};

constexpr int kPortraitX = 24;
constexpr int kPortraitY = 28;

// Works out the corners anew at each call, so a marker follows the bottom row when its layout
// changes. The formation marker on panel 7 is slot 2 of the top row: x = 24 + 400 + 8 = 432, y =
// 28 + 0 + 8 = 36.
void DrawMarker(HudMarker& m) {
  if (m.panel < 0) return;
  if (m.sprite == nullptr && !CreateSprite(&m.sprite)) return;
  const bool top = m.panel >= HudPanelCount;
  const int slot = top ? m.panel - HudPanelCount : m.panel;
  const int x = kPortraitX + HudPanelStep * slot + m.inset;
  const int y = kPortraitY + HudLayoutShift(top ? HudLayoutTop : HudBottomLayout()) + m.inset;
  // The corners are inclusive, hence the - 1: a width of 80 from x 24 ends at 103.
  const plat::Point points[4] = {{x, y}, {x + m.width - 1, y}, {x + m.width - 1, y + m.height - 1}, {x, y + m.height - 1}};
  SetSpritePriority(m.sprite, HudMarkerPriority);
  SetSpritePolygon(m.sprite, m.style, points, 4);
}

// Dropping the holder as well keeps the end of the task that showed the marker from touching it
// later.
void Hide(HudMarker& m) {
  m.panel = -1;
  m.holder = -1;
  DestroySprite(&m.sprite);
}

// Declared ahead because HoldForRunningTask registers it, while its body needs g_captionBar from
// further down.
void GiveBackHudPieces(std::uintptr_t task, bool killed);

// The running task holds the piece: should it be killed, the piece goes
// (GiveBackHudPieces). Answers the holder, -1 outside a task.
int HoldForRunningTask() {
  // If the release cannot be registered, the piece counts as shown outside a task and stays until
  // something hides it.
  const int task = CurrentTaskSlot();
  return task >= 0 && ReleaseWhenTaskEnds(GiveBackHudPieces, static_cast<std::uintptr_t>(task)) ? task : -1;
}

// Showing a marker again hands it to the task now running; a number outside 0 to 9 hides it
// instead.
void Show(HudMarker& m, int style, int n) {
  if (n < 0 || n >= 2 * HudPanelCount) {
    Hide(m);
    return;
  }
  m.panel = n;
  m.style = style;
  m.holder = HoldForRunningTask();
  DrawMarker(m);
}

// --- Caption bar ----------------------------------------------------------
constexpr int kFirstTile = 2925;
constexpr int kMiddleTile = 2926;
constexpr int kLastTile = 2927;
constexpr int kTileWidth = 30;
constexpr int kKeyboardCursorCell = 38471;
constexpr int kCursorCell = 38479;
constexpr int kCursorFrames = 8;
constexpr int kCursorDelay = 8;
constexpr int kCursorLoop = 3;
constexpr int kCursorDx = 32;
constexpr int kCursorDy = 7;
constexpr int kCaptionTextDx = 40;
constexpr int kCaptionTextDy = 6;

// The bar counts as shown while it has tiles; the text and the cursor do not matter for that.
struct CaptionBar {
  std::vector<SpriteHandle*> tiles;
  SpriteHandle* text = nullptr;
  SpriteHandle* cursor = nullptr;
  int holder = -1;  // as a marker's
};
CaptionBar g_captionBar;

// What a killed task showed on the status display goes with it: its markers
// and its caption bar; what a task that returned showed stays as it left it.
void GiveBackHudPieces(std::uintptr_t task, bool killed) {
  const int slot = static_cast<int>(task);
  for (HudMarker* m : {&g_member, &g_pick, &g_formation}) {
    // A piece that another task has shown since then carries that task's slot and is left alone.
    if (m->holder != slot) continue;
    if (killed) Hide(*m);
    // Needed for a task that returned: its piece stays, but must not go with a later task that
    // gets the same slot number.
    m->holder = -1;
  }
  if (g_captionBar.holder == slot) {
    if (killed) HideHudCaption();
    g_captionBar.holder = -1;
  }
}

void ShowCaptionAt(const char* text, int withCursor, int x, int y) {
  // The old tiles must go first, or the new ones would be appended behind them in the vector.
  HideHudCaption();
  const int bytes = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  int count = HudCaptionTiles(bytes);
  // Only whole tiles that fit between x and the right edge of the screen are made; a longer
  // caption does not lengthen the bar further.
  const int fit = (plat::ScreenWidth - x) / kTileWidth;
  if (count > fit) count = fit;
  for (int i = 0; i < count; ++i) {
    SpriteHandle* tile = nullptr;
    if (!CreateSprite(&tile)) break;
    // Four tiles come out as first, middle, middle, last; a single tile takes the first cell,
    // since that test comes before the one for the last.
    const int cell = i == 0 ? kFirstTile : (i == count - 1 ? kLastTile : kMiddleTile);
    PlaceSprite(tile, EditionCell(cell), x + kTileWidth * i, y, HudPriority);
    g_captionBar.tiles.push_back(tile);
  }
  if (bytes > 0 && CreateSprite(&g_captionBar.text))
    SetHudText(g_captionBar.text, HudPriority, text, HudStyleNormal, x + kCaptionTextDx, y + kCaptionTextDy);
  // Set only after HideHudCaption above, which resets the holder to -1.
  g_captionBar.holder = HoldForRunningTask();
  if (withCursor && !g_captionBar.tiles.empty() && CreateSprite(&g_captionBar.cursor)) {
    const int cell = OptionControlMode() == 1 ? kKeyboardCursorCell : kCursorCell;
    // Counts the tiles really created, not those wanted, so the cursor stands at the true end even
    // if sprite creation stopped early. Three tiles from x 24 give last = 84 and the cursor x =
    // 116.
    const int last = x + kTileWidth * (static_cast<int>(g_captionBar.tiles.size()) - 1);
    PlaceSprite(g_captionBar.cursor, EditionCell(cell), last + kCursorDx, y + kCursorDy, HudPriority);
    AnimateSprite(g_captionBar.cursor, kCursorFrames, kCursorDelay, kCursorLoop, 0, 0);
  }
}

}  // namespace

void ShowMemberMarker(int style, int n) { Show(g_member, style, n); }
void ShowPickMarker(int style, int n) { Show(g_pick, style, n); }
void ShowFormationMarker(int style, int n) { Show(g_formation, style, n); }
void HideMemberMarker() { Hide(g_member); }
void HidePickMarker() { Hide(g_pick); }
void HideFormationMarker() { Hide(g_formation); }
int MemberMarkerPanel() { return g_member.panel; }
int PickMarkerPanel() { return g_pick.panel; }
int FormationMarkerPanel() { return g_formation.panel; }

void DrawHudMarkers() {
  DrawMarker(g_member);
  DrawMarker(g_pick);
  DrawMarker(g_formation);
}

// Forgets the panels too, so DrawHudMarkers draws nothing until a marker is shown again.
void DestroyHudMarkers() {
  Hide(g_member);
  Hide(g_pick);
  Hide(g_formation);
}

void ShowHudCaption(const char* text, int withCursor) { ShowCaptionAt(text, withCursor, 24, 130); }
// Both heights lie 24 above the shift of the bottom row in use: 640 - 24 = 616 and 488 - 24 = 464.
void ShowHudCaptionAt1(const char* text, int withCursor) {
  if (HudModeB == HudBottomPanels) ShowCaptionAt(text, withCursor, 24, 616);
  else ShowCaptionAt(text, withCursor, 24, 464);
}
void ShowHudCaptionAt3(const char* text, int withCursor) { ShowCaptionAt(text, withCursor, 132, 616); }

void HideHudCaption() {
  for (SpriteHandle*& tile : g_captionBar.tiles) DestroySprite(&tile);
  // IsHudCaptionShown and HudCaptionTileCount read the vector's size, so destroying the sprites
  // alone would leave the bar counted as shown.
  g_captionBar.tiles.clear();
  DestroySprite(&g_captionBar.text);
  DestroySprite(&g_captionBar.cursor);
  g_captionBar.holder = -1;
}

int IsHudCaptionShown() { return g_captionBar.tiles.empty() ? 0 : 1; }
int HudCaptionTileCount() { return static_cast<int>(g_captionBar.tiles.size()); }

