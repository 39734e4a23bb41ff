/*
 * Converts a dungeon's fixed fields between the record in memory and the packed file image, and
 * works out its world and class by rule. Both directions go through a local image, so the caller's
 * buffer needs no alignment. Of the floors and objects only the counts and byte sizes are
 * converted. RestoreDungeonWorlds needs the complete list, because it works from the list's size.
 */
#include "world/records/DungeonRecord.h"

#include <cstring>

#include "world/records/SecondWorldImage.h"
#include "world/records/SiteRecordImages.h"

void WriteDungeonRecordImage(const DungeonRecord& d, std::uint8_t* out) {
  DungeonRecordImage image{};
  DungeonImageHead& h = image.head;
  // The values follow the declaration order of the head's fields. The name is left zeroed here,
  // since an array cannot be initialised from another one.
  h = {d.id, d.level, d.linkKind, d.linkedIndex, d.type, d.dungeonClass, d.town, d.x, d.y, d.lookFlag, d.look,
       {}, d.marked, d.visited};
  std::memcpy(h.name, d.name, sizeof h.name);
  PutSecondWorld(image, d.secondWorld);
  image.tail = {d.floorCount, d.arrivalFloorCount, d.shaftFloorCount, d.mazeFloor, d.floorBytes, 0,
                d.objectCount, d.objectBytes, 0};
  std::memcpy(out, &image, sizeof image);
}

void ReadDungeonRecordImage(DungeonRecord& d, const std::uint8_t* in) {
  DungeonRecordImage image;
  std::memcpy(&image, in, sizeof image);
  const DungeonImageHead& h = image.head;
  d.id = h.id;
  d.level = h.level;
  d.linkKind = h.linkKind;
  d.linkedIndex = h.linkedIndex;
  d.type = h.type;
  d.dungeonClass = h.dungeonClass;
  d.town = h.town;
  d.x = h.x;
  d.y = h.y;
  d.lookFlag = h.lookFlag;
  d.look = h.look;
  std::memcpy(d.name, h.name, sizeof d.name);
  d.marked = h.marked;
  d.visited = h.visited;
  d.secondWorld = GetSecondWorld(image);
  const DungeonImageTail& t = image.tail;
  d.floorCount = t.floorCount;
  d.arrivalFloorCount = t.arrivalFloorCount;
  d.shaftFloorCount = t.shaftFloorCount;
  d.mazeFloor = t.mazeFloor;
  d.floorBytes = t.floorBytes;
  d.objectCount = t.objectCount;
  d.objectBytes = t.objectBytes;
}

// The lower bound of 1 matters only for short lists: with 4 dungeons, count - 4 is 0, yet index 0
// is refused.
bool IsSecondWorldDungeonIndex(int index, int count) { return index >= 1 && index >= count - 4 && index <= count - 2; }

void RestoreDungeonWorlds(std::vector<DungeonRecord>& dungeons) {
  if constexpr (!HasSecondWorld) {
    const int count = static_cast<int>(dungeons.size());
    for (int i = 0; i < count; ++i)
      dungeons[static_cast<std::size_t>(i)].secondWorld = IsSecondWorldDungeonIndex(i, count) ? 1 : 0;
  }
}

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
