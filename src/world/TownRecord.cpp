/*
 * Converts a town record to and from its fixed-size image. Both directions run the one TownFields
 * list, with StoreField or LoadField as the copier, so a field added there travels both ways. The
 * second-world value is not in that list and goes through PutSecondWorld and GetSecondWorld.
 */
#include "world/TownRecord.h"

#include <cstring>
#include <utility>

#include "world/RecordFields.h"
#include "world/SecondWorldImage.h"

namespace {

// Every field the record shares with its image.
template <class Record, class Image, class Copy>
void TownFields(Record& t, Image& image, Copy copy) {
  auto& h = image.head;
  copy(t.id, h.id);
  copy(t.level, h.level);
  copy(t.type, h.type);
  copy(t.extra, h.extra);
  copy(t.x, h.x);
  copy(t.y, h.y);
  copy(t.lookFlag, h.lookFlag);
  copy(t.look, h.look);
  copy(t.name, h.name);
  copy(t.facilityBits, h.facilityBits);
  copy(t.visited, h.visited);
  auto& tail = image.tail;
  copy(t.width, tail.width);
  copy(t.height, tail.height);
  copy(t.cellCount, tail.cellCount);
  copy(t.templateIndex, tail.templateIndex);
  copy(t.buildings, tail.buildings);
  copy(t.entranceX, tail.entranceX);
  copy(t.entranceY, tail.entranceY);
  copy(t.cellBytes, tail.cellBytes);
  copy(t.facilityState, tail.facilityState);
}

}  // namespace

void WriteTownRecordImage(const TownRecord& t, std::uint8_t* out) {
  TownRecordImage image{};  // the cell pointer's place stays 0
  TownFields(t, image, StoreField);
  PutSecondWorld(image, t.secondWorld);
  std::memcpy(out, &image, sizeof image);
}

// The bytes go through a local image, so the input pointer needs no particular alignment. Members
// of t outside the list, other than secondWorld, keep their old values.
void ReadTownRecordImage(TownRecord& t, const std::uint8_t* in) {
  TownRecordImage image;
  std::memcpy(&image, in, sizeof image);
  TownFields(t, std::as_const(image), LoadField);
  t.secondWorld = GetSecondWorld(image);
}
