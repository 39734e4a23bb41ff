/*
 * Converts a town's fixed fields to and from the edition's packed image: a head, the second-world
 * flag where there is one, and a tail. The map cells stay out; only their count and byte size pass
 * through.
 */
#include "world/records/TownRecord.h"

#include <cstring>

#include "world/records/SecondWorldImage.h"
#include "world/records/SiteRecordImages.h"

void WriteTownRecordImage(const TownRecord& t, std::uint8_t* out) {
  TownRecordImage image{};
  TownImageHead& h = image.head;
  // Values go by position in TownImageHead's order, so swapping two integers would still compile;
  // the empty braces stand for the name, copied next.
  h = {t.id, t.level, t.type, t.extra, t.x, t.y, t.lookFlag, t.look, {}, t.facilityBits, t.visited};
  std::memcpy(h.name, t.name, sizeof h.name);
  // The deluxe flag fills bytes 61-64 and the tail starts at 65; without it this does nothing and
  // the tail starts at 61.
  PutSecondWorld(image, t.secondWorld);
  TownImageTail& tail = image.tail;
  tail.width = t.width;
  tail.height = t.height;
  tail.cellCount = t.cellCount;
  tail.templateIndex = t.templateIndex;
  std::memcpy(tail.buildings, t.buildings, sizeof tail.buildings);
  tail.entranceX = t.entranceX;
  tail.entranceY = t.entranceY;
  tail.cellBytes = t.cellBytes;
  tail.cellsPlaceholder = 0;
  std::memcpy(tail.facilityState, t.facilityState, sizeof tail.facilityState);
  std::memcpy(out, &image, sizeof image);
}

void ReadTownRecordImage(TownRecord& t, const std::uint8_t* in) {
  TownRecordImage image;
  std::memcpy(&image, in, sizeof image);
  const TownImageHead& h = image.head;
  t.id = h.id;
  t.level = h.level;
  t.type = h.type;
  t.extra = h.extra;
  t.x = h.x;
  t.y = h.y;
  t.lookFlag = h.lookFlag;
  t.look = h.look;
  std::memcpy(t.name, h.name, sizeof t.name);
  t.facilityBits = h.facilityBits;
  t.visited = h.visited;
  // Gives 0 when the image has no flag, so a reused record keeps no old value.
  t.secondWorld = GetSecondWorld(image);
  const TownImageTail& tail = image.tail;
  t.width = tail.width;
  t.height = tail.height;
  t.cellCount = tail.cellCount;
  t.templateIndex = tail.templateIndex;
  std::memcpy(t.buildings, tail.buildings, sizeof t.buildings);
  t.entranceX = tail.entranceX;
  t.entranceY = tail.entranceY;
  t.cellBytes = tail.cellBytes;
  std::memcpy(t.facilityState, tail.facilityState, sizeof t.facilityState);
}
