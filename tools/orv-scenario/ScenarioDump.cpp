// The edition half of orv-scenario: seeds and generates the scenario in the
// game folder (and with --save-slot saves it into a slot as scenario making
// does), or with --load-slot loads a slot instead; then prints a readable
// summary of the records, a hash of the file image of each record group and
// of each save part, and the draws each new-game step made.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CastDump.h"
#include "EventDump.h"
#include "world/gen/roster/Roster.h"
#include "DumpText.h"
#include "ScenarioArgs.h"
#include "ItemDump.h"
#include "SiteDump.h"
#include "WorldDump.h"
#include "hooks/ShellHooks.h"
#include "shell/PersistentData.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "world/records/WorldRecord.h"
#include "platform/TextCodec.h"
#include "shell/GameHeader.h"
#include "world/state/Calendar.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/common/GameRandom.h"
#include "world/story/Ending.h"
#include "world/story/Prologue.h"
#include "event/story/SpecialQuests.h"
#include "world/records/OtherWorldBlock.h"

namespace {

// Prints a code page 932 text in UTF-8, one line per CR LF, markers as
// they stand.
void PrintStoryLines(std::string_view cp932) {
  const std::string utf8 = plat::Cp932ToUtf8(cp932);
  std::size_t pos = 0;
  while (pos <= utf8.size()) {
    const std::size_t end = utf8.find("\r\n", pos);
    std::printf("| %s\n", utf8.substr(pos, end == std::string::npos ? std::string::npos : end - pos).c_str());
    if (end == std::string::npos) break;
    pos = end + 2;
  }
}


void PrintHeader() {
  const GameHeader& h = g_GameHeader;
  std::printf("[header]\n");
  std::printf("slot %d\n", h.slotNumber);
  std::printf("code %02d-%02d-%02d-%02d-%02d\n", h.scenarioCode[0], h.scenarioCode[1], h.scenarioCode[2],
              h.scenarioCode[3], h.scenarioCode[4]);
  std::printf("skip permutation");
  for (std::uint8_t v : h.skipPermutation) std::printf(" %d", v);
  std::printf("\nbattlefield skip %d\n", h.battlefieldSkip);
  std::printf("start position %d %d facing %d\n", h.startPosition[0], h.startPosition[1], h.startPosition[2]);
  std::printf("story flags set");
  for (int n = 0; n < ScenarioFlagCount; ++n)
    if (TestScenarioFlag(n)) std::printf(" %d", n);
  std::printf("\n");
}

void PrintCalendar() {
  const GameHeader& h = g_GameHeader;
  std::printf("[calendar]\n");
  std::printf("era \"%s\"\n", DumpText(h.eraName, sizeof h.eraName).c_str());
  std::printf("%d months of %d days\n", h.monthsPerYear, h.daysPerMonth);
  std::printf("start %d/%d/%d, today %d/%d/%d, clock %u, part of day %d\n", h.startYear, h.startMonth, h.startDay,
              h.year, h.month, h.day, h.clock, h.partOfDay);
  std::printf("double month %d (first year %d)\n", h.doubleMonth, h.firstDoubleMonth);
  for (int m = 1; m <= h.monthsPerYear; ++m) {
    char text[11];
    MonthTextOf(m, text);
    std::printf("month %2d %s\n", m, DumpText(text, sizeof text).c_str());
  }
  std::printf("this month \"%s\"\n", DumpText(h.monthText, sizeof h.monthText).c_str());
}

void PrintParty() {
  std::printf("[party]\n");
  std::printf("slots");
  for (int s = 0; s < PartySlotCount; ++s) std::printf(" %d", PartyMember(s));
  std::printf("\ngold %d, members %d, followers %d\n", g_PartyRecord.gold, PartyCount(), FollowerCount());
}

// One hash per part of a save of the running records: equal after a save
// and a load of the slot.
void PrintStory() {
  std::printf("[story]\n");
  const SpecialQuestState& q = g_SpecialQuestState;
  int x = 0, y = 0;
  SageCell(&x, &y, nullptr);
  std::printf("special quest type %d active %d done %d, sage at %d %d\n", q.type, q.active, q.done, x, y);
#if defined(ORV_EDITION_DELUXE)
  const OtherWorldBlock& w = g_OtherWorldBlock;
  std::printf("other-world return town %d at %d %d, trip state %d\n", w.returnTown, w.returnX, w.returnY, w.tripState);
  std::printf("summoning done %d\n", g_GameHeader.summonPrologueShown);
#endif
}

void PrintPartHashes() {
  std::printf("[save parts]\n");
  for (const SlotPartImage& part : EncodeSlotParts())
    std::printf("%s %zu bytes %016llx\n", part.suffix, part.bytes.size(),
                static_cast<unsigned long long>(Fnv1a(part.bytes.data(), part.bytes.size())));
}

void PrintHashes() {
  std::printf("[hashes]\n");
  std::vector<std::uint8_t> header(GameHeaderSize);
  WriteGameHeaderImage(g_GameHeader, header.data());
  std::printf("header %016llx\n", static_cast<unsigned long long>(Fnv1a(header.data(), header.size())));
  std::vector<std::uint8_t> charas(CharaTableImageSize);
  WriteCharaTableImage(charas.data());
  std::printf("characters %016llx\n", static_cast<unsigned long long>(Fnv1a(charas.data(), charas.size())));
  const std::vector<std::uint8_t> party = PartyImage();
  std::printf("party %016llx\n", static_cast<unsigned long long>(Fnv1a(party.data(), party.size())));
  const std::vector<std::uint8_t> events = BitsetImage(ScenarioEventBits);
  std::printf("event bits %016llx\n", static_cast<unsigned long long>(Fnv1a(events.data(), events.size())));
  const std::vector<std::uint8_t> met = BitsetImage(MetCharaBits);
  std::printf("met bits %016llx\n", static_cast<unsigned long long>(Fnv1a(met.data(), met.size())));
  PrintLetters();
}

// The slot's prologue file as the prologue scene reads it: the kind, the
// text line by line (markers as they stand) and a hash of the whole file.
void PrintPrologue() {
  std::printf("[prologue]\n");
  int kind = 0, length = 0;
  if (!ReadPrologueKind(&kind) || !ReadPrologueLength(&length)) {
    std::printf("no prologue file\n");
    return;
  }
  std::vector<char> text(static_cast<std::size_t>(length));
  ReadPrologueText(length, text.data());
  std::printf("kind %d, %d bytes\n", kind, length);
  PrintStoryLines(std::string_view(text.data(), std::strlen(text.data())));
  std::vector<std::uint8_t> image(PrologueHeaderSize + static_cast<std::size_t>(length));
  std::memcpy(image.data(), &kind, 4);
  std::memcpy(image.data() + 4, &length, 4);
  std::memcpy(image.data() + PrologueHeaderSize, text.data(), static_cast<std::size_t>(length));
  std::printf("part 19 %016llx\n", static_cast<unsigned long long>(Fnv1a(image.data(), image.size())));
}

// The ending as the scenario stands when it is made. It draws and may set
// a story flag, so it comes after everything else is printed.
void PrintEnding() {
  std::printf("[ending]\n");
  EndingText text;
  if (!AllocEndingText(&text, -1)) return;
  const int bytes = ComposeEpilogue(text.text, static_cast<std::size_t>(text.size));
  std::printf("%d bytes, story flags 16 %d 17 %d\n", bytes, TestScenarioFlag(16), TestScenarioFlag(17));
  PrintStoryLines(std::string_view(text.text, static_cast<std::size_t>(bytes)));
  FreeEndingText(&text);
}

}  // namespace

int main(int argc, char** argv) {
  ScenarioArgs args;
  if (const int rc = ParseScenarioArgs(argc, argv, args)) return rc;
  const std::string mine = IsDeluxe ? "deluxe" : "standard";
  if (args.edition != mine) {
    std::fprintf(stderr, "orv-scenario: this program builds the %s edition\n", mine.c_str());
    return 2;
  }
  if (chdir(args.game.c_str()) != 0) {
    std::fprintf(stderr, "orv-scenario: cannot enter %s: %s\n", args.game.c_str(), std::strerror(errno));
    return 2;
  }

  // The start-up of the records, as the program does it; the summaries are
  // read when a slot is saved or loaded.
  const bool slots = args.saveSlot >= 0 || args.loadSlot >= 0;
  if (slots) StartPersistentData();
  else ResetGameHeader();
  const int tables = LoadGameTables();
  if (TableFilesNotRead().Any() && !args.allowMissing) {
    std::fprintf(stderr, "orv-scenario: %s (--allow-missing dumps the scenario anyway)\n",
                 DescribeTableProblems().c_str());
    return 1;
  }
  ResetCurrentWorldIndex();
  InitPartyState();

  int made = 1;
  std::uint64_t diceDraws = 0;
  int difficulty = args.difficulty;
  if (args.loadSlot >= 0) {
    if (!LoadGame(args.loadSlot)) {
      std::fprintf(stderr, "orv-scenario: slot %d cannot be loaded from %s\n", args.loadSlot, SaveFolder);
      return 1;
    }
    difficulty = ScenarioDifficulty();
  } else {
    // The summary of the slot, as scenario making writes it.
    const int slot = args.saveSlot >= 0 && IsSummarySlot(args.saveSlot) ? args.saveSlot : 0;
    ResetScenarioSlot(slot);
    ScenarioSlot& summary = g_ScenarioSlots[slot];
    for (int i = 0; i < 5; ++i) {
      g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(args.code[i]);
      summary.scenarioCode[i] = static_cast<std::uint8_t>(args.code[i]);
    }
    summary.difficulty = args.difficulty;
    summary.optionBits = args.options;
    summary.heroLevel = 1;
    const std::string hero = args.hero.empty() ? RosterDefaultHeroName() : plat::Utf8ToCp932(args.hero);
    std::memcpy(summary.heroName, hero.data(), std::min(hero.size(), sizeof summary.heroName - 1));
    g_GameHeader.slotNumber = slot;
    ResetRandomDrawCount();
    RollScenarioDice();
    diceDraws = RandomDrawCount();
    made = StartNewGame(args.difficulty);
    std::memcpy(summary.title, g_World.name, sizeof summary.title - 1);
    if (args.saveSlot >= 0 && !(SaveGame(args.saveSlot, 1) && WriteSystemFile())) {
      std::fprintf(stderr, "orv-scenario: the scenario cannot be saved into slot %d in %s\n", args.saveSlot,
                   SaveFolder);
      return 1;
    }
  }

  std::printf("orv-scenario %s, difficulty %d, tables %s\n", mine.c_str(), difficulty,
              tables && !TableFilesNotRead().Any() ? "read" : "incomplete");
  PrintHeader();
  PrintCalendar();
  PrintCast();
  if (args.loadSlot < 0) PrintRosterRun();
  PrintParty();
  PrintStory();
  PrintWorlds();
  PrintDungeons();
  PrintTowns();
  PrintKeys();
  PrintItems();
  PrintEvents();
  PrintPrologue();
  PrintHashes();
  PrintPartHashes();
  PrintSiteHashes();
  PrintItemHashes();
  PrintItemFallbacks();
  std::printf("[draws]\nRollScenarioDice %llu\n", static_cast<unsigned long long>(diceDraws));
  for (int step = 0; step < NewGameStepCount; ++step)
    std::printf("%2d %-22s %llu\n", step + 1, NewGameStepName(step),
                static_cast<unsigned long long>(NewGameStepDraws(step)));
  int rc = 0;
  if (!made) {
    std::fprintf(stderr, "orv-scenario: the scenario's prologue could not be stored in %s\n", SaveFolder);
    rc = 1;
  }
  if (!args.maps.empty()) {
    std::printf("[maps]\n");
    if (!WriteWorldMaps(args.maps)) rc = 1;
    if (WriteSiteMaps(args.maps)) {
      std::printf("dungeon floors and town maps written to %s\n", args.maps.c_str());
    } else {
      std::fprintf(stderr, "orv-scenario: cannot write the maps into %s\n", args.maps.c_str());
      rc = 1;
    }
  }

  if (args.ending) PrintEnding();

  ReleasePartyState();
  FreeGameTables();
  return rc;
}
