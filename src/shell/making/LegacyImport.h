#pragma once
// Taking companions over from a finished scenario of the earlier game: its
// seven save slots are read (never written) from the folder the player
// named, turned into the wizard's candidate rows, and the chosen slot's
// companions are handed to the roster as characters 20-23.
//
// Where the earlier game lives: the environment variable ORV_LEGACY_DIR,
// else the line "legacy-folder = PATH" of orv.conf in the user's config
// folder ($XDG_CONFIG_HOME/orv/, by default ~/.config/orv/). Neither: no
// folder. A value that is not an absolute folder path, or longer than 4,096
// bytes, is ignored with a line on the standard error naming where it came
// from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LegacyCandidate;

#pragma pack(push, 1)
struct LegacyCompanion {
  char name[19];
  std::uint16_t templateNumber;
  std::uint8_t variant;  // the member's variant byte + 2
};
struct LegacyScenario {
  std::uint8_t code[5];
  std::uint8_t finished;  // 1: the companions may be taken over
  std::int32_t heroLevel;
  char heroName[21];
  char title[21];
  LegacyCompanion companions[4];
  std::uint8_t companionCount;
};
#pragma pack(pop)
static_assert(sizeof(LegacyCompanion) == 22);
static_assert(offsetof(LegacyCompanion, templateNumber) == 19);
static_assert(offsetof(LegacyCompanion, variant) == 21);
static_assert(offsetof(LegacyScenario, finished) == 5);
static_assert(offsetof(LegacyScenario, heroLevel) == 6);
static_assert(offsetof(LegacyScenario, heroName) == 10);
static_assert(offsetof(LegacyScenario, title) == 31);
static_assert(offsetof(LegacyScenario, companions) == 52);
static_assert(offsetof(LegacyScenario, companionCount) == 140);

inline constexpr int LegacySlotCount = 7;
inline constexpr std::size_t LegacyCodeFileSize = 6;
inline constexpr std::size_t LegacyScenarioFileSize = 1069537;
inline constexpr std::size_t LegacyPartyFileSize = 1932;
inline constexpr std::size_t LegacyMemberSize = 124;
inline constexpr std::size_t LegacyMemberCountAt = 1892;
inline constexpr std::size_t LegacyHeroLevelAt = 49;
inline constexpr std::size_t LegacyTitleAt = 4;
// Members after the hero that lie wholly before the count byte.
inline constexpr int LegacyMembersMax = static_cast<int>(LegacyMemberCountAt / LegacyMemberSize);

extern LegacyScenario g_LegacyScenarios[LegacySlotCount];

// The three files of earlier slot i, relative to the earlier game's folder
// ("save\orv10i01c", "save\Orvscn0i.dat", "save\orv10i20c").
std::string LegacyCodeFile(int i);
std::string LegacyScenarioFile(int i);
std::string LegacyPartyFile(int i);

// The earlier game's folder as configured (empty: none). `why` gets the line
// said when a configured value is refused.
std::string LegacyFolder(std::string* why = nullptr);

// What was read of one slot's files: a file that is missing is absent; the
// scenario file only by its size and the bytes up to its title's end.
struct LegacySlotBytes {
  bool hasCode = false, hasScenario = false, hasParty = false;
  std::vector<std::uint8_t> code;
  std::size_t scenarioSize = 0;
  std::vector<std::uint8_t> scenarioHead;
  std::vector<std::uint8_t> party;
};
// Reads the slot's fields from its files' bytes: 1, or 0 when a file has the
// wrong size (what was read before stays). `templateKnown` says whether a
// template number names a character of our table; members of others are
// skipped and not counted.
int ParseLegacySlot(const LegacySlotBytes& files, LegacyScenario& record, bool (*templateKnown)(int));

int LegacySlotPresent(const std::string& folder, int i);
int ReadLegacySlot(const std::string& folder, int i, LegacyScenario& record);
// Reads the seven slots of the configured folder; 0 (nothing read) without
// one. A slot whose files cannot all be read is cleared.
int ReadLegacySlots(LegacyScenario* scenarios);
// The slots into the wizard's candidates; 0 without a folder.
int ImportLegacyScenarios(LegacyCandidate* candidates, int count);
// The chosen slot's companions into the roster's imported-companion table.
void HandOverLegacyCompanions(int index);
