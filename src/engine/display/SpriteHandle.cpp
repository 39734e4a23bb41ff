/*
 * Gives game code sprites as small handles over nodes of the scene. CreateSprite ties a handle to
 * the current screen and a new node and records it in one shared handle list, so SetSpriteScreen
 * must come first. The operations look up the live node through Live, mostly by way of the
 * SPRITE_OP macro, and pass the work to the node functions. Destruction checks the shared list
 * before touching a handle, which lets a holder drop a sprite that a shutdown has already
 * destroyed.
 */
#include "engine/display/SpriteHandle.h"

#include "engine/display/Screen.h"

namespace {

// Not owned: it is set and forgotten here but not deleted. Each handle copies it at creation, so
// changing it does not move existing sprites.
Screen* g_spriteScreen = nullptr;

// Built on first use, so it is ready even if another static initialiser makes a sprite.
PtrList& Handles() {
  static PtrList handles;
  return handles;
}

// The node of a sprite whose screen is still there.
SpriteNode* Live(const SpriteHandle* sprite) {
  if (sprite == nullptr || sprite->screen == nullptr || sprite->node == nullptr) return nullptr;
  return NodeOf(sprite->node);
}

// Compares addresses only and does not read through the argument, so it may be called with a
// pointer to a handle already deleted.
PtrListNode* FindHandle(const SpriteHandle* sprite) {
  for (PtrListNode* n = Handles().head; n != nullptr; n = n->next)
    if (n->item == sprite) return n;
  return nullptr;
}

}  // namespace

void SetSpriteScreen(Screen* screen) { g_spriteScreen = screen; }
Screen* GetSpriteScreen() { return g_spriteScreen; }

void ReleaseSpriteScreen() {
  // The screen must still exist here, since removing each node works on the screen's scene.
  DestroyAllSprites();
  g_spriteScreen = nullptr;
}

int CreateSprite(SpriteHandle** place) {
  if (g_spriteScreen == nullptr || place == nullptr) return 0;
  auto* sprite = new SpriteHandle;
  sprite->screen = g_spriteScreen;
  sprite->node = AddSpriteNode(*g_spriteScreen);
  // A handle missing from the list could not be destroyed later, so a failed append undoes
  // everything. *place is written only on success.
  if (sprite->node == nullptr || !PtrListAppend(Handles(), sprite)) {
    if (sprite->node) RemoveSpriteNode(*g_spriteScreen, sprite->node);
    delete sprite;
    return 0;
  }
  *place = sprite;
  return 1;
}

// Expects a non-null place, which DestroySprite checks. The list lookup comes before any read of
// the handle, because the pointer may be stale.
void DestroyMadeSprite(SpriteHandle** place) {
  PtrListNode* entry = FindHandle(*place);
  if (entry == nullptr) {
    // Already gone (the display was shut down under its holder): the holder
    // must not keep the stale pointer and use it again.
    *place = nullptr;
    return;
  }
  SpriteHandle* sprite = *place;
  if (sprite->screen) RemoveSpriteNode(*sprite->screen, sprite->node);
  delete sprite;
  PtrListRemove(Handles(), entry);
  *place = nullptr;
}

void DestroyAllSprites() {
  while (Handles().head != nullptr) {
    // A local copy of the pointer is passed, so the holders' own pointers are not nulled; their
    // later DestroySprite finds no entry and clears them. Each pass removes the head entry, which
    // ends the loop.
    auto* sprite = static_cast<SpriteHandle*>(Handles().head->item);
    DestroySprite(&sprite);
  }
}

SpriteNode* SpriteNodeOf(const SpriteHandle* sprite) { return Live(sprite); }

// Needs a parameter named sprite and gives the body node and screen. The body must return on its
// own, and a comma outside parentheses would split it into two macro arguments. The cast silences
// the unused warning in bodies that don't need the screen.
#define SPRITE_OP(body)                       \
  SpriteNode* node = Live(sprite);            \
  if (node == nullptr) return 0;              \
  Screen& screen = *sprite->screen;           \
  (void)screen;                               \
  body

// The 1 means the sprite is live, not that the cell was accepted: SetNodeCell silently refuses a
// cell outside the table.
int SetSpriteCell(SpriteHandle* sprite, int cell) {
  SPRITE_OP(SetNodeCell(screen, *node, cell); return 1;)
}

// A refused cell does not stop the move or the priority change.
int PlaceSprite(SpriteHandle* sprite, int cell, int x, int y, std::uint32_t priority) {
  SPRITE_OP(SetNodeCell(screen, *node, cell); SetNodePos(*node, x, y); SetNodePriority(screen, *node, priority);
            return 1;)
}

int SetSpriteParts(SpriteHandle* sprite, int width, int height, int partCount, const SpritePart* parts) {
  SPRITE_OP(SetNodeParts(screen, *node, width, height, partCount, parts); return 1;)
}

int ClearSpriteImage(SpriteHandle* sprite) { SPRITE_OP(ClearNodeImage(screen, *node); return 1;) }

int AnimateSprite(SpriteHandle* sprite, int frameCount, int delay, int mode, int syncKey, int startFrame) {
  SPRITE_OP(return StartNodeAnimation(screen, *node, frameCount, delay, mode, syncKey, startFrame);)
}

int StopSpriteAnimation(SpriteHandle* sprite) { SPRITE_OP(StopNodeAnimation(*node); return 1;) }

int MoveSprite(SpriteHandle* sprite, int x, int y) { SPRITE_OP(SetNodePos(*node, x, y); return 1;) }

// Either output may be null, and both stay untouched when the sprite is not live.
int GetSpritePos(SpriteHandle* sprite, int* x, int* y) {
  SPRITE_OP(if (x) *x = node->x; if (y) *y = node->y; return 1;)
}

int SetSpritePriority(SpriteHandle* sprite, std::uint32_t priority) {
  SPRITE_OP(SetNodePriority(screen, *node, priority); return 1;)
}

int GetSpritePriority(SpriteHandle* sprite, std::uint32_t* priority) {
  SPRITE_OP(if (priority) *priority = node->priority; return 1;)
}

int MirrorSprite(SpriteHandle* sprite) { SPRITE_OP(SetNodeMirror(*node); return 1;) }

int StartSpriteWipe(SpriteHandle* sprite, int speed) { SPRITE_OP(StartNodeWipe(*node, speed); return 1;) }

int IsSpriteWiping(SpriteHandle* sprite) { SPRITE_OP(return IsNodeWiping(*node);) }

int SetSpritePolygon(SpriteHandle* sprite, int style, const plat::Point* points, int count) {
  SPRITE_OP(SetNodePolygon(screen, *node, style, points, count); return 1;)
}

int ClearSpritePolygon(SpriteHandle* sprite) { SPRITE_OP(ClearNodePolygon(screen, *node); return 1;) }

int SetSpritePolygonOffset(SpriteHandle* sprite, int x, int y) {
  SPRITE_OP(SetNodePolygonPos(*node, x, y); return 1;)
}

int SetSpriteText(SpriteHandle* sprite, int fontId, const char* bytes, int count) {
  SPRITE_OP(SetNodeText(screen, *node, fontId, bytes, count); return 1;)
}

int SetSpriteTextAt(SpriteHandle* sprite, int fontId, const char* bytes, int count, int x, int y) {
  // Empty text is refused before anything changes, so the previous text and its offset stay.
  SPRITE_OP(if (bytes == nullptr || bytes[0] == '\0' || count <= 0) return 0;
            SetNodeText(screen, *node, fontId, bytes, count); SetNodeTextPos(*node, x, y); return 1;)
}

int ClearSpriteText(SpriteHandle* sprite) { SPRITE_OP(ClearNodeText(screen, *node); return 1;) }

int SetSpriteTextOffset(SpriteHandle* sprite, int x, int y) { SPRITE_OP(SetNodeTextPos(*node, x, y); return 1;) }

int SetSpriteMovie(SpriteHandle* sprite, int rate, const char* path, int width, int height, int playing, int loop,
                   int trim) {
  SPRITE_OP(SetNodeMovie(screen, *node, rate, path, width, height, playing, loop, trim); return 1;)
}

int CloseSpriteMovie(SpriteHandle* sprite) { SPRITE_OP(CloseNodeMovie(screen, *node); return 1;) }

int SeekSpriteMovie(SpriteHandle* sprite, int frame) { SPRITE_OP(SeekNodeMovie(*node, frame); return 1;) }

int GetSpriteMovieLength(SpriteHandle* sprite) { SPRITE_OP(return GetNodeMovieLength(*node);) }

int SetSpriteMovieOffset(SpriteHandle* sprite, int x, int y) { SPRITE_OP(SetNodeMoviePos(*node, x, y); return 1;) }

int PlaySpriteMovie(SpriteHandle* sprite, int loop) { SPRITE_OP(PlayNodeMovie(*node, loop); return 1;) }

int SetSpriteMovieTrim(SpriteHandle* sprite, int frames) { SPRITE_OP(SetNodeMovieTrim(*node, frames); return 1;) }

int IsSpriteMovieEnded(SpriteHandle* sprite) { SPRITE_OP(return IsNodeMovieEnded(*node);) }

// Only records the target; the sprite moves when StepSpriteGlide is called.
int StartSpriteGlide(SpriteHandle* sprite, int x, int y, int speed) {
  SPRITE_OP(sprite->glideX = x; sprite->glideY = y; sprite->glideSpeed = speed; sprite->glideOn = 1; return 1;)
}

int StepSpriteGlide(SpriteHandle* sprite) {
  SpriteNode* node = Live(sprite);
  if (node == nullptr || !sprite->glideOn) return 0;
  const int speed = sprite->glideSpeed;
  // Moves one axis by speed towards the target and stops on it instead of overshooting.
  auto step = [speed](int current, int target) {
    if (target >= current) {
      const int next = current + speed;
      return next > target ? target : next;
    }
    const int next = current - speed;
    return next < target ? target : next;
  };
  // The axes move independently, each at full speed, so the path need not be straight. From (0, 0)
  // to (10, 4) at speed 3 the steps are (3, 3), (6, 4), (9, 4), (10, 4), and the fourth returns 1.
  const int x = step(node->x, sprite->glideX);
  const int y = step(node->y, sprite->glideY);
  SetNodePos(*node, x, y);
  return x == sprite->glideX && y == sprite->glideY ? 1 : 0;
}
