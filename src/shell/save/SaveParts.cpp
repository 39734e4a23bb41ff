/*
 * Turns the records of the running game into one byte image per part, and such images back into
 * records. An encoder appends to a byte vector and gives false when a record's counts contradict
 * its arrays; a decoder checks an image and fills a LoadStage. CommitLoadStage then puts the stage
 * into play, and the stage's destructor frees whatever lost. Letters and items differ: they are
 * read into the live globals while the running game's own are held aside, and go back unless the
 * load commits. Decoders must run in the order of SlotParts, since later parts lean on 04c and
 * 09c.
 */
#include "shell/save/SaveParts.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

#include "engine/program/SceneWords.h"
#include "event/save/EventSlotImage.h"
#include "event/slots/EventSlot.h"
#include "event/story/SageQuestState.h"
#include "world/items/ItemContainers.h"
#include "world/letters/Letters.h"
#include "world/items/ItemImages.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/records/ByteCursor.h"
#include "edition/Edition.h"
#include "world/records/SavePartImage.h"
#include "battle/groups/EncounterGroups.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"
#include "world/records/SiteRecordImages.h"
#include "world/records/UnitImage.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends to a part's image.
class PartWriter {
 public:
  explicit PartWriter(Bytes& out) : out_(out) {}
  void Put(const void* data, std::size_t n) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), in, in + n);
  }
  // Copies the object's bytes as they lie in memory, so a type passed here must have exactly the
  // layout wanted on disk.
  template <class T>
  void Value(const T& v) {
    Put(&v, sizeof v);
  }

 private:
  // The vector belongs to the caller. A writer keeps no position of its own, so short-lived
  // writers can take turns on one vector, as Encode04 and EncodeDungeon do around their nested
  // records.
  Bytes& out_;
};

// --- Lists -------------------------------------------------------------------------

void SwapPtrLists(PtrList& a, PtrList& b) noexcept {
  // Exchanges ownership of the nodes by swapping three fields. Nothing is allocated, so it can be
  // used in the noexcept commit.
  std::swap(a.head, b.head);
  std::swap(a.tail, b.tail);
  std::swap(a.count, b.count);
}

// T must be the type the items were allocated as, because the list holds them as untyped pointers
// and delete needs the real one. The items go first, while the nodes still lead to them.
template <class T>
void FreeList(PtrList& list) {
  for (PtrListNode* node = list.head; node != nullptr; node = node->next) delete static_cast<T*>(node->item);
  PtrListClear(list);
}

// Calls `each` for the first `count` items of a list; false when it holds fewer.
template <class Each>
bool ForCount(const PtrList& list, std::int32_t count, Each each) {
  const PtrListNode* node = list.head;
  // A negative count runs no turn and gives true, so a caller has to test for it itself. A list
  // longer than count is accepted and its further items are not visited.
  for (std::int32_t i = 0; i < count; ++i, node = node->next) {
    if (node == nullptr || node->item == nullptr) return false;
    each(node->item);
  }
  return true;
}

// --- 01c: the event-slot table and the deck ------------------------------------------

bool Encode01(Bytes& out) {
  WriteEventSlotImage(out);
  return true;
}

// Only a short or long image is refused here: a slot with values out of
// range is emptied when the image is committed, the others are kept.
bool Decode01(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  if (size != EventSlotTableSaveSize) return false;
  stage.eventSlots.assign(image, image + size);
  return true;
}

// --- 02c: the game header and the other-world block ------------------------------------

bool Encode02(Bytes& out) {
  std::uint8_t header[GameHeaderSize];
  WriteGameHeaderImage(g_GameHeader, header);
  PartWriter w(out);
  w.Put(header, sizeof header);
#if defined(ORV_EDITION_DELUXE)
  w.Value(g_OtherWorldBlock);
#endif
  return true;
}

bool Decode02(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  // This one size test stands for both pieces: the header and, in the deluxe edition, the
  // other-world block copied from right behind it.
  if (size != GameHeaderSaveSize) return false;
  ReadGameHeaderImage(stage.header, image);
#if defined(ORV_EDITION_DELUXE)
  std::memcpy(&stage.otherWorld, image + GameHeaderSize, sizeof stage.otherWorld);
#endif
  return true;
}

// --- 03c: the worlds -------------------------------------------------------------------

constexpr std::size_t WorldCellsAt = offsetof(WorldRecordImage, cellsPlaceholder);          // 53
// On disk the cells stand in place of a four-byte placeholder, so the tail resumes at 53 + 4 = 57
// and runs 646 bytes up to the blocks' placeholder at 703. The blocks follow there in the same
// way.
constexpr std::size_t WorldTailAt = WorldCellsAt + 4;                                         // 57
constexpr std::size_t WorldBlocksAt = offsetof(WorldRecordImage, blocksPlaceholder);        // 703
constexpr std::size_t WorldTailSize = WorldBlocksAt - WorldTailAt;                            // 646
static_assert(WorldCellsAt == 53 && WorldTailSize == 646);

bool EncodeWorld(const WorldRecord& world, Bytes& out) {
  // The byte counts go to disk inside the record, and DecodeWorld relies on them to find where the
  // cells and blocks end. A count that differs from its vector would shift everything read after
  // it, so the save is refused instead.
  if (world.cellBytes < 0 || world.cells.size() * sizeof(WorldCell) != static_cast<std::size_t>(world.cellBytes) ||
      world.blockBytes < 0 || world.blocks.size() * sizeof(RegionBlock) != static_cast<std::size_t>(world.blockBytes))
    return false;
  std::uint8_t image[WorldRecordSize];
  WriteWorldRecordImage(world, image);
  PartWriter w(out);
  w.Put(image, WorldCellsAt);
  w.Put(world.cells.data(), static_cast<std::size_t>(world.cellBytes));
  w.Put(image + WorldTailAt, WorldTailSize);
  w.Put(world.blocks.data(), static_cast<std::size_t>(world.blockBytes));
  return true;
}

// A world is empty, or has the size of its index with all its cells and blocks.
bool WorldShapeValid(const WorldRecord& w, int index) {
  // The products are taken in 64 bits, so that large dimensions from a damaged file cannot wrap
  // round to a count that happens to match.
  const std::int64_t cells = std::int64_t{w.width} * w.height;
  const std::int64_t blocks = std::int64_t{w.blocksPerRow} * w.blocksPerColumn;
  if (w.cellCount != cells || w.cellBytes != cells * std::int64_t{sizeof(WorldCell)}) return false;
  if (w.blockCount != blocks || w.blockBytes != blocks * std::int64_t{sizeof(RegionBlock)}) return false;
  // A product of zero does not rule out a negative side: width 0 and height -5 also give 0 cells.
  // Hence the separate sign tests for an empty world.
  if (cells == 0 && blocks == 0) return w.width >= 0 && w.height >= 0 && w.blocksPerRow >= 0 && w.blocksPerColumn >= 0;
  // A world with cells but no blocks, or the reverse, also ends up here and fails, because both
  // pairs of dimensions must follow from the edge length of its index.
  const int edge = WorldWidthOf(index);
  return w.width == edge && w.height == edge && w.blocksPerRow == edge / WorldBlockEdge &&
         w.blocksPerColumn == edge / WorldBlockEdge;
}

// Fills the fixed image in two steps around the cells, since the size of the blocks is taken only
// after the tail has been read. The skipped placeholders stay zero from the initialiser. The
// record's fields are set last, and then the shape is judged as a whole.
bool DecodeWorld(ByteReader& in, WorldRecord& world, int index) {
  std::uint8_t image[WorldRecordSize] = {};
  std::int32_t cellBytes, blockBytes;
  if (!in.Raw(image, WorldCellsAt)) return false;
  std::memcpy(&cellBytes, image + offsetof(WorldRecordImage, cellBytes), 4);
  // The size is compared with the bytes left before the vector grows, so a damaged count cannot
  // ask for a huge allocation. The remainder test refuses a size that would end inside a cell.
  if (cellBytes < 0 || static_cast<std::size_t>(cellBytes) > in.Left() || cellBytes % sizeof(WorldCell) != 0) return false;
  world.cells.resize(static_cast<std::size_t>(cellBytes) / sizeof(WorldCell));
  if (!in.Raw(world.cells.data(), static_cast<std::size_t>(cellBytes))) return false;
  if (!in.Raw(image + WorldTailAt, WorldTailSize)) return false;
  std::memcpy(&blockBytes, image + offsetof(WorldRecordImage, blockBytes), 4);
  if (blockBytes < 0 || static_cast<std::size_t>(blockBytes) > in.Left() || blockBytes % sizeof(RegionBlock) != 0)
    return false;
  world.blocks.resize(static_cast<std::size_t>(blockBytes) / sizeof(RegionBlock));
  if (!in.Raw(world.blocks.data(), static_cast<std::size_t>(blockBytes))) return false;
  ReadWorldRecordImage(world, image);
  return WorldShapeValid(world, index);
}

// The bytes EncodeWorld appends, so that the part is allocated once.
std::size_t WorldImageBytes(const WorldRecord& world) {
  return WorldCellsAt + WorldTailSize + world.cells.size() * sizeof(WorldCell) +
         world.blocks.size() * sizeof(RegionBlock);
}

bool Encode03(Bytes& out) {
#if defined(ORV_EDITION_DELUXE)
  SaveCurrentWorld();  // the stored worlds carry every change of play
  std::size_t bytes = out.size();
  for (const WorldRecord& world : g_WorldSlots) bytes += WorldImageBytes(world);
  out.reserve(bytes);
  for (const WorldRecord& world : g_WorldSlots)
    if (!EncodeWorld(world, out)) return false;
  return true;
#else
  out.reserve(out.size() + WorldImageBytes(g_World));
  return EncodeWorld(g_World, out);
#endif
}

bool Decode03(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  ByteReader in(image, size);
  for (int i = 0; i < WorldCount; ++i)
    if (!DecodeWorld(in, stage.worlds[i], i)) return false;
  if (!in.AtEnd()) return false;
  // A copy, not a move: in the deluxe edition worlds[0] still goes into the stored worlds at
  // commit, while this one becomes the current world. CommitLoadStage sets the current index to 0
  // to match.
  stage.liveWorld = stage.worlds[0];
  return true;
}

// --- 04c: the scenario header, dungeons, floors and towns ---------------------------

constexpr std::size_t ScenarioDungeonsAt = offsetof(ScenarioHeaderImage, dungeonsPlaceholder);  // 69
constexpr std::size_t ScenarioTownsAt = offsetof(ScenarioHeaderImage, townsPlaceholder);        // 81
// 81 - (69 + 4) = 8: the bytes between the two placeholders, which on disk come after the last
// dungeon and before the first town.
constexpr std::size_t ScenarioMiddle = ScenarioTownsAt - (ScenarioDungeonsAt + 4);               // 8
constexpr std::size_t DungeonFloorsAt = offsetof(DungeonRecordImage, tail.floorsPlaceholder);
constexpr std::size_t DungeonObjectsAt = offsetof(DungeonRecordImage, tail.objectsPlaceholder);
constexpr std::size_t DungeonMiddle = DungeonObjectsAt - (DungeonFloorsAt + 4);
constexpr std::size_t FloorCellsAt = offsetof(FloorRecordImage, cellsPlaceholder);             // 88
constexpr std::size_t TownCellsAt = offsetof(TownRecordImage, tail.cellsPlaceholder);
constexpr std::size_t TownTail = TownRecordSize - (TownCellsAt + 4);
static_assert(ScenarioDungeonsAt == 69 && ScenarioMiddle == 8 && FloorCellsAt == 88 && DungeonMiddle == 8);
// The objects' placeholder is the last thing in a dungeon record, so no fixed bytes follow the
// objects. A field added behind it would be lost on saving, and this assertion stops the build
// first.
static_assert(DungeonObjectsAt + 4 == DungeonRecordSize);
// A town has one placeholder with 88 fixed bytes behind it. The part in front of it is four bytes
// longer in the deluxe edition, so the images of the two editions are not interchangeable.
static_assert(TownCellsAt == (IsDeluxe ? 117 : 113) && TownTail == 88);

// The encoders' test that a vector, its stored count and its stored byte size agree. With 3
// records of 8 bytes, only count 3 and bytes 24 pass.
template <class T>
bool VectorMatches(const std::vector<T>& v, std::int32_t count, std::int32_t bytes) {
  return count >= 0 && v.size() == static_cast<std::size_t>(count) &&
         std::int64_t{bytes} == std::int64_t{count} * std::int64_t{sizeof(T)};
}

bool EncodeFloor(const FloorRecord& floor, Bytes& out) {
  // The count passed is the vector's own length, so what this call tests is the stored byte size.
  if (!VectorMatches(floor.cells, static_cast<std::int32_t>(floor.cells.size()), floor.head.cellBytes)) return false;
  std::uint8_t image[FloorRecordSize];
  WriteFloorRecordImage(floor, image);
  PartWriter w(out);
  w.Put(image, FloorCellsAt);
  w.Put(floor.cells.data(), floor.cells.size() * sizeof(DungeonCell));
  return true;
}

bool EncodeDungeon(const DungeonRecord& d, Bytes& out) {
  // floorBytes counts whole records of FloorRecordSize, placeholder included. It is not the number
  // of bytes the floors take on disk, where the cells of the floors are written in between.
  // DecodeDungeon tests the same relation.
  if (d.floorCount < 0 || d.floors.size() != static_cast<std::size_t>(d.floorCount) ||
      std::int64_t{d.floorBytes} != std::int64_t{d.floorCount} * std::int64_t{FloorRecordSize} ||
      !VectorMatches(d.objects, d.objectCount, d.objectBytes))
    return false;
  std::uint8_t image[DungeonRecordSize];
  WriteDungeonRecordImage(d, image);
  PartWriter(out).Put(image, DungeonFloorsAt);
  for (const FloorRecord& floor : d.floors)
    if (!EncodeFloor(floor, out)) return false;
  PartWriter w(out);
  // The eight bytes between the placeholders have to follow the last floor, because DecodeDungeon
  // learns the number of objects only after reading them.
  w.Put(image + DungeonFloorsAt + 4, DungeonMiddle);
  w.Put(d.objects.data(), d.objects.size() * sizeof(WarpObject));
  return true;
}

bool EncodeTown(const TownRecord& t, Bytes& out) {
  if (!VectorMatches(t.cells, t.cellCount, t.cellBytes)) return false;
  std::uint8_t image[TownRecordSize];
  WriteTownRecordImage(t, image);
  PartWriter w(out);
  w.Put(image, TownCellsAt);
  w.Put(t.cells.data(), t.cells.size() * sizeof(TownCell));
  w.Put(image + TownCellsAt + 4, TownTail);
  return true;
}

// The bytes Encode04 appends, so that the part is allocated once.
std::size_t ScenarioImageBytes(const ScenarioHeader& s) {
  // These sums must follow what Encode04 and its helpers write. The result only sizes the
  // reservation, so a wrong sum costs a reallocation or spare memory and leaves the image itself
  // unchanged.
  std::size_t bytes = ScenarioDungeonsAt + ScenarioMiddle;
  for (const DungeonRecord& d : s.dungeons) {
    bytes += DungeonFloorsAt + DungeonMiddle + d.objects.size() * sizeof(WarpObject);
    for (const FloorRecord& floor : d.floors) bytes += FloorCellsAt + floor.cells.size() * sizeof(DungeonCell);
  }
  for (const TownRecord& t : s.towns) bytes += TownCellsAt + TownTail + t.cells.size() * sizeof(TownCell);
  return bytes;
}

bool Encode04(Bytes& out) {
  const ScenarioHeader& s = g_ScenarioHeader;
  // As in a dungeon, dungeonBytes and townBytes are the record count times the fixed record size,
  // leaving out the cells, floors and objects inside. A mismatch is refused before anything is
  // appended.
  if (s.dungeonCount < 0 || s.dungeons.size() != static_cast<std::size_t>(s.dungeonCount) ||
      std::int64_t{s.dungeonBytes} != std::int64_t{s.dungeonCount} * DungeonRecordSize || s.townCount < 0 ||
      s.towns.size() != static_cast<std::size_t>(s.townCount) ||
      std::int64_t{s.townBytes} != std::int64_t{s.townCount} * TownRecordSize)
    return false;
  out.reserve(out.size() + ScenarioImageBytes(s));
  std::uint8_t image[ScenarioHeaderSize];
  WriteScenarioHeaderImage(s, image);
  PartWriter(out).Put(image, ScenarioDungeonsAt);
  for (const DungeonRecord& d : s.dungeons)
    if (!EncodeDungeon(d, out)) return false;
  PartWriter(out).Put(image + ScenarioDungeonsAt + 4, ScenarioMiddle);
  for (const TownRecord& t : s.towns)
    if (!EncodeTown(t, out)) return false;
  return true;
}

// Reads `bytes` bytes of records of type T, after checking that they are
// `count` records and that the file holds them.
template <class T>
bool ReadArray(ByteReader& in, std::int32_t count, std::int32_t bytes, std::vector<T>& out) {
  // Once count is not negative and bytes equals its product, bytes cannot be negative either, so
  // the cast in the last test is sound. The comparison with what is left comes before the resize,
  // which keeps a false count from allocating.
  if (count < 0 || std::int64_t{bytes} != std::int64_t{count} * std::int64_t{sizeof(T)} ||
      static_cast<std::size_t>(bytes) > in.Left())
    return false;
  out.resize(static_cast<std::size_t>(count));
  return in.Raw(out.data(), static_cast<std::size_t>(bytes));
}

bool DecodeFloor(ByteReader& in, FloorRecord& floor) {
  std::uint8_t image[FloorRecordSize] = {};
  if (!in.Raw(image, FloorCellsAt)) return false;
  ReadFloorRecordImage(floor, image);
  const FloorRecordImage& h = floor.head;
  // ReadArray ties the cell count to the byte size; this ties it to the dimensions. Without it a
  // floor could claim 50 by 50 and bring only a handful of cells.
  if (h.width < 0 || h.height < 0 || std::int64_t{h.cellCount} != std::int64_t{h.width} * h.height) return false;
  return ReadArray(in, h.cellCount, h.cellBytes, floor.cells);
}

bool DecodeDungeon(ByteReader& in, DungeonRecord& d) {
  std::uint8_t image[DungeonRecordSize] = {};
  if (!in.Raw(image, DungeonFloorsAt)) return false;
  ReadDungeonRecordImage(d, image);
  // A floor takes at least its 88 fixed bytes, so the remaining length limits how many there can
  // be: 880 bytes left allow no more than 10. This is tested before the floors are allocated.
  if (d.floorCount < 0 || std::int64_t{d.floorBytes} != std::int64_t{d.floorCount} * std::int64_t{FloorRecordSize} ||
      static_cast<std::size_t>(d.floorCount) > in.Left() / FloorCellsAt)
    return false;
  d.floors.resize(static_cast<std::size_t>(d.floorCount));
  for (FloorRecord& floor : d.floors)
    if (!DecodeFloor(in, floor)) return false;
  if (!in.Raw(image + DungeonFloorsAt + 4, DungeonMiddle)) return false;
  // The image is read into the record a second time because the eight bytes that arrived after the
  // floors were still zero the first time. The object count and size used next come from this
  // read.
  ReadDungeonRecordImage(d, image);
  return ReadArray(in, d.objectCount, d.objectBytes, d.objects);
}

// The first read supplies the dimensions and cell count needed to get past the cells; the second
// brings in the 88 bytes stored behind them.
bool DecodeTown(ByteReader& in, TownRecord& t) {
  std::uint8_t image[TownRecordSize] = {};
  if (!in.Raw(image, TownCellsAt)) return false;
  ReadTownRecordImage(t, image);
  if (t.width < 0 || t.height < 0 || std::int64_t{t.cellCount} != std::int64_t{t.width} * t.height) return false;
  if (!ReadArray(in, t.cellCount, t.cellBytes, t.cells)) return false;
  if (!in.Raw(image + TownCellsAt + 4, TownTail)) return false;
  ReadTownRecordImage(t, image);
  return true;
}

bool Decode04(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  ByteReader in(image, size);
  std::uint8_t head[ScenarioHeaderSize] = {};
  ScenarioHeader& s = stage.scenario;
  if (!in.Raw(head, ScenarioDungeonsAt)) return false;
  ReadScenarioHeaderImage(s, head);
  // Each dungeon takes at least its fixed bytes on disk.
  if (s.dungeonCount < 0 || std::int64_t{s.dungeonBytes} != std::int64_t{s.dungeonCount} * DungeonRecordSize ||
      static_cast<std::size_t>(s.dungeonCount) > in.Left() / (DungeonRecordSize - 8))
    return false;
  s.dungeons.resize(static_cast<std::size_t>(s.dungeonCount));
  for (DungeonRecord& d : s.dungeons)
    if (!DecodeDungeon(in, d)) return false;
  RestoreDungeonWorlds(s.dungeons);
  if (!in.Raw(head + ScenarioDungeonsAt + 4, ScenarioMiddle)) return false;
  const std::int32_t dungeons = s.dungeonCount, dungeonBytes = s.dungeonBytes;
  // Read again now that the eight middle bytes have been filled in. The town checks below depend
  // on this read, as those bytes were zero in the first one.
  ReadScenarioHeaderImage(s, head);
  s.dungeonCount = dungeons;
  s.dungeonBytes = dungeonBytes;
  // The one unwritten placeholder makes a town at least TownRecordSize - 4 bytes on disk. Dividing
  // by four less gives a slightly looser limit, which still bounds the allocation and refuses no
  // complete file.
  if (s.townCount < 0 || std::int64_t{s.townBytes} != std::int64_t{s.townCount} * TownRecordSize ||
      static_cast<std::size_t>(s.townCount) > in.Left() / (TownRecordSize - 8))
    return false;
  s.towns.resize(static_cast<std::size_t>(s.townCount));
  for (TownRecord& t : s.towns)
    if (!DecodeTown(in, t)) return false;
  // Readers of later parts that take the context, such as that of 08c, find the staged scenario
  // through this pointer, so 04c must be decoded before them. It points into the stage itself, and
  // after the commit's swap it leads to the replaced scenario.
  stage.context.scenario = &stage.scenario;
  return in.AtEnd();
}

// --- 05c: the character table -------------------------------------------------------

bool Encode05(Bytes& out) {
  // The vector is grown first and the table written into its last bytes. The address must be taken
  // after the resize, which may move the buffer.
  out.resize(out.size() + CharaTableImageSize);
  WriteCharaTableImage(out.data() + out.size() - CharaTableImageSize);
  return true;
}

// The image is the next serial at 0, the array's byte size at 4 and the character rows from 8 on.
// Both numbers are tested before the array is allocated.
bool Decode05(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  if (size != CharaTableImageSize) return false;
  std::int32_t bytes;
  std::memcpy(&stage.nextUnitSerial, image, 4);
  std::memcpy(&bytes, image + 4, 4);
  if (bytes != CharaArraySize || stage.nextUnitSerial < 0) return false;
  // Owned by the stage from here on. The commit swaps it with the live array, so ~LoadStage frees
  // either this one or the one it replaced, and both must come from new[].
  stage.charas = new (std::nothrow) CharaRecord[CharaCount];
  if (stage.charas == nullptr) return false;
  ReadUnitRowImage(image + 8, sizeof(CharaRecord), offsetof(CharaRecord, unit), CharaCount, stage.charas);
  return true;
}

// --- 06c: the party, the followers, the allies and the encounter groups -------------

bool Encode06(Bytes& out) {
  PartWriter w(out);
  w.Value(g_PartyRecord);
  w.Value(g_Followers.nextId);
  w.Value(g_Followers.count);
  const bool followers = ForCount(g_Followers.list, g_Followers.count, [&](void* item) {
    std::uint8_t entry[FollowerEntryImageSize];
    WriteFollowerEntryImage(*static_cast<const FollowerEntry*>(item), entry);
    w.Put(entry, sizeof entry);
  });
  // The sign is tested apart from the walk, since ForCount gives true for a negative count. Bytes
  // already appended are left in the vector, so a caller must drop the image when an encoder
  // fails.
  if (g_Followers.count < 0 || !followers) return false;
  std::uint8_t allies[AllyCombatantsSize];
  WriteUnitRowImage(g_Followers.allies, sizeof(Combatant), 0, AllyCombatantCount, allies);
  w.Put(allies, sizeof allies);
  if (g_EncounterGroups.count != g_EncounterGroups.list.count) return false;
  WriteEncounterGroupImage(out);
  return true;
}

bool Decode06(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  ByteReader in(image, size);
  std::int32_t followers;
  if (!in.Value(stage.party) || !in.Value(stage.nextFollowerId) || !in.Count(followers, FollowerEntryImageSize))
    return false;
  for (std::int32_t i = 0; i < followers; ++i) {
    const std::uint8_t* entry = in.Take(FollowerEntryImageSize);
    auto* e = new (std::nothrow) FollowerEntry;
    if (e == nullptr) return false;
    ReadFollowerEntryImage(*e, entry);
    // Until the append succeeds the entry belongs to this function, hence the delete. Afterwards
    // the stage's list owns it, and the later returns of false leave it to ~LoadStage.
    if (!PtrListAppend(stage.followers, e)) {
      delete e;
      return false;
    }
    // A follower of the table must name one of its characters.
    if (e->kind == 0 && (e->value1 < 0 || e->value1 >= CharaCount)) return false;
  }
  const std::uint8_t* allies = in.Take(AllyCombatantsSize);
  if (allies == nullptr) return false;
  ReadUnitRowImage(allies, sizeof(Combatant), 0, AllyCombatantCount, stage.allies);
  if (!ReadEncounterGroupImage(in, stage.groups)) return false;
  return in.AtEnd();
}

// --- 07c-14c: the record groups that keep their own images --------------------------

template <PartImageWriter Write>
bool EncodeExternal(Bytes& out) {
  const Bytes image = Write();
  PartWriter(out).Put(image.data(), image.size());
  return true;
}

// Read returns the staged records, or null to refuse the image. Index is the place in
// stage.external and must be different for each group: 0 is held by the letters, 1 by the keys and
// 2 by the items.
template <int Index, PartImageReader Read>
bool DecodeExternal(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  stage.external[Index] = Read(image, size, stage.context);
  return stage.external[Index] != nullptr;
}

// The letters are read by their own reader into the live lists, which are
// set aside first in the same way.
void SwapLetters(LetterLists& other) noexcept {
  LetterLists& l = g_LetterLists;
  std::swap(l.nextSerial, other.nextSerial);
  std::swap(l.letterCount, other.letterCount);
  std::swap(l.boxCount, other.boxCount);
  std::swap(l.deliveryCount, other.deliveryCount);
  std::swap(l.arrivalCount, other.arrivalCount);
  SwapPtrLists(l.letters, other.letters);
  SwapPtrLists(l.box, other.box);
  SwapPtrLists(l.deliveries, other.deliveries);
  SwapPtrLists(l.arrivals, other.arrivals);
}

// Holds the running game's letters while ReadLettersImage fills the live lists. Without a commit,
// the destructor empties the live lists and swaps the old ones back. With one, it first swaps, so
// that the old lists are live and are the ones emptied, and the second swap returns the new ones.
// While this object exists uncommitted, the live lists are not those of the running game.
struct LettersAside final : StagedPartImage {
  LetterLists aside;
  bool committed = false;
  LettersAside() { SwapLetters(aside); }
  ~LettersAside() override {
    // The lists that lose are freed through the live name.
    if (committed) SwapLetters(aside);
    ResetLetters();
    SwapLetters(aside);
  }
  void Commit() noexcept override { committed = true; }
};

bool Decode07(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  // The live lists must be set aside before the reader runs. The test keeps a second call from
  // setting aside lists that are already staged ones.
  if (stage.external[0] == nullptr) stage.external[0] = std::make_unique<LettersAside>();
  return ReadLettersImage(image, size) != 0;
}

// The item registry and containers are read by their own readers into the
// live records. The reader of save file 09 sets the live ones aside first; unless the load
// commits they are put back, so a failed load leaves them as they were.
void SwapItems(ItemRegistry& registry, ItemContainers& containers) noexcept {
  std::swap(registry.nextSerial, g_ItemRegistry.nextSerial);
  std::swap(registry.dense, g_ItemRegistry.dense);
  registry.records.swap(g_ItemRegistry.records);
  std::swap(containers, g_ItemContainers);
}

// Does for the items what LettersAside does for the letters, but needs no reset: after a commit
// the new records simply stay live, and the old ones are destroyed with these members.
struct ItemsAside final : StagedPartImage {
  ItemRegistry registry;
  ItemContainers containers;
  bool committed = false;
  ItemsAside() { SwapItems(registry, containers); }
  ~ItemsAside() override {
    // Done on both paths, because one of the two sets of items is about to disappear whichever way
    // the load ended.
    ForgetItemCursors();
    if (!committed) SwapItems(registry, containers);
  }
  void Commit() noexcept override { committed = true; }
};
// One ItemsAside serves the six parts 09c-14c, so they are committed or put back together.
constexpr int ItemsAsideIndex = 2;

template <PartImageWriter Write>
bool EncodeItems(Bytes& out) {
  return EncodeExternal<Write>(out);
}

bool Decode09(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  if (stage.external[ItemsAsideIndex] == nullptr) stage.external[ItemsAsideIndex] = std::make_unique<ItemsAside>();
  return ReadItemRegistryImage(image, size) != 0;
}

// Parts 10c-14c read into the records part 09c set aside room for.
template <int (*Read)(const std::uint8_t*, std::size_t)>
bool DecodeItemLists(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  // Without the records set aside by 09c, Read would write over the running game's containers, so
  // the part is refused when 09c has not been decoded.
  return stage.external[ItemsAsideIndex] != nullptr && Read(image, size) != 0;
}

// --- 15c, 16c: the scenario's event and met bitsets ---------------------------------

constexpr std::int32_t ScenarioBitCount = 400;
// 400 bits at eight to a byte.
constexpr std::int32_t EventBitBytes = 50;

// The two bitsets share the bit count of 400, while each has its own byte size, which is therefore
// passed in.
bool EncodeBits(const ScenarioBitset& set, std::int32_t bytes, Bytes& out) {
  if (set.bytes == nullptr || set.bitCount != ScenarioBitCount || set.byteCount != bytes) return false;
  const Bytes image = BitsetImage(set);
  PartWriter(out).Put(image.data(), image.size());
  return true;
}

bool DecodeBits(const std::uint8_t* image, std::size_t size, std::int32_t bytes, std::uint8_t*& staged) {
  std::int32_t bitCount, byteCount;
  // The image is two four-byte counts and then the bits: 8 + 50 = 58 bytes for the event set. With
  // the size exact, the copies below stay inside the image.
  if (size != 8 + static_cast<std::size_t>(bytes)) return false;
  std::memcpy(&bitCount, image, 4);
  std::memcpy(&byteCount, image + 4, 4);
  if (bitCount != ScenarioBitCount || byteCount != bytes) return false;
  // staged refers to a member of the stage, so the array has an owner at once and ~LoadStage frees
  // it if a later part fails.
  staged = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)];
  if (staged == nullptr) return false;
  std::memcpy(staged, image + 8, static_cast<std::size_t>(bytes));
  return true;
}

bool Encode15(Bytes& out) { return EncodeBits(ScenarioEventBits, EventBitBytes, out); }
bool Decode15(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  return DecodeBits(image, size, EventBitBytes, stage.eventBits);
}
bool Encode16(Bytes& out) { return EncodeBits(MetCharaBits, MetCharaBitBytes, out); }
bool Decode16(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  return DecodeBits(image, size, MetCharaBitBytes, stage.metBits);
}

// --- 17c, 18c: the scene block and the special-quest state --------------------------

bool Encode17(Bytes& out) {
  PartWriter(out).Put(&g_SceneBlock, SceneBlockSaveSize);
  return true;
}
bool Decode17(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  // Ties the stage's buffer to the saved size, so that the copy here and the one at commit cover
  // it exactly.
  static_assert(sizeof stage.sceneBlock == SceneBlockSaveSize);
  if (size != SceneBlockSaveSize) return false;
  std::memcpy(stage.sceneBlock, image, size);
  return true;
}

bool Encode18(Bytes& out) {
  WriteSpecialQuestImage(g_SpecialQuestState, out);
  return true;
}
bool Decode18(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  // The bytes stay raw until the commit, which cannot report a failure, so the length has to be
  // settled here.
  if (size != SpecialQuestStateSize) return false;
  stage.specialQuest.assign(image, image + size);
  return true;
}

// --- 20c: the map notes --------------------------------------------------------------

#if defined(ORV_EDITION_DELUXE)
bool Encode20(Bytes& out) { return WriteMapNoteListImage(g_MapNotes, out); }

bool Decode20(const std::uint8_t* image, std::size_t size, LoadStage& stage) {
  ByteReader in(image, size);
  // Bytes left over after the last note make the part invalid, as in the other parts read through
  // a ByteReader.
  return ReadMapNoteListImage(in, stage.notes) && in.AtEnd();
}
#endif

}  // namespace

const SavePartCodec SavePart01{1, "01c", Encode01, Decode01};
const SavePartCodec SavePart02{2, "02c", Encode02, Decode02};
const SavePartCodec SavePart03{3, "03c", Encode03, Decode03};
const SavePartCodec SavePart04{4, "04c", Encode04, Decode04};
const SavePartCodec SavePart05{5, "05c", Encode05, Decode05};
const SavePartCodec SavePart06{6, "06c", Encode06, Decode06};
const SavePartCodec SavePart07{7, "07c", EncodeExternal<LettersImage>, Decode07};
const SavePartCodec SavePart08{8, "08c", EncodeExternal<KeyPartImage>, DecodeExternal<1, ReadKeyPartImage>};
const SavePartCodec SavePart09{9, "09c", EncodeItems<ItemRegistryImage>, Decode09};
const SavePartCodec SavePart10{10, "10c", EncodeItems<TreasureListsImage>, DecodeItemLists<ReadTreasureListsImage>};
const SavePartCodec SavePart11{11, "11c", EncodeItems<LooseListsImage>, DecodeItemLists<ReadLooseListsImage>};
const SavePartCodec SavePart12{12, "12c", EncodeItems<TownStockImage>, DecodeItemLists<ReadTownStockImage>};
const SavePartCodec SavePart13{13, "13c", EncodeItems<PartyItemsImage>, DecodeItemLists<ReadPartyItemsImage>};
const SavePartCodec SavePart14{14, "14c", EncodeItems<StoredItemsImage>, DecodeItemLists<ReadStoredItemsImage>};
const SavePartCodec SavePart15{15, "15c", Encode15, Decode15};
const SavePartCodec SavePart16{16, "16c", Encode16, Decode16};
const SavePartCodec SavePart17{17, "17c", Encode17, Decode17};
const SavePartCodec SavePart18{18, "18c", Encode18, Decode18};
#if defined(ORV_EDITION_DELUXE)
const SavePartCodec SavePart20{20, "20c", Encode20, Decode20};
#endif

// The order is binding: 04c comes before the parts that use the context, and 09c before 10c-14c.
// CheckSlotImage finds no part numbers in its data and depends on this order too. SlotPartCount
// must equal the number of entries, since a shortfall would leave null pointers at the end.
const SavePartCodec* const SlotParts[SlotPartCount] = {
    &SavePart01, &SavePart02, &SavePart03, &SavePart04, &SavePart05, &SavePart06, &SavePart07,
    &SavePart08, &SavePart09, &SavePart10, &SavePart11, &SavePart12, &SavePart13, &SavePart14,
    &SavePart15, &SavePart16, &SavePart17, &SavePart18,
#if defined(ORV_EDITION_DELUXE)
    &SavePart20,
#endif
};

LoadStage::LoadStage() = default;

// After a failed load this frees the staged records; after a commit it frees the replaced ones,
// which the swaps left here. The letters and items are settled by the destructors of
// stage.external, which run after this body.
LoadStage::~LoadStage() {
  delete[] charas;
  FreeList<FollowerEntry>(followers);
  delete[] eventBits;
  delete[] metBits;
}

// Has no way to report failure, so it may be called only when the parts have all been decoded and
// StagedPartsDisagree found nothing. The large records are swapped, which leaves the old ones in
// the stage for its destructor, and pointers are bound last, when the records they lead to are in
// place.
void CommitLoadStage(LoadStage& stage) noexcept {
  ReadEventSlotImage(stage.eventSlots.data(), stage.eventSlots.size());
  g_GameHeader = stage.header;
#if defined(ORV_EDITION_DELUXE)
  g_OtherWorldBlock = stage.otherWorld;
#endif
#if defined(ORV_EDITION_DELUXE)
  for (int i = 0; i < WorldCount; ++i) std::swap(g_WorldSlots[i], stage.worlds[i]);
  CurrentWorldIndex = 0;
#endif
  std::swap(g_World, stage.liveWorld);
  std::swap(g_ScenarioHeader, stage.scenario);

  std::swap(g_CharaTable.records, stage.charas);
  g_CharaTable.nextSerial = stage.nextUnitSerial;
  g_CharaTable.byteSize = CharaArraySize;

  g_PartyRecord = stage.party;
  g_Followers.nextId = stage.nextFollowerId;
  SwapPtrLists(g_Followers.list, stage.followers);
  // Taken from the list that was swapped in, so the count and the nodes agree, as Encode06 needs
  // at the next save.
  g_Followers.count = g_Followers.list.count;
  std::memcpy(static_cast<void*>(g_Followers.allies), stage.allies, sizeof stage.allies);
  CommitEncounterGroupImage(stage.groups);

  // For letters and items this only marks the staged records as the ones to keep, since they are
  // live already.
  for (auto& part : stage.external)
    if (part != nullptr) part->Commit();

  std::swap(ScenarioEventBits.bytes, stage.eventBits);
  ScenarioEventBits.bitCount = ScenarioBitCount;
  ScenarioEventBits.byteCount = EventBitBytes;
  std::swap(MetCharaBits.bytes, stage.metBits);
  MetCharaBits.bitCount = ScenarioBitCount;
  MetCharaBits.byteCount = MetCharaBitBytes;

  std::memcpy(&g_SceneBlock, stage.sceneBlock, SceneBlockSaveSize);
  ReadSpecialQuestImage(stage.specialQuest.data(), stage.specialQuest.size(), &g_SpecialQuestState);
#if defined(ORV_EDITION_DELUXE)
  std::swap(g_MapNotes, stage.notes);
#endif

  // Pointers into the records are bound to the committed ones.
  RebindEventSlotEvents();
  for (PtrListNode* node = g_Followers.list.head; node != nullptr; node = node->next) {
    auto* e = static_cast<FollowerEntry*>(node->item);
    // Saved followers carry numbers, not addresses. Kind 0 indexes the character table just
    // committed, within the range Decode06 checked; other kinds are looked up by their three
    // values. Before the swap of the table this would bind to characters about to be freed.
    e->unit = e->kind == 0 ? GetCharaUnit(e->value1) : FindEventFollowerUnit(e->value1, e->value2, e->value3);
  }
}

namespace {

// The floors of each dungeon of part 04c, as a per-dungeon list counts them.
template <class PerDungeon>
bool FitsTheDungeons(const PerDungeon& lists, const ScenarioHeader& s) {
  // Both levels must match exactly: for dungeons of 3 and 5 floors, only two lists of 3 and 5
  // entries pass.
  if (lists.size() != s.dungeons.size()) return false;
  for (std::size_t d = 0; d < lists.size(); ++d)
    if (lists[d].size() != s.dungeons[d].floors.size()) return false;
  return true;
}

}  // namespace

// Tests what no single decoder can see, namely whether the parts belong together, and returns the
// first conflict or an empty string. Call it after the last part is decoded and before the commit:
// the item parts are then in the live containers, and stage.scenario still holds the loaded
// scenario.
std::string StagedPartsDisagree(const LoadStage& stage) {
  const ScenarioHeader& s = stage.scenario;
  const std::size_t towns = s.towns.size();
  // Parts 10c-14c are staged in the live containers (the live ones are set aside).
  const ItemContainers& c = g_ItemContainers;
  if (c.townItems.size() != towns || !FitsTheDungeons(c.floorItems, s))
    return "part 10c (treasure) does not fit the towns and dungeons of part 04c";
  if (c.levelBandItems.size() != LevelBandCount || !FitsTheDungeons(c.floorLooseItems, s))
    return "part 11c (loose items) does not fit the dungeons of part 04c";
  if (c.townStock.size() != towns) return "part 12c (stock) does not fit the towns of part 04c";
  // The party record is packed: its slots are read through a copy.
  std::int32_t slots[std::size(PartyRecord{}.slots)];
  std::memcpy(slots, reinterpret_cast<const unsigned char*>(&stage.party) + offsetof(PartyRecord, slots), sizeof slots);
  for (std::int32_t id : slots)
    if (id != NoPartySlot && (id < 0 || id >= CharaCount)) return "part 06c names a party member part 05c lacks";
  SceneBlock scene;
  std::memcpy(&scene, stage.sceneBlock, sizeof scene);
  // Only a party in a town or a dungeon is tested; for other kinds of location these indexes are
  // not looked at.
  if (scene.locationKind == LocationTown &&
      (scene.worldPlaceIndex < 0 || static_cast<std::size_t>(scene.worldPlaceIndex) >= towns))
    return "part 17c puts the party in a town part 04c lacks";
  // The order matters: the dungeon index is proved in range before it selects the dungeon whose
  // floors are counted. Floors count from 0, so a dungeon of 5 accepts 0 to 4.
  if (scene.locationKind == LocationDungeon &&
      (scene.dungeonIndex < 0 || static_cast<std::size_t>(scene.dungeonIndex) >= s.dungeons.size() ||
       scene.dungeonFloor < 0 ||
       static_cast<std::size_t>(scene.dungeonFloor) >= s.dungeons[static_cast<std::size_t>(scene.dungeonIndex)].floors.size()))
    return "part 17c puts the party on a dungeon floor part 04c lacks";
  return {};
}

int CheckSlotImage(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  // The stage is dropped on return without a commit, which puts the live letters and items back.
  // They are swapped out while the check runs, so nothing else may use them in the meantime.
  LoadStage stage;
  for (const SavePartCodec* part : SlotParts) {
    std::uint32_t length;
    if (!in.Value(length) || length > in.Left()) return 0;
    const std::uint8_t* bytes = in.Take(length);
    // A null pointer is accepted only for a part of length 0; whether an empty part is valid is
    // left to its decoder.
    if (length != 0 && bytes == nullptr) return 0;
    if (!part->decode(bytes, length, stage)) return 0;
  }
  return in.AtEnd() && StagedPartsDisagree(stage).empty() ? 1 : 0;
}

// Writes a four-byte length and then the bytes for each part, the form CheckSlotImage reads. Parts
// of 3 and 0 bytes give 4 + 3 + 4 + 0 = 11 bytes. The parts must come in the order of SlotParts,
// and a length has to fit in 32 bits.
std::vector<std::uint8_t> MakeSlotImage(const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> out;
  PartWriter w(out);
  for (const auto& part : parts) {
    w.Value(static_cast<std::uint32_t>(part.size()));
    w.Put(part.data(), part.size());
  }
  return out;
}
