/*
 * Turns the save files of an earlier game into records this game can use. LegacyFolder finds where
 * they lie, ReadLegacySlots parses the slots that have their three files, and
 * ImportLegacyScenarios copies a summary of each record into the candidate rows. The full records
 * stay in g_LegacyScenarios, from which HandOverLegacyCompanions later fills the roster's table.
 * The import therefore has to come first, and row numbers must match slot numbers.
 */
#include "shell/making/LegacyImport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/common/AtomicFile.h"
#include "engine/common/FileObject.h"
#include "platform/Files.h"
#include "shell/making/LegacyCandidates.h"
#include "ui/common/Cp932Text.h"
#include "world/gen/roster/Roster.h"
#include "world/tables/CharaTemplate.h"

LegacyScenario g_LegacyScenarios[LegacySlotCount] = {};

namespace {

constexpr const char* kFolderVariable = "ORV_LEGACY_DIR";
constexpr const char* kConfigKey = "legacy-folder";
constexpr std::size_t kConfigLimit = 64 * 1024;
constexpr std::size_t kFolderLimit = 4096;
constexpr int kSkippedKinds[3] = {28, 29, 30};
constexpr std::size_t kNameSize = 20;
constexpr std::size_t kTemplateAt = 20;
constexpr std::size_t kVariantAt = 25;
constexpr std::size_t kKindAt = 32;

int U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

bool TemplateNamed(int number) {
  const CharaTemplate* t = GetCharaTemplate(number);
  return t != nullptr && t->Name[0] != '\0';
}

std::string Trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// A configured folder: absolute and not too long, else refused.
std::string Checked(const std::string& value, const std::string& source, std::string* why) {
  // An empty value counts as not configured and is dropped without a message.
  if (value.empty()) return {};
  if (value[0] != '/' || value.size() > kFolderLimit) {
    // The 4096 in this text repeats kFolderLimit; change both together.
    const std::string line = source + ": the earlier game's folder must be an absolute path of at most 4096 bytes";
    std::fprintf(stderr, "%s\n", line.c_str());
    if (why != nullptr) *why = line;
    return {};
  }
  return value;
}

std::string ConfigFile() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::string(xdg) + "/orv/orv.conf";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::string(home) + "/.config/orv/orv.conf";
  return {};
}

// The bytes of a file of the earlier game's folder, at most `limit`; false
// when it does not open.
bool ReadPart(const std::string& folder, const std::string& name, std::size_t limit, std::vector<std::uint8_t>& out,
              std::size_t* size) {
  FileObject f;
  const std::string path = folder + "/" + name;
  if (!f.Open(path.c_str(), 0)) return false;
  const std::uint32_t total = f.Size();
  if (size != nullptr) *size = total;
  const std::size_t n = total < limit ? total : limit;
  out.assign(n, 0);
  std::uint32_t got = 0;
  // A short read still returns true but leaves fewer bytes in out, which the size checks of
  // ParseLegacySlot then refuse.
  if (n > 0 && (!f.Read(out.data(), static_cast<std::uint32_t>(n), &got) || got != n)) out.resize(got);
  return true;
}

// Zeroing first and copying at most fieldSize - 1 bytes keeps the field terminated: 20 bytes fill
// a char[21] up to its last zero.
void CopyText(char* field, std::size_t fieldSize, const std::uint8_t* from, std::size_t n) {
  std::memset(field, 0, fieldSize);
  std::memcpy(field, from, n < fieldSize - 1 ? n : fieldSize - 1);
}

}  // namespace

std::string LegacyCodeFile(int i) { return "save\\orv10" + std::to_string(i) + "01c"; }
std::string LegacyScenarioFile(int i) { return "save\\Orvscn0" + std::to_string(i) + ".dat"; }
std::string LegacyPartyFile(int i) { return "save\\orv10" + std::to_string(i) + "20c"; }

std::string LegacyFolder(std::string* why) {
  // A set variable settles the matter: when its value is refused, the config file is not
  // consulted. The cut to 4097 bytes leaves an overlong value long enough for Checked to refuse
  // it, where a cut to 4096 would pass a wrong path.
  if (const char* value = std::getenv(kFolderVariable); value != nullptr && value[0] != '\0')
    return Checked(std::string(value).substr(0, kFolderLimit + 1), kFolderVariable, why);
  const std::string file = ConfigFile();
  if (file.empty()) return {};
  std::vector<std::uint8_t> bytes;
  if (!ReadGameFile(file.c_str(), bytes, kConfigLimit)) return {};
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Splits at the first equals sign, so the path itself may contain more of them.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != kConfigKey) continue;
    // The first matching line decides, even when its value is empty or refused.
    return Checked(Trim(line.substr(eq + 1)), file, why);
  }
  return {};
}

// Sizes are checked before the fixed offsets are read. Fields are written as they are met, so
// after a 0 the record may be half filled; ReadLegacySlots clears it then.
int ParseLegacySlot(const LegacySlotBytes& files, LegacyScenario& record, bool (*templateKnown)(int)) {
  if (files.hasCode) {
    if (files.code.size() != LegacyCodeFileSize) return 0;
    std::memcpy(record.code, files.code.data(), 5);
    record.finished = files.code[5];
  }
  if (files.hasScenario) {
    // Both tests are needed: the file can have the right full size while the head came back short
    // from a failed read.
    if (files.scenarioSize != LegacyScenarioFileSize || files.scenarioHead.size() < LegacyTitleAt + 20) return 0;
    CopyText(record.title, sizeof record.title, files.scenarioHead.data() + LegacyTitleAt, 20);
  }
  if (!files.hasParty) return 1;
  if (files.party.size() != LegacyPartyFileSize) return 0;
  const std::uint8_t* p = files.party.data();
  CopyText(record.heroName, sizeof record.heroName, p, kNameSize);
  record.heroLevel = p[LegacyHeroLevelAt];
  int members = p[LegacyMemberCountAt];
  // 1892 / 124 is 15, so the last k is 14, whose record ends at byte 1860, before the count byte.
  if (members > LegacyMembersMax) members = LegacyMembersMax;
  record.companionCount = 0;
  // Record 0 is the hero, so companions start at 1. Skipped members use up no place: the search
  // goes on until four are kept or the members run out.
  for (int k = 1; k < members && record.companionCount < 4; ++k) {
    const std::uint8_t* m = p + LegacyMemberSize * static_cast<std::size_t>(k);
    const int kind = U16(m + kKindAt);
    if (kind == kSkippedKinds[0] || kind == kSkippedKinds[1] || kind == kSkippedKinds[2]) continue;
    if (m[0] == 0) continue;
    const int templ = U16(m + kTemplateAt);
    if (templateKnown != nullptr && !templateKnown(templ)) continue;
    LegacyCompanion& c = record.companions[record.companionCount++];
    // A name of 20 bytes keeps its first 18 on a character boundary.
    const std::string_view name(reinterpret_cast<const char*>(m), strnlen(reinterpret_cast<const char*>(m), kNameSize));
    std::size_t n = 0;
    while (n < name.size()) {
      const std::size_t len = Cp932CharLength(name, n);
      // At most 18 bytes fit beside the ending zero. One single-byte character followed by
      // double-byte ones stops at 17, since the next would reach 19.
      if (n + len > sizeof c.name - 1) break;
      n += len;
    }
    std::memset(c.name, 0, sizeof c.name);
    std::memcpy(c.name, name.data(), n);
    c.templateNumber = static_cast<std::uint16_t>(templ);
    c.variant = static_cast<std::uint8_t>(m[kVariantAt] + 2);
  }
  return 1;
}

int LegacySlotPresent(const std::string& folder, int i) {
  for (const std::string& name : {LegacyCodeFile(i), LegacyPartyFile(i), LegacyScenarioFile(i)})
    if (!plat::GameFileExists((folder + "/" + name).c_str())) return 0;
  return 1;
}

int ReadLegacySlot(const std::string& folder, int i, LegacyScenario& record) {
  LegacySlotBytes files;
  // One byte more than the right size is asked for, so that a longer file shows up as a wrong size
  // instead of being cut to fit.
  files.hasCode = ReadPart(folder, LegacyCodeFile(i), LegacyCodeFileSize + 1, files.code, nullptr);
  files.hasScenario =
      ReadPart(folder, LegacyScenarioFile(i), LegacyTitleAt + 20, files.scenarioHead, &files.scenarioSize);
  files.hasParty = ReadPart(folder, LegacyPartyFile(i), LegacyPartyFileSize + 1, files.party, nullptr);
  return ParseLegacySlot(files, record, TemplateNamed);
}

// Slots that lack a file are left as they are, so the records must be cleared beforehand, as
// PrepareLegacyCandidates does. The result is 1 even when no slot could be read.
int ReadLegacySlots(LegacyScenario* scenarios) {
  const std::string folder = LegacyFolder();
  if (folder.empty() || !plat::GameFolderExists(folder.c_str())) return 0;
  // A slot is usable only when all its files were read: one of the wrong
  // size clears what was read of it before, its finished flag included.
  for (int i = 0; i < LegacySlotCount; ++i)
    if (LegacySlotPresent(folder, i) && !ReadLegacySlot(folder, i, scenarios[i])) scenarios[i] = LegacyScenario{};
  return 1;
}

int ImportLegacyScenarios(LegacyCandidate* candidates, int count) {
  if (!ReadLegacySlots(g_LegacyScenarios)) return 0;
  for (int i = 0; i < count && i < LegacySlotCount; ++i) {
    const LegacyScenario& s = g_LegacyScenarios[i];
    LegacyCandidate& c = candidates[i];
    // The copies use the candidate's field sizes, so both structs must keep equal lengths for
    // code, heroName and title.
    std::memcpy(c.code, s.code, sizeof c.code);
    c.usable = s.finished == 1 ? 1 : 0;
    c.level = s.heroLevel;
    std::memcpy(c.heroName, s.heroName, sizeof c.heroName);
    std::memcpy(c.title, s.title, sizeof c.title);
  }
  return 1;
}

void HandOverLegacyCompanions(int index) {
  if (index < 0 || index >= LegacySlotCount) return;
  const LegacyScenario& s = g_LegacyScenarios[index];
  const int n = s.companionCount < 4 ? s.companionCount : 4;
  // The table is allocated for n entries before they are filled; with no companions or a failed
  // allocation nothing is handed over.
  if (n == 0 || !AllocImportedCompanions(n)) return;
  for (int i = 0; i < n; ++i) {
    const LegacyCompanion& c = s.companions[i];
    SetImportedCompanion(i, c.templateNumber, c.variant, std::string(c.name, strnlen(c.name, sizeof c.name)).c_str());
  }
}
