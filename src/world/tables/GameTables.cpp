/*
 * Builds the static tables in one pass and turns failed reads into one line for the user.
 * LoadGameTables allocates the blocks before reading, since a read is refused when it asks for
 * more records than its block holds. Failures pass through Note into g_problems, from which
 * DescribeTableProblems later composes its text. Those lists describe the latest load and are not
 * cleared by FreeGameTables.
 */
#include "world/tables/GameTables.h"

#include "edition/Edition.h"
#include "world/notes/MapNotes.h"
#include "platform/Files.h"
#include "world/gen/NewGame.h"
#include "world/tables/DataTableFile.h"

namespace {
// The sizes of the tables the loader makes.
constexpr int kTemplateRecords = 400;
constexpr int kWeaponRows = 500;
constexpr int kItemRows = 400;
constexpr int kEncounterRows = 230;
constexpr int kRandomMessageRecords = 300;
constexpr int kEventRecords = 300;

TableFileProblems g_problems;

// Notes a table file whose read failed: missing or damaged.
int Note(int read, const char* fileName) {
  // Hands the reader's result back unchanged, so a call can be wrapped without altering what the
  // loader returns.
  if (read != 0) return read;
  // A file that can be opened but was not read whole counts as damaged, which includes one above
  // the size limit.
  if (DataFileExists(fileName)) g_problems.damaged.emplace_back(fileName);
  else g_problems.missing.emplace_back(fileName);
  return read;
}

std::string FolderName(const char* gameFolder) {
  std::string name = gameFolder;
  // Only a leading ".\" is cut, then every trailing backslash: ".\Data_p\" becomes "Data_p".
  if (name.rfind(".\\", 0) == 0) name.erase(0, 2);
  while (!name.empty() && name.back() == '\\') name.pop_back();
  return name;
}

std::string List(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}
}  // namespace

const TableFileProblems& TableFilesNotRead() { return g_problems; }

namespace {
// The other edition's data folder.
constexpr const char* kOtherDataFolder = IsDeluxe ? ".\\Data\\" : ".\\Data_p\\";

// The game folder holds the other edition's tables where this edition's are
// not (a deluxe folder also has a Data folder of its own).
bool HoldsOtherEditionsData() {
  // The character template file alone stands for a whole edition's data. Finding this edition's
  // copy settles the answer at once, even if the other folder exists too.
  return !DataFileExists(CharaTemplateFile) &&
         plat::GameFileExists((std::string(kOtherDataFolder) + CharaTemplateFile).c_str());
}

std::string SampleHint() {
  return std::string("; a sample game folder is written by orv-sample-data --edition ") +
         (IsDeluxe ? "deluxe" : "standard") + " --out DIR (./scripts/play.sh does it for you)";
}
}  // namespace

std::string IncompleteDataLine(const std::string& folder, const std::string& what) {
  return "game data incomplete in " + plat::WorkingFolder() + (folder.empty() ? "" : "/" + folder) + ":" + what +
         SampleHint();
}

std::string MissingOrDamaged(const std::vector<std::string>& missing, const std::vector<std::string>& damaged) {
  std::string what;
  if (!missing.empty()) what += " missing " + List(missing);
  // The semicolon appears only after a missing part, so damaged files alone give " short or
  // damaged C". The leading space follows the colon in IncompleteDataLine.
  if (!damaged.empty()) what += std::string(missing.empty() ? "" : ";") + " short or damaged " + List(damaged);
  return what;
}

std::string GameFolderName(const char* gameFolder) { return FolderName(gameFolder); }

bool DataFolderMissingOrForeign() { return HoldsOtherEditionsData() || !plat::GameFolderExists(DataFolder); }

std::string DescribeTableProblems() {
  if (!g_problems.Any()) return {};
  const std::string here = plat::WorkingFolder();
  const std::string folder = FolderName(DataFolder);
  // This case is tested before the absent folder, because a game folder of the other edition may
  // lack this edition's folder as well, and the more general message would then hide the real
  // cause.
  if (HoldsOtherEditionsData()) {
    const char* edition = IsDeluxe ? "deluxe" : "standard";
    const char* other = IsDeluxe ? "standard" : "deluxe";
    return "the game folder " + here + " holds the " + other + " edition's data (" + FolderName(kOtherDataFolder) +
           "), not the " + edition + " edition's (" + folder + "); start " + (IsDeluxe ? "OrvStandard" : "OrvDeluxe") +
           " there, or this program in a " + edition + " game folder";
  }
  if (!plat::GameFolderExists(DataFolder))
    return "no game data: the folder " + folder + " was not found in the working folder " + here +
           "; start the program inside its game folder" + SampleHint();
  return IncompleteDataLine(folder, MissingOrDamaged(g_problems.missing, g_problems.damaged));
}

// The pointer aims into the loaded table, so it goes stale when the tables are freed or loaded
// again.
const std::uint8_t* GetCharaTemplateBytes(int n) {
  return reinterpret_cast<const std::uint8_t*>(GetCharaTemplate(n));
}

int LoadGameTables() {
  // Counts and zeroed blocks first, then the files in this order; a failed
  // read leaves its block zeroed (not holding the part that was read) and
  // only the last result is reported.
  AllocCharaTemplates(&CharaTemplates, kTemplateRecords);
  AllocWeaponTable(&Weapons, kWeaponRows);
  AllocItemTable(&Items, kItemRows);
  AllocEncounterTable(&MainEncounterTable, kEncounterRows);
  if constexpr (HasSecondWorld) AllocEncounterTable(&SecondEncounterTable, kEncounterRows);
  AllocEncounterTable(&WorkingEncounterTable, kEncounterRows);
  AllocRandomMessages(&RandomMessages, kRandomMessageRecords);
  AllocEvents(kEventRecords);

  // Emptied before the first read, so problems from an earlier load do not linger after a
  // successful one.
  g_problems = TableFileProblems{};
  Note(ReadCharaTemplates(&CharaTemplates, kTemplateRecords, 0), CharaTemplateFile);
  Note(ReadWeapons(&Weapons, kWeaponRows, 0), WeaponFile);
  Note(ReadItems(&Items, kItemRows, 0), ItemFile);
  Note(ReadEncounterTable(EncounterFileMain, &MainEncounterTable, kEncounterRows, 0), EncounterFileMain);
  if constexpr (HasSecondWorld)
    Note(ReadEncounterTable(EncounterFileSecond, &SecondEncounterTable, kEncounterRows, 0), EncounterFileSecond);
  // The working table starts as a second copy of the main world's rows. Its result is not noted,
  // since the same file has just been reported by the read above and would be listed twice.
  ReadEncounterTable(EncounterFileMain, &WorkingEncounterTable, kEncounterRows, 0);
  Note(ReadRandomMessages(&RandomMessages, kRandomMessageRecords, 0), RandomMessageFile);
  // Unlike the tables read in one block, a failed event read keeps the records completed before
  // the failure. A return of 1 speaks for this file alone; the others have to be checked through
  // TableFilesNotRead.
  return Note(ReadEvents(&Events, kEventRecords), EventFile);
}

void FreeGameTables() {
  FreeScenario();
  FreeCharaTemplates(&CharaTemplates);
  FreeWeaponTable(&Weapons);
  FreeItemTable(&Items);
  FreeEncounterTable(&MainEncounterTable);
  // Without a second world this table was never allocated; its null pointer and zero count make
  // the call harmless.
  FreeEncounterTable(&SecondEncounterTable);
  FreeEncounterTable(&WorkingEncounterTable);
  FreeRandomMessages(&RandomMessages);
  FreeEvents();
  if constexpr (HasMapNotes) ClearMapNotes();
}
