// The scene: sprite nodes in priority order, their cells and animations, and
// the bitmap cache that holds exactly the bitmaps the nodes show.
#include <algorithm>

#include "engine/common/Bmp.h"
#include "engine/display/Screen.h"
#include "engine/display/SpriteHandle.h"

namespace {

// Also forgets the sync key, so other nodes can no longer copy their phase from this one.
void ClearAnimation(SpriteNode& node) {
  node.animOn = 0;
  node.shownCell = 0;
  node.syncKey = 0;
  node.delay = 0;
  node.mode = 0;
  node.nextCell = 0;
  node.delayCounter = 0;
  node.frameIndex = 0;
  node.direction = 0;
  node.frameCount = 0;
}

void ClearWipe(SpriteNode& node) {
  node.wipeOn = 0;
  node.wipeSpeed = 0;
  node.wipeRows = 0;
}

void ClearComposite(SpriteNode& node) {
  node.compositePending = 0;
  node.compositeWidth = 0;
  node.compositeHeight = 0;
  node.partCount = 0;
  node.parts.clear();
}

// Without a table no cell is valid, so callers may index screen.cells right after this check.
bool ValidCell(const Screen& screen, int cell) { return screen.cells != nullptr && cell >= 0 && cell < screen.cellCount; }

// The pixel value at (x, y) of a cached bitmap; 0 outside it.
std::uint16_t PixelAt(const Surface& s, int x, int y) {
  if (!s.Exists() || s.lost || x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  return s.Row(y)[x];
}

// Draws the parts in list order into one new surface, later parts over earlier ones, and stores it
// under the node's own negative id. From then on the composite is looked up like any other cached
// bitmap.
void BuildComposite(Screen& screen, SpriteNode& node) {
  Surface image;
  if (!CreateOffscreenSurface(image, node.compositeWidth, node.compositeHeight)) {
    screen.error = image.error;
    return;
  }
  const SpritePart& first = node.parts.front();
  if (ValidCell(screen, first.cell) && screen.cells[first.cell].keyed) {
    const CellRecord& c = screen.cells[first.cell];
    std::uint16_t fill = 0;
    if (LoadBitmapById(screen, c.bitmap)) fill = PixelAt(screen.bitmaps[c.bitmap], c.keyX, c.keyY);
    SurfaceFill(image, fill);
  }
  SetSurfaceKeyBlack(image);
  for (const SpritePart& part : node.parts) {
    if (!ValidCell(screen, part.cell)) continue;
    const CellRecord& c = screen.cells[part.cell];
    if (!LoadBitmapById(screen, c.bitmap)) continue;
    Surface& source = screen.bitmaps[c.bitmap];
    // The bitmap is shared by other cells, which may have another key pixel. The key is swapped
    // only for this blit and restored after it.
    const std::uint32_t keepKey = source.colorKey;
    if (c.keyed) source.colorKey = PixelAt(source, c.keyX, c.keyY);
    const Rect r{c.left, c.top, c.right, c.bottom};
    FastBlit(image, part.x, part.y, source, &r, c.keyed, screen.error, StepSurfaceBlit);
    source.colorKey = keepKey;
  }
  // Rebuilding under the same id replaces the surface in place, so the count grows only for a new
  // entry.
  auto it = screen.bitmaps.find(node.bitmapId);
  if (it != screen.bitmaps.end()) {
    it->second = std::move(image);
  } else {
    screen.bitmaps.emplace(node.bitmapId, std::move(image));
    ++screen.cachedBitmaps;
  }
}

}  // namespace

Screen::~Screen() {
  // Nodes go first because closing their movies, polygons and texts still works on the screen, and
  // they hold pointers into the bitmap cache.
  ClearSceneNodes(*this);
  UnloadAllBitmaps(*this);
  EndFade(*this);
  ReleaseScreen(*this);
}

void SetScreenTables(Screen& screen, const CellRecord* cells, int cellCount, const char* const* bitmapNames,
                     int bitmapCount) {
  // Only the pointers are stored, so both tables must outlive their use by the screen. A null
  // table gets count 0, whatever count was passed.
  screen.cells = cells;
  screen.cellCount = cells ? cellCount : 0;
  screen.bitmapNames = bitmapNames;
  screen.bitmapCount = bitmapNames ? bitmapCount : 0;
  // Ids name other files now.
  ForgetKeptPictures(screen);
}

SpriteNode* NodeOf(PtrListNode* node) { return node ? static_cast<SpriteNode*>(node->item) : nullptr; }

// The scene owns the new node through its list entry, and the entry is the caller's handle to it.
// Returns null, with nothing left behind, when the append fails.
PtrListNode* AddSpriteNode(Screen& screen, PtrListNode** place) {
  auto* node = new SpriteNode;
  PtrListNode* listNode = nullptr;
  if (!PtrListAppend(screen.scene, node, &listNode)) {
    delete node;
    return nullptr;
  }
  // The way back from node to entry, needed by SetNodePriority to move the node in the list.
  node->listNode = listNode;
  // The same value as the node's default priority, so list order and node agree from the start.
  PtrListSetPriority(screen.scene, 0xFFFFFFFFu, listNode);
  ++screen.nodeCount;
  if (place) *place = listNode;
  return listNode;
}

// An entry that is not in this scene is ignored, and the unchanged node count is returned.
int RemoveSpriteNode(Screen& screen, PtrListNode* listNode) {
  if (listNode == nullptr || !PtrListContains(screen.scene, listNode)) return screen.nodeCount;
  SpriteNode* node = NodeOf(listNode);
  // These three take the node itself, so they must run before it is deleted.
  CloseNodeMovie(screen, *node);
  ClearNodePolygon(screen, *node);
  ClearNodeText(screen, *node);
  // Only a node showing an image counts as a user of its bitmap, so only then can the bitmap have
  // become unused.
  if (node->imageState == 0) screen.cacheDirty = 1;
  delete node;
  // The entry belongs to the list and is still valid after the node is deleted, but its item must
  // not be read in between.
  PtrListRemove(screen.scene, listNode);
  --screen.nodeCount;
  return screen.nodeCount;
}

void ClearSceneNodes(Screen& screen) {
  while (screen.scene.head != nullptr) RemoveSpriteNode(screen, screen.scene.head);
  PtrListClear(screen.scene);
  screen.nodeCount = 0;
}

void SetNodeCell(Screen& screen, SpriteNode& node, int cell) {
  if (!ValidCell(screen, cell)) return;  // a cell outside the table is refused
  // Setting the same cell again keeps a running animation, wipe or mirror, so a caller may repeat
  // it every frame. While animating, node.cell stays the first cell of the run, so the check still
  // matches.
  if (node.imageState == 0 && node.cell == cell) return;
  const CellRecord& c = screen.cells[cell];
  node.imageState = 0;
  node.cell = cell;
  node.bitmapId = c.bitmap;
  node.blitEffect = 0;
  ClearAnimation(node);
  ClearWipe(node);
  ClearComposite(node);
  node.cellMapFirst = cell;
  node.cellMap.assign(1, c);
  node.loadedCount = 1;
  // The old pointer belongs to another bitmap; the next SceneCacheUpkeep finds the right one.
  node.image = nullptr;
  screen.cacheDirty = 1;
}

// Only records the composite. Its surface is built at the next SceneCacheUpkeep, so several
// changes before then cost one build.
void SetNodeParts(Screen& screen, SpriteNode& node, int width, int height, int partCount, const SpritePart* parts) {
  if (width <= 0 || height <= 0 || partCount <= 0 || parts == nullptr) return;
  node.imageState = 0;
  node.cell = -1;
  // The complement is negative for any counter from 0 up: counter 0 gives -1, 1 gives -2.
  // Composite ids therefore never meet the table's ids, and the increment below gives the next
  // composite a fresh one.
  node.bitmapId = ~screen.compositeCounter;
  node.blitEffect = 0;
  ClearAnimation(node);
  ClearWipe(node);
  MarkCompositePending(screen, node);
  node.compositeWidth = width;
  node.compositeHeight = height;
  node.partCount = partCount;
  node.parts.assign(parts, parts + partCount);  // a private copy: the caller's list may go away
  ++screen.compositeCounter;
  // Describes the whole composite as a single cell covering its surface. It takes its keyed flag
  // from the first part.
  CellRecord entry{};
  entry.bitmap = node.bitmapId;
  entry.right = width;
  entry.bottom = height;
  entry.keyed = ValidCell(screen, parts[0].cell) ? screen.cells[parts[0].cell].keyed : 0;
  node.cellMapFirst = -1;
  node.cellMap.assign(1, entry);
  node.loadedCount = 1;
  node.image = nullptr;
  screen.cacheDirty = 1;
}

void ClearNodeImage(Screen& screen, SpriteNode& node) {
  // Must be tested before imageState is reset, or the freed bitmap would stay in the cache until
  // something else marks it dirty.
  if (node.imageState == 0) screen.cacheDirty = 1;
  node.cellMap.clear();
  node.cellMapFirst = 0;
  node.imageState = 255;
  node.cell = 0;
  node.bitmapId = 0;
  node.blitEffect = 0;
  ClearAnimation(node);
  ClearWipe(node);
  ClearComposite(node);
  node.loadedCount = 0;
  node.image = nullptr;
}

void SetNodePos(SpriteNode& node, int x, int y) {
  node.x = x;
  node.y = y;
}

void GetNodePos(const SpriteNode& node, int& x, int& y) {
  x = node.x;
  y = node.y;
}

// The node's copy and the list must change together: readers take the value from the node, while
// drawing order comes from the list.
void SetNodePriority(Screen& screen, SpriteNode& node, std::uint32_t priority) {
  node.priority = priority;
  PtrListSetPriority(screen.scene, priority, node.listNode);
}

std::uint32_t GetNodePriority(const SpriteNode& node) { return node.priority; }

int StartNodeAnimation(Screen& screen, SpriteNode& node, int frameCount, int delay, int mode, int syncKey,
                       int startFrame) {
  // Asking again for the mode already running changes nothing, not even the delay or frame count,
  // so repeated calls do not restart it.
  if (node.animOn && node.mode == mode) return frameCount;
  // Only a single cell animates, through cells of the table.
  if (node.imageState != 0 || node.cell < 0 || frameCount <= 0) return 0;
  // Cuts the run at the end of the table: 10 frames from cell 95 of 100 become 5.
  frameCount = std::min(frameCount, screen.cellCount - node.cell);
  ClearAnimation(node);
  node.animOn = 1;

  bool synced = false;
  if (syncKey != 0) {
    // Joins the phase of another node animating from the same cell under the same non-zero key, so
    // both show the same frame from now on. The first match in list order is used.
    for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
      const SpriteNode* other = NodeOf(n);
      if (other == &node || !other->animOn || other->cell != node.cell || other->syncKey != syncKey) continue;
      node.shownCell = other->shownCell;
      node.syncKey = other->syncKey;
      node.delay = other->delay;
      node.mode = other->mode;
      node.nextCell = other->nextCell;
      node.delayCounter = other->delayCounter;
      node.frameIndex = other->frameIndex;
      node.direction = other->direction;
      node.frameCount = other->frameCount;
      synced = true;
      break;
    }
  }
  if (!synced) {
    const auto count = static_cast<unsigned>(frameCount);
    // Modes 4 to 6 run backwards and so start at the last frame when startFrame is out of range;
    // modes 1 to 3 start at the first. The unsigned comparison also catches negative values.
    if (mode >= 4 && mode <= 6) {
      if (static_cast<unsigned>(startFrame) >= count) startFrame = frameCount - 1;
    } else if (mode >= 1 && mode <= 3) {
      if (static_cast<unsigned>(startFrame) >= count) startFrame = 0;
    } else {
      startFrame = 0;
    }
    node.syncKey = syncKey;
    node.delay = delay;
    node.mode = mode;
    node.frameCount = frameCount;
    node.shownCell = node.cell;
    node.nextCell = node.cell + startFrame;
    node.frameIndex = startFrame;
    node.delayCounter = 0;
    node.direction = 0;
  }
  node.loadedCount = frameCount;
  // Entry 0 is the base cell, present whenever an image is shown. The rest is rebuilt so that
  // FindNodeCell can answer for each frame of the run.
  node.cellMap.erase(node.cellMap.begin() + 1, node.cellMap.end());
  for (int i = 1; i < frameCount; ++i) node.cellMap.push_back(screen.cells[node.cell + i]);
  return frameCount;
}

void StopNodeAnimation(SpriteNode& node) {
  if (node.cellMap.size() > 1) node.cellMap.erase(node.cellMap.begin() + 1, node.cellMap.end());
  if (node.animOn) node.loadedCount = node.cellMap.empty() ? 0 : 1;
  ClearAnimation(node);
}

// Returns the cell to show now and counts down its delay. The cell shown is one step behind the
// computed one: with cell 10, 3 frames, delay 2 and AnimLoop, successive calls return 10, 10, 11,
// 11, 12, 12, 10.
int StepNodeAnimation(SpriteNode& node) {
  // A delay of 0 steps every frame, as a delay of 1 does.
  if (node.delayCounter <= 0) {
    const int n = node.frameCount;
    int i = node.frameIndex;
    switch (node.mode) {
      case AnimOnce:
        i = std::min(i + 1, n - 1);
        break;
      case AnimPingPong:
      case 5:
        // Turns round at both ends without showing an end frame twice: 3 frames from 0 give 0, 1,
        // 2, 1, 0, 1. A single frame has nowhere to go and stays at 0.
        if (n <= 1) {
          i = 0;
        } else if (i == 0) {
          node.direction = 1;
          i = 1;
        } else {
          if (i + 1 >= n) node.direction = -1;
          i += node.direction;
        }
        break;
      case AnimLoop:
        i = (i + 1) % n;
        break;
      case 4:
        i = std::max(i - 1, 0);
        break;
      case 6:
        // Backwards round and round: after frame 0 comes the last one.
        i = i <= 0 ? n - 1 : i - 1;
        break;
      default:
        i = 0;
        break;
    }
    i = std::clamp(i, 0, std::max(n - 1, 0));
    node.frameIndex = i;
    // Must come before nextCell is replaced, or the start frame would be skipped.
    node.shownCell = node.nextCell;
    node.nextCell = node.cell + i;
    node.delayCounter = node.delay;
  }
  --node.delayCounter;
  return node.shownCell;
}

void StartNodeWipe(SpriteNode& node, int speed) {
  node.wipeOn = 1;
  node.wipeSpeed = speed;
  node.wipeRows = 0;
}

int IsNodeWiping(const SpriteNode& node) { return node.wipeOn; }

void SetNodeMirror(SpriteNode& node) { node.blitEffect = BlitMirror; }

const CellRecord* FindNodeCell(const SpriteNode& node, int cell) {
  // The map is a run of consecutive cells, so the offset from the first is the index. For a
  // composite, asking for -1 gives entry 0.
  const long index = static_cast<long>(cell) - node.cellMapFirst;
  if (index < 0 || index >= static_cast<long>(node.cellMap.size())) return nullptr;
  return &node.cellMap[static_cast<std::size_t>(index)];
}

namespace {

// The pitch counts pixels, not bytes, hence the factor.
std::size_t PixelBytes(const Surface& s) {
  return static_cast<std::size_t>(s.pitch) * static_cast<std::size_t>(s.height) * sizeof(std::uint16_t);
}

// Keeps a picture the scene no longer uses, dropping the oldest kept ones
// beyond the budget. Composites (negative ids) are built from parts, not
// read, and are not kept.
void KeepPicture(Screen& screen, int id, Surface&& surface) {
  // A picture larger than the whole budget is refused here, so the one just added always fits and
  // the loop below stops before dropping it.
  if (id < 0 || surface.lost || PixelBytes(surface) > screen.keptBudget) return;
  screen.keptBytes += PixelBytes(surface);
  screen.kept.insert_or_assign(id, std::move(surface));
  screen.keptOrder.push_back(id);
  std::size_t drop = 0;
  // With a budget of 100 and 40 and 50 kept, adding 30 makes 120; dropping the oldest leaves 80.
  // The order list is trimmed once, after the loop.
  while (screen.keptBytes > screen.keptBudget && drop < screen.keptOrder.size()) {
    auto it = screen.kept.find(screen.keptOrder[drop++]);
    screen.keptBytes -= PixelBytes(it->second);
    screen.kept.erase(it);
  }
  screen.keptOrder.erase(screen.keptOrder.begin(), screen.keptOrder.begin() + static_cast<long>(drop));
}

// Takes a kept picture back; false when it is not kept.
bool TakeKeptPicture(Screen& screen, int id, Surface& out) {
  auto it = screen.kept.find(id);
  if (it == screen.kept.end()) return false;
  // The size is read before the move, while the surface still has its pixels and dimensions.
  screen.keptBytes -= PixelBytes(it->second);
  out = std::move(it->second);
  screen.kept.erase(it);
  screen.keptOrder.erase(std::find(screen.keptOrder.begin(), screen.keptOrder.end(), id));
  return true;
}

}  // namespace

void ForgetKeptPictures(Screen& screen) {
  screen.kept.clear();
  screen.keptOrder.clear();
  screen.keptBytes = 0;
}

// Tries the cache, then the kept pictures, then the file. Returns 0 for an unknown id or an
// unreadable file. A new entry marks the cache dirty, because nodes waiting for it still have a
// null image.
int LoadBitmapById(Screen& screen, int id) {
  if (screen.bitmaps.count(id) != 0) return 1;
  if (Surface kept; TakeKeptPicture(screen, id, kept)) {
    screen.bitmaps.emplace(id, std::move(kept));
    ++screen.cachedBitmaps;
    screen.cacheDirty = 1;
    return 1;
  }
  if (screen.bitmapNames == nullptr || id < 0 || id >= screen.bitmapCount || screen.bitmapNames[id] == nullptr)
    return 0;
  // Decoded straight into the new surface: no second buffer to fill and copy
  // in the frame that first draws the picture.
  Surface surface;
  bool noSurface = false;
  // The size is known only once the file is being read, so the reader asks for its buffer through
  // this callback. A null answer tells it that no surface could be made.
  const int read = LoadBmpFile(screen.bitmapNames[id], [&](int width, int height) -> std::uint16_t* {
    noSurface = !CreateOffscreenSurface(surface, width, height);
    return noSurface ? nullptr : surface.pixels.get();
  });
  if (noSurface) screen.error = surface.error;
  // A failed read drops the local surface, so no half-filled picture enters the cache.
  if (!read) return 0;
  SetSurfaceKeyBlack(surface);
  screen.bitmaps.emplace(id, std::move(surface));
  ++screen.cachedBitmaps;
  screen.cacheDirty = 1;
  return 1;
}

void UnloadBitmapById(Screen& screen, int id) {
  if (screen.bitmaps.erase(id) == 0) return;
  --screen.cachedBitmaps;
  // Nodes must not keep a pointer to the erased surface. Those still showing the id get it back at
  // the next upkeep.
  for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
    SpriteNode* node = NodeOf(n);
    if (node->bitmapId == id) node->image = nullptr;
  }
  screen.cacheDirty = 1;
}

void UnloadAllBitmaps(Screen& screen) {
  screen.bitmaps.clear();
  ForgetKeptPictures(screen);
  screen.cachedBitmaps = 0;
  for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) NodeOf(n)->image = nullptr;
  screen.cacheDirty = 1;
}

void MarkCompositePending(Screen& screen, SpriteNode& node) {
  node.compositePending = 1;
  // The flag on the screen spares the upkeep a walk over all nodes when no composite waits.
  screen.compositesPending = 1;
}

// Brings the cache in line with the scene in a fixed order: build composites, evict what no node
// shows, load what is absent, then hand out pointers. It returns early while nothing has changed.
void SceneCacheUpkeep(Screen& screen) {
  if (screen.compositesPending) {
    // A node whose image is not a composite now keeps its mark for later.
    int stillPending = 0;
    for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
      SpriteNode* node = NodeOf(n);
      if (node->imageState == 0 && node->compositePending && node->partCount > 0) {
        // Building may load part bitmaps that no node shows directly. The eviction below moves
        // them to the kept pictures.
        BuildComposite(screen, *node);
        node->compositePending = 0;
        screen.cacheDirty = 1;
      }
      stillPending |= node->compositePending;
    }
    screen.compositesPending = stillPending;
  }
  if (!screen.cacheDirty) return;

  std::vector<int>& used = screen.usedIds;
  used.clear();
  for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
    const SpriteNode* node = NodeOf(n);
    if (node->imageState == 0) used.push_back(node->bitmapId);
  }
  // Sorted for the binary search below; duplicates go, so a bitmap shared by several nodes is
  // loaded once.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());

  for (auto it = screen.bitmaps.begin(); it != screen.bitmaps.end();) {
    if (!std::binary_search(used.begin(), used.end(), it->first)) {
      KeepPicture(screen, it->first, std::move(it->second));
      it = screen.bitmaps.erase(it);
      --screen.cachedBitmaps;
    } else {
      ++it;
    }
  }
  // Negative ids are composites, which have no file and were built above.
  for (int id : used)
    if (id >= 0) LoadBitmapById(screen, id);

  // Pointers are taken last, after the evictions and loads have settled the cache. A bitmap that
  // could not be loaded leaves the image null.
  for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
    SpriteNode* node = NodeOf(n);
    node->image = nullptr;
    if (node->imageState != 0) continue;
    auto it = screen.bitmaps.find(node->bitmapId);
    if (it != screen.bitmaps.end()) node->image = &it->second;
  }
  screen.cacheDirty = 0;
}

void ReloadSceneImages(Screen& screen) {
  UnloadAllBitmaps(screen);
  for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
    SpriteNode* node = NodeOf(n);
    // Dropping all bitmaps also dropped the built composites, and no file can bring them back, so
    // they are marked for building from their stored parts.
    if (node->imageState == 0 && node->partCount > 0) MarkCompositePending(screen, *node);
  }
  SceneCacheUpkeep(screen);
}
