#pragma once
// The display: the screen device with its primary surface, back buffer and
// work surface; the scene of sprite nodes drawn every frame in priority
// order; the bitmap cache; the text, polygon and movie parts; render,
// present and fades. Game code uses the sprite handles (SpriteHandle.h);
// this header is the engine side.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/common/PtrList.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteNode.h"
#include "engine/display/Surface.h"

struct Screen;

// Bytes of pixels of pictures kept after the scene stopped using them.
inline constexpr std::size_t DefaultKeptPictureBytes = 24u << 20;
using ScreenRoutine = int (*)(Screen&);

struct FadeState {
  int prepared = 0;
  int counter = 0;
  int out = 0;  // 1: to white; 0: from white
  int shift[3] = {};
  int max[3] = {};
  int step[3] = {};
  Surface source;  // the frozen picture
  Surface result;
  int width = 0;
  int height = 0;
};

// A fill or blit onto the draw target, held while a frame is composed so
// that the frame can be drawn a band of rows at a time (RowBand).
struct DrawOp {
  enum class Kind : std::uint8_t { Fill, Copy, Stretch };
  Kind kind = Kind::Fill;
  int keyed = 0;
  int effect = 0;
  std::uint32_t pixel = 0;  // a fill's
  const Surface* src = nullptr;
  Rect dst;                 // a stretch's rectangle; a copy's corner is (left, top)
  Rect srcRect;
  bool wholeSource = false;  // a copy of the whole source (no source rectangle)
  int top = 0, bottom = 0;   // the target rows it may change
};

struct Screen {
  Screen() = default;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen();

  // Device.
  int modeSet = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int fullScreen = 0;
  DisplayError error;
  Surface primary;
  Surface back;
  Surface work;  // the deluxe edition composes here; the standard edition on the back buffer

  // Tables.
  const CellRecord* cells = nullptr;
  int cellCount = 0;
  const char* const* bitmapNames = nullptr;
  int bitmapCount = 0;

  // Scene.
  std::map<int, Surface> bitmaps;  // cache: bitmap id (negative: composite) -> surface
  int cachedBitmaps = 0;
  // Pictures read from files that the scene stopped using, kept (oldest
  // first out) up to `keptBudget` bytes of pixels: a screen opened again
  // soon after (the camp over the field, the field after the camp) finds its
  // pictures here instead of reading and decoding them in its first frame.
  std::map<int, Surface> kept;
  std::vector<int> keptOrder;  // oldest first
  std::size_t keptBytes = 0;
  std::size_t keptBudget = DefaultKeptPictureBytes;
  PtrList scene;
  int nodeCount = 0;
  int compositeCounter = 0;
  int cacheDirty = 0;
  // Set when some node may have a composite image to build, so that the
  // upkeep of a frame without one does not walk the scene.
  int compositesPending = 0;
  std::vector<int> usedIds;  // scratch of the cache upkeep

  // Parts waiting for their surfaces.
  std::vector<SpriteNode*> pendingText;
  std::vector<SpriteNode*> pendingPolygon;
  std::vector<SpriteNode*> pendingMovie;

  // Render and present.
  ScreenRoutine render = nullptr;
  ScreenRoutine present = nullptr;
  FadeState fade;
  // Set while this frame's cache upkeep, part building and animation steps
  // were done ahead of its render (DrawFrame), so the render does not
  // repeat them.
  int framePrepared = 0;
  // The digest of what the last presented frame showed (SceneDigest), valid
  // when that frame was drawn and presented whole.
  int shownValid = 0;
  std::uint64_t shownDigest = 0;
  // Set while a render composes the frame: fills and blits onto the draw
  // target are kept in order in drawList and drawn by RunDrawList.
  int deferDraws = 0;
  std::vector<DrawOp> drawList;
  std::vector<std::uint32_t> bandStart, bandFill, bandOrder;  // RunDrawList's scratch
};

// --- Device ------------------------------------------------------------------------
int InitScreen(Screen& screen, int fullScreen, int width, int height, int bitsPerPixel);
int ApplyScreenMode(Screen& screen, int fullScreen, int width, int height, int bitsPerPixel);
int CreateScreenSurfaces(Screen& screen);
void ReleaseScreenSurfaces(Screen& screen);
int RestoreScreenDevice(Screen& screen);
void ReleaseScreen(Screen& screen);
// The surface every frame is composed on.
Surface& DrawTarget(Screen& screen);
int BlitToBackBuffer(Screen& screen, const Surface& src, const Rect& dst, const Rect& srcRect, int keyed,
                     int effect);
int BlitToWork(Screen& screen, const Surface& src, const Rect& dst, const Rect& srcRect, int keyed, int effect);
int FastBlitClipped(Screen& screen, const Surface& src, int x, int y, const Rect* srcRect, int keyed);
int FlipScreen(Screen& screen);
int FillWork(Screen& screen, std::uint32_t pixel);
// Draws the kept fills and blits band by band, in the order they were made,
// and empties the list.
void RunDrawList(Screen& screen);
// Everything the display holds is lost, as when another program takes the
// screen; the restore paths bring it back.
void LoseScreenSurfaces(Screen& screen);

// --- Scene -------------------------------------------------------------------------
void SetScreenTables(Screen& screen, const CellRecord* cells, int cellCount, const char* const* bitmapNames,
                     int bitmapCount);
PtrListNode* AddSpriteNode(Screen& screen, PtrListNode** place = nullptr);
int RemoveSpriteNode(Screen& screen, PtrListNode* node);
void ClearSceneNodes(Screen& screen);
SpriteNode* NodeOf(PtrListNode* node);
void SetNodeCell(Screen& screen, SpriteNode& node, int cell);
// Marks the node's composite image to be built at the next cache upkeep.
void MarkCompositePending(Screen& screen, SpriteNode& node);
void SetNodeParts(Screen& screen, SpriteNode& node, int width, int height, int partCount, const SpritePart* parts);
void ClearNodeImage(Screen& screen, SpriteNode& node);
void SetNodePos(SpriteNode& node, int x, int y);
void GetNodePos(const SpriteNode& node, int& x, int& y);
void SetNodePriority(Screen& screen, SpriteNode& node, std::uint32_t priority);
std::uint32_t GetNodePriority(const SpriteNode& node);
int StartNodeAnimation(Screen& screen, SpriteNode& node, int frameCount, int delay, int mode, int syncKey,
                       int startFrame);
void StopNodeAnimation(SpriteNode& node);
// One animation step (at each render of an animating node); the cell to draw.
int StepNodeAnimation(SpriteNode& node);
void StartNodeWipe(SpriteNode& node, int speed);
int IsNodeWiping(const SpriteNode& node);
void SetNodeMirror(SpriteNode& node);
const CellRecord* FindNodeCell(const SpriteNode& node, int cell);

int LoadBitmapById(Screen& screen, int id);
void UnloadBitmapById(Screen& screen, int id);
void UnloadAllBitmaps(Screen& screen);
// Drops the pictures kept after the scene stopped using them.
void ForgetKeptPictures(Screen& screen);
// Builds pending composites and brings the bitmap cache in line with the scene.
void SceneCacheUpkeep(Screen& screen);
// Rebuilds every cached image of the scene from its files (after a loss).
void ReloadSceneImages(Screen& screen);

// --- Render, present, fades ------------------------------------------------------------
int RenderScene(Screen& screen);
int PresentScene(Screen& screen);
// One frame of the running game: renders and presents the scene, or, when
// nothing on it changed since the last presented frame, presents that frame
// again without drawing it. Animations step exactly as a render steps them.
int DrawFrame(Screen& screen);
// A digest of everything the next render would draw, as it stands; and
// whether the picture changes by itself from frame to frame (wipes, movies,
// a fade under way, parts or bitmaps waiting to be made). SceneDigest.cpp.
std::uint64_t SceneDigest(const Screen& screen);
bool SceneMovesByItself(const Screen& screen);
// Steps the animation of every node a render draws, as the render would.
void StepSceneAnimations(Screen& screen);
void RequestScreenRestore(Screen& screen);
int PrepareFade(Screen& screen);
void StartFade(Screen& screen, int out);
int FadeDone(const Screen& screen);
void FinishFade(Screen& screen);
void EndFade(Screen& screen);
// Standard edition: rebuilds the display at once after a mode switch.
int RestoreDisplay(Screen& screen, int fullScreen, int width, int height, int bitsPerPixel);
// Switches between full screen and a window (both at the game's 16 bits, the
// only depth its pixels have): the deluxe edition applies the mode and lets
// the next render restore the surfaces and bitmaps; the standard edition
// rebuilds the display at once. 0 when the mode could not be applied.
int ToggleScreenMode(Screen& screen);

// --- Text, polygon and movie parts (engine/text and MoviePart.cpp) -------------------
void SetNodeText(Screen& screen, SpriteNode& node, int fontId, const char* bytes, int count);
void ClearNodeText(Screen& screen, SpriteNode& node);
void SetNodeTextPos(SpriteNode& node, int x, int y);
void SetNodePolygon(Screen& screen, SpriteNode& node, int style, const plat::Point* points, int count);
void ClearNodePolygon(Screen& screen, SpriteNode& node);
void SetNodePolygonPos(SpriteNode& node, int x, int y);
void SetNodeMovie(Screen& screen, SpriteNode& node, int speed, const char* path, int width, int height, int playing,
                  int loop, int trim);
void CloseNodeMovie(Screen& screen, SpriteNode& node);
void SeekNodeMovie(SpriteNode& node, int frame);
int GetNodeMovieLength(const SpriteNode& node);
void SetNodeMoviePos(SpriteNode& node, int x, int y);
void PlayNodeMovie(SpriteNode& node, int loop);
void SetNodeMovieTrim(SpriteNode& node, int frames);
int IsNodeMovieEnded(const SpriteNode& node);

// Surface making at the start of a render, and drawing at the node's turn.
void BuildPendingParts(Screen& screen);
int DrawTextNode(Screen& screen, SpriteNode& node);
int DrawPolygonNode(Screen& screen, SpriteNode& node);
int DrawMovieNode(Screen& screen, SpriteNode& node);
// Makes and draws a text or polygon surface (also after a loss).
int BuildTextSurface(SpriteNode& node);
int BuildPolygonSurface(SpriteNode& node, int afterLoss);
