/*
 * Builds, checks and reads back the bytes of a slot's summary file, and settles at the end which
 * summary each entry of g_ScenarioSlots shows. The version number steers both directions: it
 * selects the hash basis and whether a list follows the 72-byte head. The parser believes nothing
 * until the hash over it fits, and hands out a result only when the whole file passed.
 * TakeSlotSummaries tries the summary file first, then decodes the parts, and falls back on what
 * the table already holds; it has to run after the slots' sets were recovered, since it reads the
 * files as they lie.
 */
#include "shell/save/SlotSummary.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/common/AtomicFile.h"
#include "engine/common/Fnv1a.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "world/records/ByteCursor.h"
#include "shell/save/SaveParts.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotHashBasis.h"
#include "world/gen/world/WorldGen.h"

namespace {

// The byte of met bits 400-407: meetings set at most bits 401 and 402 of it.
constexpr std::size_t MetBitsOnlyFilled = 50;

// The first version whose hashes start from FNV-1a's own offset basis.
constexpr int kFirstStandardHashVersion = 4;
// Writer, parser and part checks all take their basis from here. A version 3 file hashed from the
// basis of version 4 would fail every check though its bytes are whole.
std::uint64_t HashBasisOf(int version) {
  return version >= kFirstStandardHashVersion ? Fnv1aBasis : EarlySlotHashBasis;
}

// The summary and its hash, as a file of that version begins.
std::vector<std::uint8_t> HeadImage(const ScenarioSlot& summary, int version) {
  // The struct is copied as it lies in memory, so its layout and byte order are the file format:
  // moving a field of ScenarioSlot changes what older files mean.
  std::vector<std::uint8_t> image(SlotSummaryFileSize);
  std::memcpy(image.data(), &summary, sizeof summary);
  const std::uint64_t hash = Fnv1a(&summary, sizeof summary, HashBasisOf(version));
  std::memcpy(image.data() + sizeof summary, &hash, sizeof hash);
  return image;
}

// The magic that opens the list of version 2, and the one that opens every
// later version, followed by its number.
constexpr char kPartListMagic[4] = {'P', 'R', 'T', 'S'};
constexpr char kVersionMagic[4] = {'S', 'U', 'M', 'V'};
constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kVersionField = 2;
static_assert(sizeof kPartListMagic == kMagicSize && sizeof kVersionMagic == kMagicSize);
// Where the list's scenario code begins, after the list's head.
std::size_t ListHeadSize(int version) { return kMagicSize + (version >= 3 ? kVersionField : 0); }
// Three characters and a closing zero. An entry is therefore 4 + 4 + 8 = 16 bytes, the same 16 and
// the same 24 entries that SlotSummaryFileLimit counts with; change them together.
constexpr std::size_t kSuffixField = 4;
constexpr std::size_t kMaxListedFiles = 24;
constexpr std::size_t kPartEntrySize = kSuffixField + 4 + 8;

std::string SummaryPath(int slot) { return SaveFolderPath(SlotPartName(slot, SlotSummarySuffix)); }

// The suffix a list may name, as the table spells it; null for any other.
const char* ListedSuffix(const char* field) {
  // The field comes from the file and may lack its zero; strcmp would then read past its four
  // bytes.
  if (field[kSuffixField - 1] != '\0') return nullptr;
  // The table's own pointer is returned, not the field, because the entry keeps it after the
  // parser's local buffer is gone.
  for (const SavePartCodec* part : SlotParts)
    if (std::strcmp(field, part->suffix) == 0) return part->suffix;
  return std::strcmp(field, ProloguePartSuffix) == 0 ? ProloguePartSuffix : nullptr;
}

// Reads one part of the slot and decodes it into the stage.
bool StagePart(int slot, const SavePartCodec& part, LoadStage& stage) {
  // One byte more than the largest part is asked for, so that a file that is too long shows by its
  // size instead of passing as a cut one.
  std::vector<std::uint8_t> bytes;
  const std::string path = SaveFolderPath(SlotPartName(slot, part.suffix));
  return ReadGameFile(path.c_str(), bytes, MaxSavePartSize + 1) && bytes.size() <= MaxSavePartSize &&
         part.decode(bytes.data(), bytes.size(), stage);
}

// The slot's file is as the summary file's list has it.
bool PartAsListed(int slot, const SlotSummaryFile& list, const char* suffix) {
  return FileAsListed(SlotPartPath(slot, suffix), list, suffix);
}

// "01-02-03-04-05"
std::string CodeText(const std::uint8_t* code) {
  // Five bytes of up to three digits, four dashes and the zero need 20 characters at most.
  char text[24];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d-%02d-%02d", code[0], code[1], code[2], code[3], code[4]);
  return text;
}

}  // namespace

// Stops at the source's zero, at its end or one byte short of the target, so the source needs no
// terminator: "ABCDE" into 4 bytes gives "ABC" and a zero.
void CopySummaryName(char* to, std::size_t size, const char* from, std::size_t fromSize) {
  std::size_t n = 0;
  while (n + 1 < size && n < fromSize && from[n] != '\0') ++n;
  std::memcpy(to, from, n);
  // The whole tail is cleared, not just one byte, because the summary is hashed and written with
  // all its bytes.
  std::memset(to + n, 0, size - n);
}

std::vector<std::uint8_t> SlotSummaryImage(const ScenarioSlot& summary) { return HeadImage(summary, 1); }

std::vector<std::uint8_t> SlotSummaryImage(const SlotSummaryFile& file) {
  if (!file.Listed()) return SlotSummaryImage(file.summary);
  // With version 4 and two parts the list starts at 72, the code at 78, the entries at 84 and the
  // hash at 116, 124 bytes in all. Version 2 has no number field, so all after the magic lies two
  // bytes earlier.
  const std::size_t listAt = SlotSummaryFileSize;
  const std::size_t codeAt = listAt + ListHeadSize(file.version);
  const std::size_t entriesAt = codeAt + sizeof file.code + 1;
  const std::size_t hashAt = entriesAt + file.parts.size() * kPartEntrySize;
  std::vector<std::uint8_t> image(hashAt + sizeof(std::uint64_t));
  const std::vector<std::uint8_t> head = HeadImage(file.summary, file.version);
  std::memcpy(image.data(), head.data(), head.size());
  if (file.version == 2) {
    std::memcpy(image.data() + listAt, kPartListMagic, kMagicSize);
  } else {
    std::memcpy(image.data() + listAt, kVersionMagic, kMagicSize);
    const auto version = static_cast<std::uint16_t>(file.version);
    std::memcpy(image.data() + listAt + kMagicSize, &version, sizeof version);
  }
  std::memcpy(image.data() + codeAt, file.code, sizeof file.code);
  // The count sits in the byte just before the entries, the 1 added in entriesAt. The parser
  // refuses a count above 24.
  image[entriesAt - 1] = static_cast<std::uint8_t>(file.parts.size());
  std::uint8_t* entry = image.data() + entriesAt;
  for (const SlotPartCheck& part : file.parts) {
    // Copies at most three characters; the fourth byte stays zero from the vector's construction,
    // as ListedSuffix demands when the file is read back.
    std::strncpy(reinterpret_cast<char*>(entry), part.suffix, kSuffixField - 1);
    std::memcpy(entry + kSuffixField, &part.length, sizeof part.length);
    std::memcpy(entry + kSuffixField + sizeof part.length, &part.hash, sizeof part.hash);
    entry += kPartEntrySize;
  }
  // Comes last because it covers all from the magic to the last entry: bytes 72 to 115 in the
  // example of two parts.
  const std::uint64_t hash = Fnv1a(image.data() + listAt, hashAt - listAt, HashBasisOf(file.version));
  std::memcpy(image.data() + hashAt, &hash, sizeof hash);
  return image;
}

// Hashes from the basis of the version a save writes, so the entry belongs only in a list of that
// version. In a version 3 list it would not match its own file.
SlotPartCheck CheckOfPart(const char* suffix, const std::vector<std::uint8_t>& bytes) {
  return {suffix, static_cast<std::uint32_t>(bytes.size()),
          Fnv1a(bytes.data(), bytes.size(), HashBasisOf(SlotSummaryFormatVersion))};
}

std::uint64_t SlotSummaryFile::HashOf(const std::vector<std::uint8_t>& bytes) const {
  return Fnv1a(bytes.data(), bytes.size(), HashBasisOf(version));
}

// Compares the text, not the pointers. The result points into `parts` and is void once that vector
// grows.
const SlotPartCheck* SlotSummaryFile::Find(const char* suffix) const {
  for (const SlotPartCheck& part : parts)
    if (std::strcmp(part.suffix, suffix) == 0) return &part;
  return nullptr;
}

bool ReadsSlotSummaryVersion(int version) {
  for (const int read : SlotSummaryVersionsRead)
    if (read == version) return true;
  return false;
}

// Judges the form alone and checks no hash, so a damaged file can still tell its version.
int SlotSummaryFileVersion(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size < SlotSummaryFileSize) return 0;
  if (size == SlotSummaryFileSize) return 1;
  const std::uint8_t* list = bytes + SlotSummaryFileSize;
  const std::size_t listSize = size - SlotSummaryFileSize;
  if (listSize >= kMagicSize && std::memcmp(list, kPartListMagic, kMagicSize) == 0) return 2;
  // A number of 1 or 2 after this magic counts as no version, since those forms never carry one.
  if (listSize < kMagicSize + kVersionField || std::memcmp(list, kVersionMagic, kMagicSize) != 0) return 0;
  std::uint16_t version;
  std::memcpy(&version, list + kMagicSize, sizeof version);
  // The versions before 3 say theirs by their form alone.
  return version >= 3 ? version : 0;
}

int ParseSlotSummaryFile(const std::uint8_t* bytes, std::size_t size, SlotSummaryFile* out) {
  const int version = SlotSummaryFileVersion(bytes, size);
  // Version 0 is not among those read, so null or short input ends here too; the copies below can
  // rely on 72 bytes being there.
  if (!ReadsSlotSummaryVersion(version) || size > SlotSummaryFileLimit) return 0;
  const std::uint64_t basis = HashBasisOf(version);
  std::uint64_t hash;
  std::memcpy(&hash, bytes + sizeof(ScenarioSlot), sizeof hash);
  if (hash != Fnv1a(bytes, sizeof(ScenarioSlot), basis)) return 0;
  SlotSummaryFile file;
  std::memcpy(&file.summary, bytes, sizeof file.summary);
  file.version = version;
  if (file.Listed()) {
    // The list, checked whole before anything of it is believed.
    const std::size_t listAt = SlotSummaryFileSize;
    const std::size_t codeAt = listAt + ListHeadSize(version);
    // Without this the subtractions below would wrap round. A version 4 list needs at least 78 + 8
    // = 86 bytes.
    if (size < codeAt + sizeof hash) return 0;
    std::memcpy(&hash, bytes + size - sizeof hash, sizeof hash);
    if (hash != Fnv1a(bytes + listAt, size - listAt - sizeof hash, basis)) return 0;
    ByteReader in(bytes + codeAt, size - codeAt - sizeof hash);
    std::uint8_t count = 0;
    if (!in.Raw(file.code, sizeof file.code) || !in.Value(count) || count > kMaxListedFiles) return 0;
    for (std::uint8_t i = 0; i < count; ++i) {
      char field[kSuffixField];
      SlotPartCheck part{};
      if (!in.Raw(field, sizeof field) || !in.Value(part.length) || !in.Value(part.hash)) return 0;
      part.suffix = ListedSuffix(field);
      // Looking the suffix up among the entries already taken refuses a file named twice.
      if (part.suffix == nullptr || part.length > MaxSavePartSize || file.Find(part.suffix) != nullptr) return 0;
      file.parts.push_back(part);
    }
    // The count must account for the bytes exactly; anything left before the hash refuses the
    // file.
    if (!in.AtEnd()) return 0;
    // A missing prologue passes, a missing save part does not.
    for (const SavePartCodec* part : SlotParts)
      if (file.Find(part->suffix) == nullptr) return 0;
  }
  if (out != nullptr) *out = std::move(file);
  return 1;
}

// Also false when the list has no entry for the suffix, as with a version 1 file, whose list is
// empty.
bool FileAsListed(const std::string& gamePath, const SlotSummaryFile& list, const char* suffix) {
  const SlotPartCheck* check = list.Find(suffix);
  std::vector<std::uint8_t> bytes;
  return check != nullptr && ReadGameFile(gamePath.c_str(), bytes, MaxSavePartSize + 1) &&
         bytes.size() == check->length && list.HashOf(bytes) == check->hash;
}

bool SummaryListFitsTheSlot(int slot, const SlotSummaryFile& own) {
  int fitting = 0;
  for (const SavePartCodec* part : SlotParts) fitting += PartAsListed(slot, own, part->suffix) ? 1 : 0;
  // Half is enough: of 10 parts 5 pass, of 9 it takes 5. The prologue is not counted.
  return 2 * fitting >= SlotPartCount;
}

int ReadSlotSummaryList(int slot, SlotSummaryFile* out) {
  if (SlotPartName(slot, "").empty()) return 0;
  std::vector<std::uint8_t> bytes;
  const std::string path = SummaryPath(slot);
  return ReadGameFile(path.c_str(), bytes, SlotSummaryFileLimit + 1) &&
         ParseSlotSummaryFile(bytes.data(), bytes.size(), out);
}

// Meant for after a failed read: a whole file of a readable version would be called damaged here
// as well.
std::string SlotSummaryFileFault(int slot) {
  const std::string fault = CheckSaveFile(SummaryPath(slot)).fault;
  if (!fault.empty()) return fault;
  std::vector<std::uint8_t> bytes;
  // The result may be ignored: if no bytes come, the version is 0 and the answer is "is damaged".
  ReadGameFile(SummaryPath(slot).c_str(), bytes, SlotSummaryFileLimit + 1);
  if (const int version = SlotSummaryFileVersion(bytes.data(), bytes.size());
      version != 0 && !ReadsSlotSummaryVersion(version))
    return "is of format version " + std::to_string(version) + ", which this build does not read (it reads 1 to " +
           std::to_string(SlotSummaryFormatVersion) + ")";
  return "is damaged";
}

// The dungeon count is asked first and outweighs the met bits. Bits that are null or too short to
// hold byte 50 (400 / 8) give 2.
int DifficultyOfRecords(std::int32_t dungeonCount, const std::uint8_t* metBits, std::size_t metBytes) {
  if (dungeonCount == ScenarioDungeonCount(3)) return 3;
  if (metBits != nullptr && metBytes > MetBitsOnlyFilled && metBits[MetBitsOnlyFilled] == 0xff) return 1;
  return 2;
}

int SummaryFromParts(int slot, ScenarioSlot* out) {
  if (!IsSummarySlot(slot)) return 0;
  LoadStage stage;
  // All five parts decode into one stage, and a single failure returns before `out` is touched.
  for (const SavePartCodec* part : {&SavePart02, &SavePart03, &SavePart04, &SavePart05, &SavePart16})
    if (!StagePart(slot, *part, stage)) return 0;
  ScenarioSlot s{};
  std::memcpy(s.scenarioCode, stage.header.scenarioCode, sizeof s.scenarioCode);
  s.difficulty = DifficultyOfRecords(stage.scenario.dungeonCount, stage.metBits, MetCharaBitBytes);
  const UnitRecord& hero = stage.charas[0].unit;
  s.heroLevel = UnitLevel(hero);
  CopySummaryName(s.heroName, sizeof s.heroName, hero.name, sizeof hero.name);
  CopySummaryName(s.title, sizeof s.title, stage.worlds[0].name, sizeof stage.worlds[0].name);
  if (out != nullptr) *out = s;
  return 1;
}

int TakeSlotSummaries(bool rebuild) {
  int taken = 0;
  for (int slot = 0; slot < ScenarioSlotCount; ++slot) {
    const std::string file = "the summary file " + SummaryPath(slot) + " of slot " + std::to_string(slot);
    ScenarioSlot own{};
    // A summary file of another slot or save names a game the parts are not.
    bool strange = false;
    if (SlotSummaryFile list; ReadSlotSummaryList(slot, &list)) {
      own = list.summary;
      LoadStage header;
      // When the part cannot be read or decoded there is no code to compare, and the summary
      // stands. Otherwise its code must match.
      if (!StagePart(slot, SavePart02, header) ||
          std::memcmp(header.header.scenarioCode, own.scenarioCode, sizeof own.scenarioCode) == 0) {
        g_ScenarioSlots[slot] = own;
        ++taken;
        continue;
      }
      // The part that names the scenario differs from what the save wrote
      // while the others fit the list: it is the damaged one.
      if (list.Listed() && !PartAsListed(slot, list, SavePart02.suffix) && SummaryListFitsTheSlot(slot, list)) {
        plat::ReportProblem("slot " + std::to_string(slot) + "'s part " + SavePart02.suffix + " " +
                            SlotPartPath(slot, SavePart02.suffix) +
                            " is damaged or comes from another save: its bytes are not those the save wrote; "
                            "the slot shows what its summary file says");
        g_ScenarioSlots[slot] = own;
        ++taken;
        continue;
      }
      // The mismatch has been reported, so the general report further down is skipped for this
      // slot.
      strange = true;
      plat::ReportProblem(file + " names the scenario " + CodeText(own.scenarioCode) + ", its parts " +
                          CodeText(header.header.scenarioCode) +
                          ": it comes from another slot or save; the slot shows what its parts say");
    }
    // Neither the summary file nor the parts can speak for this slot: its entry stays as it was
    // and it is not counted.
    if (!SummaryFromParts(slot, &own)) continue;
    ++taken;
    ScenarioSlot& listed = g_ScenarioSlots[slot];
    const bool sameGame = std::memcmp(listed.scenarioCode, own.scenarioCode, sizeof own.scenarioCode) == 0;
    // With no system file to trust, the parts replace the entry outright, and nothing is reported.
    if (rebuild) {
      listed = own;
      continue;
    }
    // The system file's entry of the same game at the same difficulty holds
    // more (the wizard's options, the save count, the cleared mark).
    if (sameGame && listed.difficulty == own.difficulty) continue;
    // Same scenario but another difficulty: the three fields the parts do not hold are carried
    // over before the entry is replaced. For another scenario they stay 0.
    if (sameGame) {
      own.optionBits = listed.optionBits;
      own.saveCount = listed.saveCount;
      own.cleared = listed.cleared;
    }
    if (!strange)
      plat::ReportProblem(file + " " + SlotSummaryFileFault(slot) +
                          "; the system file's summary does not fit the slot's parts, which name the game shown");
    listed = own;
  }
  return taken;
}
