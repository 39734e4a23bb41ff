#pragma once
// A slot's own copy of its summary, "orv1NN.sum" beside its parts: the
// 64-byte ScenarioSlot, then an FNV-1a of those bytes. It is written in the
// same set as the parts, so it always describes the game they hold; the
// system file, written apart from the sets, may lag behind it (a kill between
// the two, another process writing its own copy) and is corrected from it.
// A slot saved without it (by an earlier build) has what its parts say.
//
// Since the parts' checks were added the file goes on with a list: the
// magic "PRTS", the scenario code of the parts (5 bytes), a count byte, then
// per file of the set that a load reads (every save part and, when the slot
// has one, the prologue 19c) its suffix in 4 bytes (zero-padded), its length
// (uint32) and its FNV-1a (uint64); last an FNV-1a of the list's bytes (the
// summary keeps its own).
// A load refuses a part whose length or hash differs.
//
// The format's versions. Every version begins with the summary and its
// FNV-1a (the 72 bytes of version 1).
//   1  the 72 bytes alone (the parts go unchecked);
//   2  the list after the magic "PRTS", as above;
//   3  the magic "SUMV" and the version (uint16), then the list as version 2
//      has it from its scenario code on; the list's FNV-1a covers the magic
//      and the version too;
//   4  as version 3, with every hash (the summary's, the list's and each
//      file's) from FNV-1a's own offset basis; versions 1-3 hashed from
//      EarlySlotHashBasis (SlotHashBasis.h), and their files are checked
//      from it.
// Versions 1 and 2 do not write their number: they are told apart by the
// size and the magic. A save writes SlotSummaryFormatVersion; a file of a
// version this build does not read is refused whole, as a damaged one is
// (the slot shows what its parts say, a load checks none of them).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/save/ScenarioSlots.h"

inline constexpr const char* SlotSummarySuffix = ".sum";
inline constexpr int SlotSummaryFormatVersion = 4;
// The versions ParseSlotSummaryFile reads.
inline constexpr int SlotSummaryVersionsRead[] = {1, 2, 3, SlotSummaryFormatVersion};
inline constexpr std::size_t SlotSummaryFileSize = sizeof(ScenarioSlot) + 8;
// The largest file with a list (every part and the prologue): the magic, the
// version, the code, the count, the entries and the list's FNV-1a.
inline constexpr std::size_t SlotSummaryFileLimit = SlotSummaryFileSize + 4 + 2 + 5 + 1 + 24 * 16 + 8;

// What a save wrote of one file of its set.
struct SlotPartCheck {
  const char* suffix;  // one of the table's suffixes or the prologue's
  std::uint32_t length;
  std::uint64_t hash;  // FNV-1a of the whole file
};
struct SlotSummaryFile {
  ScenarioSlot summary{};
  int version = 1;  // of the format read or to write; 1: without the list
  std::uint8_t code[5]{};
  std::vector<SlotPartCheck> parts;
  // The file lists its set's parts.
  bool Listed() const { return version >= 2; }
  // The entry of a file, or null.
  const SlotPartCheck* Find(const char* suffix) const;
  // The hash of a file's bytes as this version's list has it.
  std::uint64_t HashOf(const std::vector<std::uint8_t>& bytes) const;
};

// Version 1 (the summary alone), and the file in its version (one of those
// read).
std::vector<std::uint8_t> SlotSummaryImage(const ScenarioSlot& summary);
std::vector<std::uint8_t> SlotSummaryImage(const SlotSummaryFile& file);
// The entry of a file in the list a save writes.
SlotPartCheck CheckOfPart(const char* suffix, const std::vector<std::uint8_t>& bytes);
// Whether ParseSlotSummaryFile reads files of that version.
bool ReadsSlotSummaryVersion(int version);
// The version the bytes say they are of, whether this build reads it or
// not (the file may still be damaged); 0 when they say none.
int SlotSummaryFileVersion(const std::uint8_t* bytes, std::size_t size);
// 1 when the bytes are a whole summary file of a version this build reads;
// a list must name every save part once (and the prologue at most once).
int ParseSlotSummaryFile(const std::uint8_t* bytes, std::size_t size, SlotSummaryFile* out);
// Copies a name into a summary field of `size` bytes, always terminated.
void CopySummaryName(char* to, std::size_t size, const char* from, std::size_t fromSize);
// Whether the file at `gamePath` is the one the list names for `suffix`:
// its length, and its hash as the list's version takes it.
bool FileAsListed(const std::string& gamePath, const SlotSummaryFile& list, const char* suffix);
// Whether most of the slot's parts are as the summary file's list has them:
// the file is then the slot's own, and a part that differs is at fault; a
// summary file taken from another slot or save fits few or none.
bool SummaryListFitsTheSlot(int slot, const SlotSummaryFile& own);
// The slot's summary file (after its set was recovered); 1 when it is there
// and whole.
int ReadSlotSummaryList(int slot, SlotSummaryFile* out);
// Why the slot's summary file was not read: for a file that reads, that it
// is of a version this build does not read, or else "is damaged"; else what
// stands in its place ("is missing", "is a link to a device, not a file",
// ...).
std::string SlotSummaryFileFault(int slot);

// The difficulty a game's own records show: sixteen dungeons are made only
// at difficulty 3, and only difficulty 1 starts with every met bit set (the
// byte of bits 400-407 stays full: meetings set at most 401 and 402 of it).
int DifficultyOfRecords(std::int32_t dungeonCount, const std::uint8_t* metBits, std::size_t metBytes);

// What the slot's parts say of it: the code, the title (the first world's
// name), the hero's name and level and the difficulty; the wizard's options,
// the save count and the cleared flag are not in them and stay 0. 1 when
// those parts were read and are sound.
int SummaryFromParts(int slot, ScenarioSlot* out);

// Puts each slot's own summary over the one the system file gave (the
// slots' sets recovered before). A summary file whose list the slot's parts
// fit stands even where part 02c, which names the scenario, is not as the
// list has it: that part is named as damaged, and the slot shows the
// summary. A slot whose own summary file is missing, damaged or names
// another scenario than its parts (one taken from another slot or save)
// takes what its parts say (code, title, hero, difficulty); the
// system file's options, save count and cleared mark stay only when it names
// the same scenario, and a correction is said on standard error. With
// `rebuild` (the system file could not be read) every slot starts empty. The
// number of slots whose summary came from their files.
int TakeSlotSummaries(bool rebuild);
