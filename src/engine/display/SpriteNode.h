#pragma once
// One picture of the scene: a cell (or animated run of cells, or a composite
// image of cells) and, on top of it, a text, a filled polygon and a movie,
// each at its own screen position.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/CellTable.h"
#include "engine/display/Surface.h"
#include "engine/movie/AviMovieStep.h"
#include "engine/movie/AviReader.h"
#include "engine/movie/MoviePlayer.h"
#include "platform/Polygon.h"

struct PtrListNode;

// One cell of a composite image, at (x, y) inside it.
struct SpritePart {
  std::int32_t cell = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};
static_assert(sizeof(SpritePart) == 12);

// The surface of a text or a polygon, drawn once when set.
struct PartSurface {
  int drawn = 0;
  Surface surface;
  int keyed = 0;
};

struct MovieNode {
  int opened = 0;
  Surface surface;
  AviReader reader;
  MoviePlayer player;
};

struct TextPart {
  int on = 0;
  int fontId = 0;
  int countPlusOne = 0;
  std::string bytes;  // the text without its terminating zero
  std::unique_ptr<PartSurface> surface;
  int x = 0;
  int y = 0;
  int queued = 0;
};

struct PolygonPart {
  int on = 0;
  int style = 0;
  int count = 0;
  std::vector<plat::Point> points;  // normalised: relative to (x, y)
  plat::Point origin;               // the smallest corner of the points as given
  std::unique_ptr<PartSurface> surface;
  int x = 0;
  int y = 0;
  int queued = 0;
};

struct MoviePart {
  int on = 0;
  int speed = 0;  // deluxe: percent of the movie's own rate; standard: frames per second
  std::string path;
  std::unique_ptr<MovieNode> node;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  AviMovieClock clock;  // last step, carried time, current frame, playing, ended, loop, end trim
  int queued = 0;
};

struct SpriteNode {
  int imageState = 255;  // 0 when a cell image is shown
  int cell = 0;          // -1 for a composite image
  std::uint32_t priority = 0xFFFFFFFFu;
  int bitmapId = 0;      // the cell's bitmap, or the composite's own negative id
  int x = 0;
  int y = 0;
  int blitEffect = 0;

  int animOn = 0;
  int shownCell = 0;
  int syncKey = 0;
  int delay = 0;
  int mode = 0;
  int nextCell = 0;
  int delayCounter = 0;
  int frameIndex = 0;
  int direction = 0;
  int frameCount = 0;

  int wipeOn = 0;
  int wipeSpeed = 0;
  int wipeRows = 0;

  MoviePart movie;
  PolygonPart polygon;
  TextPart text;

  int compositePending = 0;
  int compositeWidth = 0;
  int compositeHeight = 0;
  int partCount = 0;
  std::vector<SpritePart> parts;

  int loadedCount = 0;
  // The cells this node may show: cellMapFirst, cellMapFirst + 1, ...
  // (a composite has one entry under -1).
  int cellMapFirst = 0;
  std::vector<CellRecord> cellMap;

  Surface* image = nullptr;  // the cached surface of bitmapId, set at each cache upkeep
  PtrListNode* listNode = nullptr;
};
