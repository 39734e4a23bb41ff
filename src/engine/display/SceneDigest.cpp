// What decides whether a frame must be drawn: a digest of the scene's
// drawable state, taken after each presented frame and compared before the
// next render. Reading a few hundred nodes costs microseconds; drawing and
// presenting the frame costs milliseconds.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/common/Fnv1a.h"
#include "engine/display/Screen.h"

namespace {

// A 64-bit digest fed eight bytes at a step: each step is a bijection of
// the running value, so a single changed value always changes the digest.
// A byte at a step cost more than the rest of an idle frame on a field of a
// few thousand nodes.
class Digest {
 public:
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      Step(w);
    }
    if (n != 0) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, n);
      Step(w);
    }
  }
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (sizeof(T) <= 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, &v, sizeof v);
      Step(w);
    } else {
      Bytes(&v, sizeof v);
    }
  }
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
  std::uint64_t Value() const { return value_; }

 private:
  void Step(std::uint64_t w) {
    value_ = (value_ ^ w) * Fnv1aPrime;
    value_ ^= value_ >> 29;
  }
  std::uint64_t value_ = Fnv1aBasis;
};

void AddSurface(Digest& d, const Surface& s) {
  d.Add(s.pixels.get());
  d.Add(s.width);
  d.Add(s.height);
  d.Add(s.lost);
}

// The screen's own surfaces trade their pixels at every present: what
// counts is that they are there and whole.
void AddScreenSurface(Digest& d, const Surface& s) {
  d.Add(s.Exists());
  d.Add(s.width);
  d.Add(s.height);
  d.Add(s.lost);
}

void AddCells(Digest& d, const std::vector<CellRecord>& cells) {
  d.Add(cells.size());
  d.Bytes(cells.data(), cells.size() * sizeof(CellRecord));
}

void AddPartSurface(Digest& d, const std::unique_ptr<PartSurface>& part) {
  d.Add(part.get());
  if (part) {
    d.Add(part->drawn);
    d.Add(part->keyed);
    AddSurface(d, part->surface);
  }
}

void AddNode(Digest& d, const SpriteNode& node) {
  d.Add(&node);
  d.Add(node.imageState);
  d.Add(node.cell);
  d.Add(node.priority);
  d.Add(node.bitmapId);
  d.Add(node.x);
  d.Add(node.y);
  d.Add(node.blitEffect);
  d.Add(node.animOn);
  if (node.animOn) d.Add(node.shownCell);
  d.Add(node.loadedCount);
  d.Add(node.image);
  if (node.image != nullptr) AddSurface(d, *node.image);
  d.Add(node.cellMapFirst);
  AddCells(d, node.cellMap);
  d.Add(node.compositePending);
  d.Add(node.compositeWidth);
  d.Add(node.compositeHeight);
  d.Add(node.parts.size());
  d.Bytes(node.parts.data(), node.parts.size() * sizeof(SpritePart));

  const TextPart& text = node.text;
  d.Add(text.on);
  if (text.on) {
    d.Add(text.fontId);
    d.Add(text.countPlusOne);
    d.Add(text.bytes);
    d.Add(text.x);
    d.Add(text.y);
    d.Add(text.queued);
    AddPartSurface(d, text.surface);
  }
  const PolygonPart& polygon = node.polygon;
  d.Add(polygon.on);
  if (polygon.on) {
    d.Add(polygon.style);
    d.Add(polygon.count);
    d.Add(polygon.points.size());
    for (const plat::Point& p : polygon.points) {
      d.Add(p.x);
      d.Add(p.y);
    }
    d.Add(polygon.x);
    d.Add(polygon.y);
    d.Add(polygon.queued);
    AddPartSurface(d, polygon.surface);
  }
  d.Add(node.movie.on);
}

}  // namespace

std::uint64_t SceneDigest(const Screen& screen) {
  Digest d;
  d.Add(screen.width);
  d.Add(screen.height);
  d.Add(screen.fullScreen);
  d.Add(screen.render);
  d.Add(screen.present);
  AddScreenSurface(d, screen.primary);
  AddScreenSurface(d, screen.back);
  AddScreenSurface(d, screen.work);
  d.Add(screen.fade.prepared);
  d.Add(screen.fade.counter);
  d.Add(screen.fade.out);
  d.Add(screen.nodeCount);
  d.Add(screen.cachedBitmaps);
  // In drawing order; the list order decides which node covers which.
  for (const PtrListNode* n = screen.scene.tail; n != nullptr; n = n->previous)
    AddNode(d, *static_cast<const SpriteNode*>(n->item));
  return d.Value();
}

bool SceneMovesByItself(const Screen& screen) {
  if (screen.cacheDirty || !screen.pendingText.empty() || !screen.pendingPolygon.empty() ||
      !screen.pendingMovie.empty())
    return true;
  // A fade steps every frame until it holds its end picture.
  if (screen.fade.prepared && screen.fade.counter < 64) return true;
  for (const PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
    const SpriteNode& node = *static_cast<const SpriteNode*>(n->item);
    // A wipe uncovers more rows at each render of a plain cell image.
    if (node.wipeOn && node.blitEffect == 0 && node.loadedCount != 0 && node.image != nullptr) return true;
    if (node.movie.on) return true;
  }
  return false;
}

void StepSceneAnimations(Screen& screen) {
  for (PtrListNode* n = screen.scene.tail; n != nullptr; n = n->previous) {
    SpriteNode& node = *NodeOf(n);
    if (node.loadedCount != 0 && node.animOn) StepNodeAnimation(node);
  }
}
