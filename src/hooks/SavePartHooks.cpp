// Stand-ins for the parts of a saved game whose owners are not built: each
// part is kept as the image last loaded (or the empty one), checked against
// its exact format before it is taken.

#include "hooks/SavePartHooks.h"

#include <cstring>
#include <utility>

#include "engine/common/ByteCursor.h"

std::uint8_t g_EventSlotTableBlock[EventSlotTableSaveSize];
std::uint8_t g_SpecialQuestStateBlock[SpecialQuestStateSize];

void RebindEventSlotEvents() {}
UnitRecord* FindEventFollowerUnit(int, int, int) { return nullptr; }

namespace {

enum StandInPart { Letters, Keys, Registry, SiteItems, LooseItems, TownStock, Belongings, Storage, PartCount };

// The empty image of each part: its counts, all zero.
constexpr std::size_t kEmptySize[PartCount] = {20, 6, 4, 8, 8, 4, 4, 4};

std::vector<std::uint8_t> g_Images[PartCount];

std::vector<std::uint8_t> ImageOf(StandInPart part) {
  if (g_Images[part].empty()) return std::vector<std::uint8_t>(kEmptySize[part], 0);
  return g_Images[part];
}

struct StagedImage final : StagedPartImage {
  StandInPart part;
  std::vector<std::uint8_t> bytes;
  StagedImage(StandInPart p, const std::uint8_t* image, std::size_t size) : part(p), bytes(image, image + size) {}
  void Commit() noexcept override { std::swap(g_Images[part], bytes); }
};

std::unique_ptr<StagedPartImage> Stage(bool valid, StandInPart part, const std::uint8_t* image, std::size_t size) {
  if (!valid) return nullptr;
  return std::make_unique<StagedImage>(part, image, size);
}

// n int32 serials, each of an instance the registry holds.
bool Serials(ByteReader& in, std::int32_t n, const PartImageContext& context) {
  for (std::int32_t i = 0; i < n; ++i) {
    std::int32_t serial;
    if (!in.Value(serial) || serial < 0 || serial >= context.itemSerialCount) return false;
  }
  return true;
}

// int32 n, then n serials.
bool CountedList(ByteReader& in, const PartImageContext& context) {
  std::int32_t n;
  return in.Count(n, 4) && Serials(in, n, context);
}

// int32 x, int32 y, then a counted list.
bool Container(ByteReader& in, const PartImageContext& context) {
  std::int32_t x, y;
  return in.Value(x) && in.Value(y) && CountedList(in, context);
}

// int32 F, then F entries of at least `least` bytes read by `entry`.
template <class Entry>
bool FloorEntries(ByteReader& in, std::size_t least, Entry entry) {
  std::int32_t floors;
  if (!in.Count(floors, least)) return false;
  for (std::int32_t f = 0; f < floors; ++f)
    if (!entry(in)) return false;
  return true;
}

}  // namespace

std::vector<std::uint8_t> LetterPartImage() { return ImageOf(Letters); }
std::unique_ptr<StagedPartImage> ReadLetterPartImage(const std::uint8_t* image, std::size_t size,
                                                    PartImageContext&) {
  ByteReader in(image, size);
  std::int32_t next, letters, sent, deliveries, arrivals;
  bool ok = in.Value(next) && in.Count(letters, LetterRecordSize) && in.Skip(std::size_t(letters) * LetterRecordSize) &&
            in.Count(sent, 12) && in.Skip(std::size_t(sent) * 12) && in.Count(deliveries, 12) &&
            in.Skip(std::size_t(deliveries) * 12) && in.Count(arrivals, 12) && in.Skip(std::size_t(arrivals) * 12);
  return Stage(ok && in.AtEnd(), Letters, image, size);
}

std::vector<std::uint8_t> KeyPartImage() { return ImageOf(Keys); }
std::unique_ptr<StagedPartImage> ReadKeyPartImage(const std::uint8_t* image, std::size_t size, PartImageContext&) {
  ByteReader in(image, size);
  std::int16_t keys, locks, held;
  bool ok = in.Value(keys) && in.Value(locks) && in.Value(held) && keys >= 0 && locks >= 0 && held >= 0 &&
            in.Skip(std::size_t(keys) * 41) && in.Skip(std::size_t(locks) * 17) && in.Left() == std::size_t(held) * 2;
  for (std::int16_t i = 0; ok && i < held; ++i) {
    std::int16_t id;
    ok = in.Value(id) && id >= 0 && id < keys;
  }
  return Stage(ok && in.AtEnd(), Keys, image, size);
}

std::vector<std::uint8_t> ItemRegistryPartImage() { return ImageOf(Registry); }
std::unique_ptr<StagedPartImage> ReadItemRegistryPartImage(const std::uint8_t* image, std::size_t size,
                                                           PartImageContext& context) {
  ByteReader in(image, size);
  std::int32_t n;
  const bool ok = in.Count(n, 13) && in.Left() == std::size_t(n) * 13;
  if (ok) context.itemSerialCount = n;
  return Stage(ok, Registry, image, size);
}

std::vector<std::uint8_t> SiteItemsPartImage() { return ImageOf(SiteItems); }
std::unique_ptr<StagedPartImage> ReadSiteItemsPartImage(const std::uint8_t* image, std::size_t size,
                                                        PartImageContext& context) {
  ByteReader in(image, size);
  std::int32_t towns, dungeons;
  bool ok = in.Count(towns, 12) && in.Count(dungeons, 4);
  for (std::int32_t t = 0; ok && t < towns; ++t) ok = Container(in, context);
  for (std::int32_t d = 0; ok && d < dungeons; ++d)
    ok = FloorEntries(in, 12, [&](ByteReader& r) { return Container(r, context); });
  return Stage(ok && in.AtEnd(), SiteItems, image, size);
}

std::vector<std::uint8_t> LooseItemsPartImage() { return ImageOf(LooseItems); }
std::unique_ptr<StagedPartImage> ReadLooseItemsPartImage(const std::uint8_t* image, std::size_t size,
                                                         PartImageContext& context) {
  ByteReader in(image, size);
  std::int32_t bands, dungeons;
  bool ok = in.Count(bands, 4) && in.Count(dungeons, 4);
  for (std::int32_t b = 0; ok && b < bands; ++b) ok = CountedList(in, context);
  for (std::int32_t d = 0; ok && d < dungeons; ++d)
    ok = FloorEntries(in, 4, [&](ByteReader& r) { return CountedList(r, context); });
  return Stage(ok && in.AtEnd(), LooseItems, image, size);
}

std::vector<std::uint8_t> TownStockPartImage() { return ImageOf(TownStock); }
std::unique_ptr<StagedPartImage> ReadTownStockPartImage(const std::uint8_t* image, std::size_t size,
                                                        PartImageContext& context) {
  ByteReader in(image, size);
  std::int32_t towns;
  bool ok = in.Count(towns, 8);
  for (std::int32_t t = 0; ok && t < towns; ++t) ok = CountedList(in, context) && CountedList(in, context);
  return Stage(ok && in.AtEnd(), TownStock, image, size);
}

std::vector<std::uint8_t> BelongingsPartImage() { return ImageOf(Belongings); }
std::unique_ptr<StagedPartImage> ReadBelongingsPartImage(const std::uint8_t* image, std::size_t size,
                                                         PartImageContext& context) {
  ByteReader in(image, size);
  return Stage(CountedList(in, context) && in.AtEnd(), Belongings, image, size);
}

std::vector<std::uint8_t> StoragePartImage() { return ImageOf(Storage); }
std::unique_ptr<StagedPartImage> ReadStoragePartImage(const std::uint8_t* image, std::size_t size,
                                                      PartImageContext& context) {
  ByteReader in(image, size);
  return Stage(CountedList(in, context) && in.AtEnd(), Storage, image, size);
}

void ClearSavePartStandIns() {
  for (auto& image : g_Images) image.clear();
  std::memset(g_EventSlotTableBlock, 0, sizeof g_EventSlotTableBlock);
  std::memset(g_SpecialQuestStateBlock, 0, sizeof g_SpecialQuestStateBlock);
}
