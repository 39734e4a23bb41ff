/*
 * Runs the field-wide effects as tasks: a tile pattern around the source unit, a shade over the
 * whole field, single sparks and showers of them. Pattern and sparks work from their request alone
 * and set done after freeing their sprite. The shade instead lives in one shared state: show, hide
 * and end calls only set flags, which its task reads once a frame. A shower starts its sparks as
 * tasks of their own and finishes after the last of them.
 */
#include <cstdlib>
#include <vector>

#include "battle/effects/BattleEffects.h"
#include "battle/effects/EffectTasks.h"
#include "battle/effects/UnitEffects.h"
#include "battle/sound/BattleCues.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/common/GameRandom.h"
#include "engine/common/WorkingState.h"

namespace {
constexpr int PatternSide = 9;
constexpr int PatternCentre = 4;
constexpr int PatternTile = 28;
constexpr int PatternFrames = 7;
constexpr int PatternFrameTime = 5;
constexpr int PatternTail = 5;
constexpr GridPoint PatternShift = {112, 144};

constexpr int ShadeColumns = 37;
constexpr int ShadeRows = 18;
constexpr int ShadeWidth = 1024;
constexpr int ShadeHeight = 480;
constexpr GridPoint ShadeAt = {0, 128};

constexpr int SparkSpanX = 864;
constexpr int SparkSpanY = 320;
constexpr int SparkTop = 128;
constexpr int SparkSteps = 8;
constexpr int SparksInShower = 24;

struct ShowerCue {
  int cell;
  void (*cue)();
};
// The order matters: SparkShowerCue works out the cue number from an entry's position here.
constexpr ShowerCue ShowerCues[6] = {{3336, PlayCue61}, {3352, PlayCue62}, {3344, PlayCue63},
                                     {3360, PlayCue64}, {3368, PlayCue65}, {3376, PlayCue66}};

// Shared between the shade's task and the calls that steer it. The task alone draws, clearing
// dirty as it takes up a change of shown.
struct ShadeState {
  SpriteHandle* sprite = nullptr;
  int running = 0;
  int shown = 1;
  int end = 0;
  int dirty = 0;
};
ShadeState g_Shade;

void PatternEffectTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  const GridPoint at = EffectPoint(r->source);
  SpriteHandle* sprite = nullptr;
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  const int cell = EditionCell(ShadeCell);
  // Without a cell no sprite is made, but the frames below still pass, so the effect keeps its
  // length: 7 frames of 5 and a tail of 5, 40 in all.
  if (cell >= 0) CreateSprite(&sprite);
  for (int f = 0; f < PatternFrames; ++f) {
    std::vector<SpritePart> parts;
    for (int row = 0; row < PatternSide; ++row)
      for (int column = 0; column < PatternSide; ++column)
        if (PatternTileShown(f, column, row)) parts.push_back({cell, column * PatternTile, row * PatternTile});
    if (sprite != nullptr) {
      SetSpriteParts(sprite, PatternSide * PatternTile, PatternSide * PatternTile, static_cast<int>(parts.size()),
                     parts.data());
      MoveSprite(sprite, at.x - PatternShift.x, at.y - PatternShift.y);
      SetSpritePriority(sprite, FieldShadePriority);
    }
    WaitFrames(PatternFrameTime);
  }
  WaitFrames(PatternTail);
  // Freed before done is set, so the picture is gone when the waiting caller goes on.
  DestroySprite(&sprite);
  r->done = 1;
}

void DrawShade() {
  const int cell = EditionCell(ShadeCell);
  if (cell < 0 || g_Shade.sprite == nullptr) return;
  std::vector<SpritePart> parts;
  // The tiles overlap the picture's edges so no gap is left: 37 x 28 = 1036 for a width of 1024,
  // 18 x 28 = 504 for a height of 480.
  for (int row = 0; row < ShadeRows; ++row)
    for (int column = 0; column < ShadeColumns; ++column)
      parts.push_back({cell, column * PatternTile, row * PatternTile});
  SetSpriteParts(g_Shade.sprite, ShadeWidth, ShadeHeight, static_cast<int>(parts.size()), parts.data());
  MoveSprite(g_Shade.sprite, ShadeAt.x, ShadeAt.y);
  SetSpritePriority(g_Shade.sprite, FieldShadePriority);
}

void FieldShadeTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  CreateSprite(&g_Shade.sprite);
  DrawShade();
  while (!g_Shade.end) {
    // Several show and hide calls within one frame lead to a single redraw, with the last call
    // deciding.
    if (g_Shade.dirty) {
      g_Shade.dirty = 0;
      if (g_Shade.shown) DrawShade();
      else ClearSpriteImage(g_Shade.sprite);
    }
    WaitFrames(1);
  }
  (void)r;
}

// Also runs when the task is killed: the shade never outlives its task.
void FieldShadeEnd(std::uintptr_t arg) {
  // The sprite goes first, because resetting the state drops the only pointer to it. The reset
  // also clears running, which lets a new shade start.
  DestroySprite(&g_Shade.sprite);
  g_Shade = ShadeState{};
  reinterpret_cast<EffectRequest*>(arg)->done = 1;
}

void SparkTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  // The spark starts at a random point with x from 0 to 863 and y from 128 to 447.
  const int x = Random() % SparkSpanX;
  const int y = Random() % SparkSpanY + SparkTop;
  SpriteHandle* sprite = effects::Show(r->cell, {x, y}, FlyingEffectPriority);
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  if (sprite != nullptr) AnimateSprite(sprite, SparkSteps, EffectDelay(), 1, 0, -1);
  // Waits as long as the eight pictures take: 32 frames at a delay of 4.
  WaitFrames(EffectDelay() * SparkSteps);
  DestroySprite(&sprite);
  r->done = 1;
}

void SparkShowerTask(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  for (const ShowerCue& c : ShowerCues)
    if (c.cell == r->cell) c.cue();
  EffectRequest sparks[SparksInShower];
  for (EffectRequest& s : sparks) {
    s.cell = r->cell;
    StartSpark(&s);
    // Staggers the sparks by 1 up to the delay in frames: 1 to 4 at a delay of 4, always 1 at a
    // delay of 1.
    WaitFrames(Random() % EffectDelay() + 1);
  }
  // The sparks read their requests on this stack until they are done.
  for (EffectRequest& s : sparks) WaitUntilSet(s.done);
  r->done = 1;
}
}  // namespace

// Shows a diamond-shaped ring, measured in column plus row steps from the centre tile. It grows
// and then empties from the inside: frame 0 shows distance 1, frame 3 distances 1 to 4, frame 6
// only 4. The centre itself, at distance 0, is never shown.
int PatternTileShown(int frame, int column, int row) {
  const int d = std::abs(column - PatternCentre) + std::abs(row - PatternCentre);
  const int low = frame - 2 > 1 ? frame - 2 : 1;
  const int high = frame + 1 < 4 ? frame + 1 : 4;
  return d >= low && d <= high ? 1 : 0;
}

int StartPatternEffect(EffectRequest* r) { return effects::Start(PatternEffectTask, r); }

int StartFieldShade(EffectRequest* r) {
  // Checked before the reset below, which would otherwise wipe the state of a shade still on the
  // field. The refused request is left untouched.
  if (g_Shade.running) return 0;
  g_Shade = ShadeState{};
  if (r == nullptr) return 0;
  r->done = 0;
  const auto arg = reinterpret_cast<std::uintptr_t>(r);
  if (!StartTask(FieldShadeTask, arg, FieldShadeEnd, arg)) {
    r->done = 1;
    return 0;
  }
  g_Shade.running = 1;
  return 1;
}

void ShowFieldShade() {
  g_Shade.shown = 1;
  g_Shade.dirty = 1;
}
void HideFieldShade() {
  g_Shade.shown = 0;
  g_Shade.dirty = 1;
}
void EndFieldShade() {
  if (g_Shade.running) g_Shade.end = 1;
}
// Tells whether the shade's task is running, so a hidden shade still counts as up.
int IsFieldShadeUp() { return g_Shade.running; }

// Does nothing when no shade is running.
void HideEffectSprites() {
  if (g_Shade.running) HideFieldShade();
}
void RestoreEffectSprites() {
  if (g_Shade.running) ShowFieldShade();
}
void StopEffectAnimations() { EndFieldShade(); }

int StartSpark(EffectRequest* r) { return effects::Start(SparkTask, r); }
int StartSparkShower(EffectRequest* r) { return effects::Start(SparkShowerTask, r); }

int SparkShowerCue(int cell) {
  for (int i = 0; i < 6; ++i)
    if (ShowerCues[i].cell == cell) return 61 + i;
  return 0;
}
