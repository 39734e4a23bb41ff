/*
 * Converts a dungeon record to and from its byte image and derives a dungeon's class. Both
 * directions run through one field list, and the copy operation passed in decides between storing
 * and loading, so a field added there is both written and read. The second-world value is handled
 * outside that list.
 */
#include "world/DungeonRecord.h"

#include <cstring>
#include <utility>

#include "world/RecordFields.h"
#include "world/SecondWorldImage.h"

namespace {

// Every field the record shares with its image.
template <class Record, class Image, class Copy>
void DungeonFields(Record& d, Image& image, Copy copy) {
  auto& h = image.head;
  copy(d.id, h.id);
  copy(d.level, h.level);
  copy(d.linkKind, h.linkKind);
  copy(d.linkedIndex, h.linkedIndex);
  copy(d.type, h.type);
  copy(d.dungeonClass, h.dungeonClass);
  copy(d.town, h.town);
  copy(d.x, h.x);
  copy(d.y, h.y);
  copy(d.lookFlag, h.lookFlag);
  copy(d.look, h.look);
  copy(d.name, h.name);
  copy(d.marked, h.marked);
  copy(d.visited, h.visited);
  auto& t = image.tail;
  copy(d.floorCount, t.floorCount);
  copy(d.arrivalFloorCount, t.arrivalFloorCount);
  copy(d.shaftFloorCount, t.shaftFloorCount);
  copy(d.mazeFloor, t.mazeFloor);
  copy(d.floorBytes, t.floorBytes);
  copy(d.objectCount, t.objectCount);
  copy(d.objectBytes, t.objectBytes);
}

}  // namespace

void WriteDungeonRecordImage(const DungeonRecord& d, std::uint8_t* out) {
  DungeonRecordImage image{};  // the floor and object pointers' places stay 0
  DungeonFields(d, image, StoreField);
  PutSecondWorld(image, d.secondWorld);
  std::memcpy(out, &image, sizeof image);
}

void ReadDungeonRecordImage(DungeonRecord& d, const std::uint8_t* in) {
  // Copied to a local first, since the input bytes may not be aligned for the image type.
  DungeonRecordImage image;
  std::memcpy(&image, in, sizeof image);
  // Passed as const, so loading cannot alter the image.
  DungeonFields(d, std::as_const(image), LoadField);
  d.secondWorld = GetSecondWorld(image);
}

// Type 4 shares class 1; an unlisted type takes the look, so type 7 with look 2 gives 2.
int DungeonClassOf(int type, int look) {
  switch (type) {
    case 0: return 0;
    case 1:
    case 4: return 1;
    case 2: return 2;
    case 3: return 3;
    case 255: return 255;
    default: return look;
  }
}
