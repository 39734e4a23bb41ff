#pragma once
// The two story-text files and the buffers of a composition. A story-text
// file is a flat array of two-byte characters addressed by character index;
// a fragment is (index, length). One fragment buffer exists at a time, made
// before a composition and freed right after it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/story/StoryWriter.h"

inline constexpr std::size_t FragmentBufferSize = 8424;
inline constexpr int StoryFileMaxChars = static_cast<int>(FragmentBufferSize / 2);
inline constexpr std::size_t StoryTextBufferSize = 2048;

inline constexpr const char* StoryFileName35 = "Orv1035b";
inline constexpr const char* StoryFileName36 = "Orv1036b";

// The text block of a composed text: zeroed, StoryTextBufferSize bytes.
int AllocTextBuffer(char** out);
// Frees the block the pointer holds, if any, and sets it to null.
void FreeAndNull(char** pointer);

extern std::uint8_t* g_FragmentBuffer;
// Makes the zeroed fragment buffer (a second call keeps the one there).
int AllocFragmentBuffer();
void FreeFragmentBuffer();
// Fill the fragment buffer from the edition's data folder; nothing happens
// when the file cannot be opened.
void LoadStoryText35();
void LoadStoryText36();

// Reads a story file into a zeroed buffer of `size` bytes: at most `size`
// bytes, an odd last byte ignored. Answers the bytes taken (0 when the file
// is missing); what was not read stays zero and ends any text there.
std::size_t LoadStoryFile(const char* gamePath, std::uint8_t* buffer, std::size_t size);
// The same over bytes already in memory.
std::size_t ParseStoryFile(const std::uint8_t* bytes, std::size_t count, std::uint8_t* buffer, std::size_t size);

// A fragment of the fragment buffer.
int WriteFragment(StoryWriter& w, int index, int length);

// Name inserts: each copies the name whole and answers its length in
// characters; `overlap` characters of its end are then overwritten by the
// next piece (0 for a plain insert).
// The name the story uses (the unit name, or the birth name of a princess
// who goes by another face).
int InsertCharaName(StoryWriter& w, int id, int overlap = 0);
int InsertUnitName(StoryWriter& w, int id, int overlap = 0);
int InsertDungeonName(StoryWriter& w, int dungeon);
// The name of the region of the current world that holds cell (x, y).
int InsertRegionName(StoryWriter& w, int x, int y);

// Names read within their fields (a name without a terminator stops at the
// field's end); empty for a missing record. The story name and the birth
// name fall back on the unit name when the birth name is empty (a member who
// never lived under an alias).
std::string_view StoryCharaName(int id);
std::string_view StoryUnitName(int id);
std::string_view StoryBirthName(int id);
