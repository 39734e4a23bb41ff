/*
 * Copies a floor's fixed fields to and from their file image, zeroing the cell placeholder in both
 * directions.
 */
#include "world/records/FloorRecord.h"

#include <cstring>

void WriteFloorRecordImage(const FloorRecord& floor, std::uint8_t* out) {
  FloorRecordImage image = floor.head;
  image.cellsPlaceholder = 0;
  std::memcpy(out, &image, sizeof image);
}

void ReadFloorRecordImage(FloorRecord& floor, const std::uint8_t* in) {
  std::memcpy(&floor.head, in, sizeof floor.head);
  floor.head.cellsPlaceholder = 0;
}
