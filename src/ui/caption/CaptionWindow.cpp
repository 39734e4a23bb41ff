#include "ui/caption/CaptionWindow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/NextCursor.h"
#include "ui/menu/MenuWaits.h"

namespace {

struct CaptionState {
  std::vector<SpriteHandle*> tiles;
  std::string text;
  int style = 0;
  int holder = -1;  // the task slot of the task that opened it, -1 none
};
CaptionState g_caption;

// The caption goes with the task that opened it should that task be killed.
void GiveBackCaption(std::uintptr_t task, bool killed) {
  if (g_caption.holder != static_cast<int>(task)) return;
  g_caption.holder = -1;
  if (killed) CloseCaptionWindow();
}

}  // namespace

int CaptionTileCount(int textBytes) {
  const int pairs = (textBytes < 0 ? 0 : textBytes) / 2;
  const int count = (pairs + 1) / 2 + 4;
  return count < CaptionMaxTiles ? count : CaptionMaxTiles;
}

void CaptionWindow(const char* text, int style, int textX) {
  // The text may be the open caption's own (GetCaptionText): copy it first.
  std::string copy = text != nullptr ? text : "";
  CloseCaptionWindow();
  NextCursorMode = 1;
  g_caption.text = std::move(copy);
  g_caption.style = style;
  g_caption.holder = CurrentTaskSlot();
  if (g_caption.holder >= 0 && !ReleaseWhenTaskEnds(GiveBackCaption, static_cast<std::uintptr_t>(g_caption.holder)))
    g_caption.holder = -1;
  // A caption of several lines is a bar a line, as wide as the longest; the
  // last line stays where a caption of one line stands and the others go
  // above it, clear of the panels below.
  std::vector<std::string_view> lines;
  for (std::string_view rest = g_caption.text;;) {
    const std::size_t end = rest.find(CaptionLineBreak);
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + std::strlen(CaptionLineBreak));
  }
  std::size_t longest = 0;
  for (std::string_view line : lines) longest = std::max(longest, line.size());
  const int count = CaptionTileCount(static_cast<int>(longest));
  const int lastY = style == CaptionStyleLow ? CaptionLowY : CaptionTopY;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const int y = lastY - CaptionTileHeight * static_cast<int>(lines.size() - 1 - row);
    SpriteHandle* last = nullptr;
    for (int i = 0; i < count; ++i) {
      SpriteHandle* tile = nullptr;
      if (!CreateSprite(&tile)) break;
      const int cell = i == 0 ? CaptionFirstTileCell : (i == count - 1 ? CaptionLastTileCell : CaptionMiddleTileCell);
      PlaceSprite(tile, EditionCell(cell), 24 + CaptionTileWidth * i, y, CaptionPriority);
      g_caption.tiles.push_back(tile);
      last = tile;
    }
    if (last == nullptr || lines[row].empty()) continue;
    SetSpriteTextAt(last, 0, lines[row].data(), static_cast<int>(lines[row].size()),
                    textX == 0 ? CaptionTextX : textX, y + 6);
  }
}

void CloseCaptionWindow() {
  for (SpriteHandle*& tile : g_caption.tiles) DestroySprite(&tile);
  g_caption.tiles.clear();
  g_caption.text.clear();
  g_caption.style = 0;
  g_caption.holder = -1;
  if (NextCursorMode == 1) NextCursorMode = 0;
}

int IsCaptionWindowOpen() { return g_caption.tiles.empty() ? 0 : 1; }

const char* GetCaptionText(int* style) {
  if (style != nullptr) *style = g_caption.style;
  return g_caption.text.c_str();
}

void ShowCaptionAndWait(const char* text) {
  CaptionWindow(text, 0, CaptionTextX);
  WaitForKey(0, 0, 0, nullptr);
  CloseCaptionWindow();
}

SpriteHandle* CaptionLastTile() { return g_caption.tiles.empty() ? nullptr : g_caption.tiles.back(); }
