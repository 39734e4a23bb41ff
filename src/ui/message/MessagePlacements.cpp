#include "ui/message/MessagePlacements.h"

namespace {

// Balloons over the party panels, by size column (1, 2, 3 and 4) and speaker.
constexpr int kBalloonX[3][MessageSpeakerCount] = {
    {32, 224, 416, 608, 800},  // size 1
    {0, 120, 320, 520, 672},   // size 2
    {0, 0, 264, 528, 528},     // sizes 3 and 4
};
constexpr int kTailX[MessageSpeakerCount] = {64, 256, 448, 640, 848};

struct BalloonRow {
  int frameY[3];  // by size column
  int tailY;
  int tailCells[MessageSpeakerCount];
};
constexpr BalloonRow kBalloons[3] = {
    {{376, 376, 328}, 424, {3, 4, 4, 4, 5}},
    {{528, 528, 480}, 576, {3, 4, 4, 4, 5}},
    {{144, 144, 144}, 128, {6, 7, 7, 7, 8}},
};

struct Point {
  int x, y;
};
// Kinds 3 to 7 by size 1 to 4.
constexpr Point kPlain[5][4] = {
    {{416, 336}, {336, 336}, {264, 312}, {416, 210}},
    {{416, 210}, {336, 210}, {264, 186}, {264, 224}},
    {{264, 224}, {264, 224}, {264, 224}, {264, 224}},
    {{264, 376}, {264, 376}, {264, 376}, {264, 376}},
    {{264, 120}, {264, 120}, {264, 120}, {264, 120}},
};

}  // namespace

MessagePlacement MessagePlacements(int kind, int effectiveSize, int speakerIndex) {
  const int size = effectiveSize >= 1 && effectiveSize <= 4 ? effectiveSize : 3;
  const bool balloon = kind >= 0 && kind <= 2;
  if (balloon && speakerIndex >= 0 && speakerIndex < MessageSpeakerCount) {
    const int column = size >= 3 ? 2 : size - 1;
    const BalloonRow& row = kBalloons[kind];
    return {kBalloonX[column][speakerIndex], row.frameY[column], kTailX[speakerIndex], row.tailY,
            row.tailCells[speakerIndex]};
  }
  // Kinds 3 to 7; anything unknown (also a balloon without a speaker) is centred.
  const int plain = kind >= 3 && kind < MessageKindCount ? kind - 3 : 0;
  const Point at = kPlain[plain][size - 1];
  return {at.x, at.y, 0, 0, -1};
}
