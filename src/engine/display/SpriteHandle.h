#pragma once
// The one graphics object of game code: every picture, text line, frame,
// cursor and movie on screen is a sprite made with CreateSprite and dropped
// with DestroySprite. Every operation does nothing (and returns 0) on a
// sprite whose screen is gone.

#include <cstdint>

#include "engine/common/PtrList.h"
#include "engine/display/SpriteNode.h"
#include "platform/Polygon.h"

struct Screen;

struct SpriteHandle {
  Screen* screen = nullptr;
  PtrListNode* node = nullptr;
  int glideOn = 0;
  int glideX = 0;
  int glideY = 0;
  int glideSpeed = 0;
};

void SetSpriteScreen(Screen* screen);
Screen* GetSpriteScreen();
// Destroys every sprite, then forgets the screen (shutdown).
void ReleaseSpriteScreen();

int CreateSprite(SpriteHandle** place);
// Drops the sprite in *place and sets *place to null. Holders drop their
// sprites whether or not they were made (without a screen none are), so the
// empty place is answered here without a call.
void DestroyMadeSprite(SpriteHandle** place);
inline void DestroySprite(SpriteHandle** place) {
  if (place != nullptr && *place != nullptr) DestroyMadeSprite(place);  // an empty place needs no call
}
void DestroyAllSprites();
// The scene node behind a sprite (null when it has none).
SpriteNode* SpriteNodeOf(const SpriteHandle* sprite);

int SetSpriteCell(SpriteHandle* sprite, int cell);
int PlaceSprite(SpriteHandle* sprite, int cell, int x, int y, std::uint32_t priority);
int SetSpriteParts(SpriteHandle* sprite, int width, int height, int partCount, const SpritePart* parts);
int ClearSpriteImage(SpriteHandle* sprite);
// Modes of AnimateSprite (among others): once forward, holding the last
// frame; back and forth; round and round.
inline constexpr int AnimOnce = 1;
inline constexpr int AnimPingPong = 2;
inline constexpr int AnimLoop = 3;
int AnimateSprite(SpriteHandle* sprite, int frameCount, int delay, int mode, int syncKey, int startFrame);
int StopSpriteAnimation(SpriteHandle* sprite);
int MoveSprite(SpriteHandle* sprite, int x, int y);
int GetSpritePos(SpriteHandle* sprite, int* x, int* y);
int SetSpritePriority(SpriteHandle* sprite, std::uint32_t priority);
int GetSpritePriority(SpriteHandle* sprite, std::uint32_t* priority);
int MirrorSprite(SpriteHandle* sprite);
int StartSpriteWipe(SpriteHandle* sprite, int speed);
int IsSpriteWiping(SpriteHandle* sprite);
int SetSpritePolygon(SpriteHandle* sprite, int style, const plat::Point* points, int count);
int ClearSpritePolygon(SpriteHandle* sprite);
int SetSpritePolygonOffset(SpriteHandle* sprite, int x, int y);
int SetSpriteText(SpriteHandle* sprite, int fontId, const char* bytes, int count);
int SetSpriteTextAt(SpriteHandle* sprite, int fontId, const char* bytes, int count, int x, int y);
int ClearSpriteText(SpriteHandle* sprite);
int SetSpriteTextOffset(SpriteHandle* sprite, int x, int y);
// `rate`: in the deluxe edition a speed in percent of the movie's own frame
// rate, in the standard edition frames per second (MovieRateIsPercent).
// `width`, `height`: drawn size (0, 0: the movie's own). `trim`: frames left
// out at the end, -1 none.
int SetSpriteMovie(SpriteHandle* sprite, int rate, const char* path, int width, int height, int playing, int loop,
                   int trim);
int CloseSpriteMovie(SpriteHandle* sprite);
int SeekSpriteMovie(SpriteHandle* sprite, int frame);
int GetSpriteMovieLength(SpriteHandle* sprite);
int SetSpriteMovieOffset(SpriteHandle* sprite, int x, int y);
int PlaySpriteMovie(SpriteHandle* sprite, int loop);
int SetSpriteMovieTrim(SpriteHandle* sprite, int frames);
int IsSpriteMovieEnded(SpriteHandle* sprite);
int StartSpriteGlide(SpriteHandle* sprite, int x, int y, int speed);
// One glide step; 1 when the target is reached.
int StepSpriteGlide(SpriteHandle* sprite);
