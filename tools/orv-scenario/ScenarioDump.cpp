// The edition half of orv-scenario: seeds and generates the scenario in the
// game folder, then prints a readable summary of the records, a hash of the
// file image of each record group and the draws each new-game step made.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DumpText.h"
#include "ScenarioArgs.h"
#include "ItemDump.h"
#include "SiteDump.h"
#include "WorldDump.h"
#include "shell/save/ScenarioSlots.h"
#include "platform/TextCodec.h"
#include "shell/GameHeader.h"
#include "world/state/Calendar.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/common/GameRandom.h"
#include "world/story/Prologue.h"

namespace {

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

void PrintCharacters() {
  std::printf("[characters]\n");
  if (g_CharaTable.records == nullptr) {
    std::printf("no table\n");
    return;
  }
  std::printf("next unit serial %d\n", g_CharaTable.nextSerial);
  for (int id = 0; id < CharaCount; ++id) {
    const CharaRecord& c = g_CharaTable.records[id];
    if (c.state == CharaEmpty) continue;
    const UnitRecord& u = c.unit;
    std::printf("%2d role %d state %d/%d party %d template %d \"%s\" level %d sex %d age %d portrait %d "
                "hp %d/%d mp %d/%d place %d/%d/%d\n",
                id, c.castRole, c.state, c.subState, c.partyStatus, UnitTemplateNumber(u),
                DumpText(u.name, sizeof u.name).c_str(), UnitLevel(u), UnitSex(u), u.age, UnitPortrait(u),
                u.working[ValHp], u.working[ValMaxHp], u.working[ValMp], u.working[ValMaxMp], c.placeKind,
                c.placeIndex, c.floor);
  }
}

void PrintParty() {
  std::printf("[party]\n");
  std::printf("slots");
  for (int s = 0; s < PartySlotCount; ++s) std::printf(" %d", PartyMember(s));
  std::printf("\ngold %d, members %d, followers %d\n", g_PartyRecord.gold, PartyCount(), FollowerCount());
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
  const std::string utf8 = plat::Cp932ToUtf8(std::string_view(text.data(), std::strlen(text.data())));
  std::size_t pos = 0;
  while (pos <= utf8.size()) {
    const std::size_t end = utf8.find("\r\n", pos);
    std::printf("| %s\n", utf8.substr(pos, end == std::string::npos ? std::string::npos : end - pos).c_str());
    if (end == std::string::npos) break;
    pos = end + 2;
  }
  std::vector<std::uint8_t> image(PrologueHeaderSize + static_cast<std::size_t>(length));
  std::memcpy(image.data(), &kind, 4);
  std::memcpy(image.data() + 4, &length, 4);
  std::memcpy(image.data() + PrologueHeaderSize, text.data(), static_cast<std::size_t>(length));
  std::printf("part 19 %016llx\n", static_cast<unsigned long long>(Fnv1a(image.data(), image.size())));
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

  // The start-up of the records, as the program does it.
  ResetGameHeader();
  const int tables = LoadGameTables();
  if (TableFilesNotRead().Any() && !args.allowMissing) {
    std::fprintf(stderr, "orv-scenario: %s (--allow-missing dumps the scenario anyway)\n",
                 DescribeTableProblems().c_str());
    return 1;
  }
  ResetCurrentWorldIndex();
  InitPartyState();

  for (int i = 0; i < 5; ++i) g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(args.code[i]);
  g_GameHeader.slotNumber = 0;
  g_ScenarioSlots[0].optionBits = args.options;
  ResetRandomDrawCount();
  RollScenarioDice();
  const std::uint64_t diceDraws = RandomDrawCount();
  const int made = StartNewGame(args.difficulty);

  std::printf("orv-scenario %s, difficulty %d, tables %s\n", mine.c_str(), args.difficulty,
              tables && !TableFilesNotRead().Any() ? "read" : "incomplete");
  PrintHeader();
  PrintCalendar();
  PrintCharacters();
  PrintParty();
  PrintWorlds();
  PrintDungeons();
  PrintTowns();
  PrintKeys();
  PrintItems();
  PrintPrologue();
  PrintHashes();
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

  ReleasePartyState();
  FreeGameTables();
  return rc;
}
