// The text part of sprite nodes: drawn once onto a surface of its own when
// it is set (or after a loss); the render only blits that surface.
#include <algorithm>
#include <string_view>

#include "engine/display/Screen.h"
#include "engine/text/FontTable.h"
#include "engine/text/PartBlit.h"

namespace {


void Unqueue(std::vector<SpriteNode*>& queue, SpriteNode* node) { std::erase(queue, node); }

// Lines of a text: split at CR LF and at zero bytes; an empty piece after the
// last break is no line.
template <typename Fn>
int ForEachLine(std::string_view text, Fn&& fn) {
  int lines = 0;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\0') {
      fn(lines++, text.substr(start, i - start));
      start = ++i;
    } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      fn(lines++, text.substr(start, i - start));
      i += 2;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) fn(lines++, text.substr(start));
  return lines;
}

}  // namespace

// --- Text ----------------------------------------------------------------------

void SetNodeText(Screen& screen, SpriteNode& node, int fontId, const char* bytes, int count) {
  if (fontId < 0 || fontId >= FontCount || count < 0 || (bytes == nullptr && count > 0)) return;
  TextPart& t = node.text;
  const std::string_view text(bytes ? bytes : "", static_cast<std::size_t>(count));
  if (t.on && t.fontId == fontId && t.countPlusOne == count + 1 && std::string_view(t.bytes) == text) return;
  t.surface.reset();
  t.on = 1;
  t.fontId = fontId;
  t.countPlusOne = count + 1;
  t.bytes.assign(text);
  if (!t.queued) {
    screen.pendingText.push_back(&node);
    t.queued = 1;
  }
}

void ClearNodeText(Screen& screen, SpriteNode& node) {
  TextPart& t = node.text;
  if (t.queued) Unqueue(screen.pendingText, &node);
  t.queued = 0;
  t.on = 0;
  t.fontId = 0;
  t.countPlusOne = 0;
  t.bytes.clear();
  t.surface.reset();
}

void SetNodeTextPos(SpriteNode& node, int x, int y) {
  node.text.x = x;
  node.text.y = y;
}

int BuildTextSurface(SpriteNode& node) {
  TextPart& t = node.text;
  if (!t.on) return 0;
  if (!t.surface) t.surface = std::make_unique<PartSurface>();
  PartSurface& part = *t.surface;
  part.drawn = 0;
  const FontRow& row = FontTable[t.fontId];
  const FontEntry* entry = FindFontEntry(t.fontId);
  const int lineHeight = entry ? entry->height : FontPixelHeight(row.points);

  std::size_t longest = 0;
  const int lines = ForEachLine(t.bytes, [&](int, std::string_view line) { longest = std::max(longest, line.size()); });
  // The surface is as wide as the longest line has bytes times the point size.
  const long width = static_cast<long>(longest) * row.points;
  const long height = static_cast<long>(lines) * lineHeight;
  if (width > SurfaceMaxSide || height > SurfaceMaxSide ||
      !CreateOffscreenSurface(part.surface, static_cast<int>(width), static_cast<int>(height)))
    return 0;

  Surface& s = part.surface;
  const std::uint16_t textColor = ColorRefTo565(row.textColor);
  if (row.opaque) {
    SurfaceFill(s, 0);
    SetSurfaceKeyBlack(s);
  } else {
    // Near-black text would vanish on a black key: it goes on a light ground.
    SurfaceFill(s, row.textColor == ColorRef(4, 4, 4) ? 0xFBFBFBu : 0u);
    SetSurfaceKeyFromPixel(s, 0, 0);
  }
  if (!LockSurface(s)) return 0;
  if (entry && entry->font) {
    const std::uint16_t background = ColorRefTo565(row.backgroundColor);
    ForEachLine(t.bytes, [&](int index, std::string_view line) {
      const int y = index * lineHeight;
      if (row.opaque) {
        const int w = std::min(entry->font->LineWidth(line), s.width);
        for (int yy = y; yy < std::min(y + lineHeight, s.height); ++yy) std::fill_n(s.Row(yy), std::max(w, 0), background);
      }
      entry->font->DrawLine(s.pixels.get(), s.pitch, s.width, s.height, 0, y, line, textColor);
    });
  }
  part.keyed = 1;
  part.drawn = 1;
  return 1;
}

int DrawTextNode(Screen& screen, SpriteNode& node) {
  if (!node.text.on || !node.text.surface) return 1;
  return BlitPart(screen, *node.text.surface, node.text.x, node.text.y, [&] { return BuildTextSurface(node); });
}

