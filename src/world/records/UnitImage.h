#pragma once
// Units in file images. A unit in memory keeps a relation byte for every
// character of the larger edition (MaxCharaCount); the edition's file image
// holds the bytes of its own characters only, so a standard image's unit is
// 336 bytes and every field behind the relation bytes lies three bytes lower
// there. A record that holds units is written and read through these, given
// where its units lie.

#include <cstddef>
#include <cstdint>
#include <span>

#include "world/records/CharaRecord.h"

// The bytes of one unit in the edition's file image.
std::size_t UnitImageSize();
// The image size of a record of `recordSize` bytes that holds `units` units.
std::size_t UnitsRecordImageSize(std::size_t recordSize, std::size_t units);

// Writes the image of a record of `recordSize` bytes whose units lie at
// `unitOffsets` (ascending): its bytes, less each unit's relation bytes past
// the edition's characters.
void WriteUnitsImage(const void* record, std::size_t recordSize, std::span<const std::size_t> unitOffsets,
                     std::uint8_t* out);
// Reads such a record back from its image; the relation bytes the image
// leaves out are zero.
void ReadUnitsImage(const std::uint8_t* in, std::size_t recordSize, std::span<const std::size_t> unitOffsets,
                    void* record);

// The same for `count` records of `stride` bytes, each holding one unit at
// `unitAt` (the character table, a row of combatants).
void WriteUnitRowImage(const void* records, std::size_t stride, std::size_t unitAt, int count, std::uint8_t* out);
void ReadUnitRowImage(const std::uint8_t* in, std::size_t stride, std::size_t unitAt, int count, void* records);
