/*
 * Loads a story-text file into one shared global buffer and feeds pieces of it, along with names
 * looked up from the character, dungeon and world tables, to a StoryWriter. The order matters:
 * AllocFragmentBuffer comes first, then one of the two loaders, then the fragment and name
 * inserts, and FreeFragmentBuffer last. Without the buffer a loader quietly does nothing. Failed
 * lookups give an empty name or return 0 rather than raising an error.
 */
#include "world/story/StoryFiles.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/FileObject.h"
#include "ui/common/Cp932Text.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/tables/CharaTable.h"

std::uint8_t* g_FragmentBuffer = nullptr;

int AllocTextBuffer(char** out) {
  // Overwrites whatever the pointer held without freeing it, so release an earlier block with
  // FreeAndNull first.
  if (out == nullptr) return 0;
  *out = static_cast<char*>(std::calloc(StoryTextBufferSize, 1));
  return *out != nullptr ? 1 : 0;
}

void FreeAndNull(char** pointer) {
  if (pointer == nullptr || *pointer == nullptr) return;
  std::free(*pointer);
  *pointer = nullptr;
}

int AllocFragmentBuffer() {
  if (g_FragmentBuffer == nullptr) g_FragmentBuffer = static_cast<std::uint8_t*>(std::calloc(FragmentBufferSize, 1));
  return g_FragmentBuffer != nullptr ? 1 : 0;
}

void FreeFragmentBuffer() {
  std::free(g_FragmentBuffer);
  // The null lets the next AllocFragmentBuffer make a fresh zeroed buffer instead of keeping a
  // dangling one.
  g_FragmentBuffer = nullptr;
}

// Bytes past the copied part are left as they were, so the terminating zeros must already be in
// the buffer.
std::size_t ParseStoryFile(const std::uint8_t* bytes, std::size_t count, std::uint8_t* buffer, std::size_t size) {
  if (buffer == nullptr) return 0;
  std::size_t n = count < size ? count : size;
  // Clearing the lowest bit rounds down to whole two-byte characters: 7 bytes become 6, while 8424
  // stays 8424.
  n &= ~std::size_t{1};  // an odd last byte is half a character
  if (bytes != nullptr && n != 0) std::memcpy(buffer, bytes, n);
  return bytes != nullptr ? n : 0;
}

std::size_t LoadStoryFile(const char* gamePath, std::uint8_t* buffer, std::size_t size) {
  FileObject f;
  if (!f.Open(gamePath, 0)) return 0;
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t got = 0;
  // A failed read counts as zero bytes, so a partial result never reaches the caller's buffer.
  if (!f.Read(bytes.data(), static_cast<std::uint32_t>(size), &got)) got = 0;
  f.Close();
  return ParseStoryFile(bytes.data(), got, buffer, size);
}

namespace {

void LoadIntoFragmentBuffer(const char* name) {
  if (g_FragmentBuffer == nullptr) return;
  const std::string path = std::string(DataFolder) + name;
  LoadStoryFile(path.c_str(), g_FragmentBuffer, FragmentBufferSize);
}

}  // namespace

void LoadStoryText35() { LoadIntoFragmentBuffer(StoryFileName35); }
void LoadStoryText36() { LoadIntoFragmentBuffer(StoryFileName36); }

int WriteFragment(StoryWriter& w, int index, int length) {
  // With no buffer the size passed is 0, which leaves the writer no source bytes to index.
  return w.Fragment(g_FragmentBuffer, g_FragmentBuffer != nullptr ? FragmentBufferSize : 0, index, length);
}

// The returned view owns no text, so use it before the storage behind it changes.
std::string_view StoryUnitName(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  return c != nullptr ? FieldText(c->unit.name, NameSize) : std::string_view{};
}

std::string_view StoryBirthName(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return {};
  // Only a member who lived under an alias was given a birth name; any other
  // bears her own name as her unit name.
  const std::string_view name = FieldText(c->birthName, NameSize);
  return name.empty() ? FieldText(c->unit.name, NameSize) : name;
}

std::string_view StoryCharaName(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return {};
  // GetCharaDisplayName answers one of the two fields; read it within it.
  // A princess whose birth name was never given goes by her unit name.
  const std::string_view name = FieldText(GetCharaDisplayName(id), NameSize);
  return name.empty() ? FieldText(c->unit.name, NameSize) : name;
}

int InsertCharaName(StoryWriter& w, int id, int overlap) { return w.Name(StoryCharaName(id), overlap); }
int InsertUnitName(StoryWriter& w, int id, int overlap) { return w.Name(StoryUnitName(id), overlap); }

int InsertDungeonName(StoryWriter& w, int dungeon) {
  const auto& list = g_ScenarioHeader.dungeons;
  if (dungeon < 0 || static_cast<std::size_t>(dungeon) >= list.size()) return 0;
  return w.Name(FieldText(list[static_cast<std::size_t>(dungeon)].name, sizeof list[0].name));
}

// Goes from cell to block to the block's name index to the region name, checking each index before
// using it; any failure inserts nothing and returns 0.
int InsertRegionName(StoryWriter& w, int x, int y) {
  if (!g_World.OnMap(x, y)) return 0;
  const int block = BlockIndexAt(x, y);
  if (block < 0 || static_cast<std::size_t>(block) >= g_World.blocks.size()) return 0;
  const int region = g_World.blocks[static_cast<std::size_t>(block)].nameIndex;
  if (region < 0 || region >= RegionNameCount) return 0;
  return w.Name(FieldText(g_World.regionNames[region], RegionNameSize));
}
