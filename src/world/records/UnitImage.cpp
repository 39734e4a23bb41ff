/*
 * Converts records that hold units between their memory layout and the shorter file layout,
 * dropping the LeftOut relation bytes of each unit on the way out and refilling them on the way
 * in. WriteUnitsImage and ReadUnitsImage walk the same offsets in step, so both must get the same
 * record size and offsets for the bytes to line up. The row functions apply them to consecutive
 * records of one unit each. No size is checked here, so the caller's buffers must be large enough.
 */
#include "world/records/UnitImage.h"

#include <cstring>

#include "edition/Edition.h"

namespace {

// The relation bytes the edition's image leaves out, and how many bytes of a
// unit come before them.
constexpr std::size_t LeftOut = MaxCharaCount - CharaCount;
constexpr std::size_t KeptHead = offsetof(UnitRecord, relation) + CharaCount;

}  // namespace

// Ties the cut to the file sizes: a field added to either struct alone stops the build instead of
// shifting the image.
static_assert(sizeof(UnitRecord) - LeftOut == UnitRecordSize);
static_assert(sizeof(CharaRecord) - LeftOut == CharaRecordSize);

int EditionCharaCount() { return CharaCount; }

std::size_t UnitImageSize() { return UnitRecordSize; }

std::size_t UnitsRecordImageSize(std::size_t recordSize, std::size_t units) { return recordSize - units * LeftOut; }

void WriteUnitsImage(const void* record, std::size_t recordSize, std::span<const std::size_t> unitOffsets,
                     std::uint8_t* out) {
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  std::size_t from = 0;
  for (std::size_t at : unitOffsets) {
    // Everything from the last gap up to this unit's cut goes over as one run. The offsets must
    // ascend, because cut - from is unsigned and would wrap to a huge length.
    const std::size_t cut = at + KeptHead;
    std::memcpy(out, bytes + from, cut - from);
    out += cut - from;
    from = cut + LeftOut;
  }
  // The tail behind the last unit; with no offsets this is the whole record.
  std::memcpy(out, bytes + from, recordSize - from);
}

void ReadUnitsImage(const std::uint8_t* in, std::size_t recordSize, std::span<const std::size_t> unitOffsets,
                    void* record) {
  auto* bytes = static_cast<std::uint8_t*>(record);
  std::size_t to = 0;
  for (std::size_t at : unitOffsets) {
    const std::size_t cut = at + KeptHead;
    std::memcpy(bytes + to, in, cut - to);
    in += cut - to;
    std::memset(bytes + cut, 0, LeftOut);
    to = cut + LeftOut;
  }
  std::memcpy(bytes + to, in, recordSize - to);
}

void WriteUnitRowImage(const void* records, std::size_t stride, std::size_t unitAt, int count, std::uint8_t* out) {
  const std::size_t offsets[] = {unitAt};
  // Memory and image need separate steps: with three bytes left out, record 2 starts at 2 * stride
  // but its image at 2 * stride - 6.
  const std::size_t imageStride = UnitsRecordImageSize(stride, 1);
  for (int i = 0; i < count; ++i)
    WriteUnitsImage(static_cast<const std::uint8_t*>(records) + static_cast<std::size_t>(i) * stride, stride, offsets,
                    out + static_cast<std::size_t>(i) * imageStride);
}

void ReadUnitRowImage(const std::uint8_t* in, std::size_t stride, std::size_t unitAt, int count, void* records) {
  const std::size_t offsets[] = {unitAt};
  const std::size_t imageStride = UnitsRecordImageSize(stride, 1);
  for (int i = 0; i < count; ++i)
    ReadUnitsImage(in + static_cast<std::size_t>(i) * imageStride, stride, offsets,
                   static_cast<std::uint8_t*>(records) + static_cast<std::size_t>(i) * stride);
}
