// The readable summary of the running scenario: the header, calendar,
// party and story texts, the hashes of the record images and of each save
// part. orv-scenario prints it after making or loading a scenario; a headless
// run's test dump writes it in the middle of play.

#include "shell/dump/StateSummary.h"
#include "shell/dump/TripDump.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "world/state/SceneWords.h"
#include "event/slots/EventSlot.h"
#include "platform/TextCodec.h"
#include "world/records/GameHeader.h"
#include "world/state/EpilogueTables.h"
#include "shell/PersistentData.h"
#include "shell/ending/EpilogueRules.h"
#include "shell/dump/CampDump.h"
#include "shell/dump/CastDump.h"
#include "shell/dump/DumpText.h"
#include "shell/dump/EventDump.h"
#include "shell/dump/ItemDump.h"
#include "shell/dump/SiteDump.h"
#include "shell/dump/SageQuestDump.h"
#include "shell/dump/WorldDump.h"
#include "shell/save/SaveGame.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/story/Ending.h"
#include "world/story/Prologue.h"
#include "world/tables/CharaTable.h"


// Prints a code page 932 text in UTF-8, one line per CR LF, markers as
// they stand.
void PrintStoryLines(std::string_view cp932) {
  // The text is converted before it is split, so the positions below are offsets into the UTF-8
  // string.
  const std::string utf8 = plat::Cp932ToUtf8(cp932);
  std::size_t pos = 0;
  // The comparison includes the end of the string, so an empty text prints one empty line and a
  // text that closes with CR LF prints an empty last line. For A, CR LF, B the first pass prints A
  // and moves pos from 0 to 3, and the second finds no break, prints B and leaves the loop.
  while (pos <= utf8.size()) {
    const std::size_t end = utf8.find("\r\n", pos);
    std::printf("| %s\n", utf8.substr(pos, end == std::string::npos ? std::string::npos : end - pos).c_str());
    if (end == std::string::npos) break;
    pos = end + 2;
  }
}


// Prints the header's own words straight from g_GameHeader. Story flags are the exception: they
// are tested one by one, and only the numbers of those that are set are listed.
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
#if defined(ORV_EDITION_DELUXE)
  // These words are printed in the deluxe edition only, so dumps of the two editions differ here
  // even for similar games.
  std::printf("temple words: mission %d (first visit %d), way item unsealed %d, stronghold told %d, way closed %d, "
              "guided town %d, guided dungeon %d\n",
              h.missionTold, h.missionToldFirstVisit, h.wayItemUnsealed, h.strongholdTold, h.wayClosed, h.lastGuidedTown,
              h.lastGuidedDungeon);
  std::printf("foretold: sealed weapon %d, site %d, route item town %d, key light %d (keys %d %d), quest hints %d %d %d\n",
              h.sealedWeaponForetold, h.siteProphecyTold, h.routeItemTown, h.keyLightDungeon, h.keyLightKeys[0],
              h.keyLightKeys[1], h.questHintTold[0], h.questHintTold[1], h.questHintTold[2]);
#else
  std::printf("foretold: sealed weapon %d\n", h.sealedWeaponForetold);
#endif
}

void PrintCalendar() {
  const GameHeader& h = g_GameHeader;
  std::printf("[calendar]\n");
  std::printf("era \"%s\"\n", DumpText(h.eraName, sizeof h.eraName).c_str());
  std::printf("%d months of %d days\n", h.monthsPerYear, h.daysPerMonth);
  std::printf("start %d/%d/%d, today %d/%d/%d, clock %u, part of day %d\n", h.startYear, h.startMonth, h.startDay,
              h.year, h.month, h.day, h.clock, h.partOfDay);
  std::printf("double month %d (first year %d)\n", h.doubleMonth, h.firstDoubleMonth);
  // Months count from 1, and the names are fetched for the months this calendar has. The buffer is
  // sized for what MonthTextOf writes.
  for (int m = 1; m <= h.monthsPerYear; ++m) {
    char text[11];
    MonthTextOf(m, text);
    std::printf("month %2d %s\n", m, DumpText(text, sizeof text).c_str());
  }
  // This is the text kept in the header, printed apart from the list above so that the two can be
  // compared.
  std::printf("this month \"%s\"\n", DumpText(h.monthText, sizeof h.monthText).c_str());
}

void PrintParty() {
  std::printf("[party]\n");
  std::printf("slots");
  // The raw value of every slot is printed first, so empty slots show here although the member
  // lines below leave them out.
  for (int s = 0; s < PartySlotCount; ++s) std::printf(" %d", PartyMember(s));
  std::printf("\ngold %d, members %d, followers %d\n", g_PartyRecord.gold, PartyCount(), FollowerCount());
  for (int s = 0; s < PartySlotCount; ++s) {
    const int id = PartyMember(s);
    // NoPartySlot is ruled out before the lookup. A slot whose id has no unit is skipped as well.
    const UnitRecord* u = id != NoPartySlot ? GetCharaUnit(id) : nullptr;
    if (u == nullptr) continue;
    std::printf("member %d: %d hp %d/%d mp %d/%d status %d morale %d level %d exp %u/%u base", s, id,
                u->working[ValHp], u->working[ValMaxHp], u->working[ValMp], u->working[ValMaxMp], u->status, u->morale,
                UnitLevel(*u), static_cast<std::uint32_t>(u->experience), static_cast<std::uint32_t>(u->nextExperience));
    // The base values follow in index order from ValMaxHp to ValInsight. Current hp and mp are
    // left out of the run, so a column does not equal its index once one of them has been passed.
    for (int v = ValMaxHp; v <= ValInsight; ++v)
      if (v != ValHp && v != ValMp) std::printf(" %d", u->base[v]);
    std::printf("\n");
  }
}

// One hash per part of a save of the running records: equal after a save
// and a load of the slot.
void PrintPartHashes() {
  std::printf("[save parts]\n");
  // Each part is hashed on its own, so a difference between two dumps points to the part that
  // changed.
  for (const SlotPartImage& part : EncodeSlotParts())
    std::printf("%s %zu bytes %016llx\n", part.suffix, part.bytes.size(),
                static_cast<unsigned long long>(Fnv1a(part.bytes.data(), part.bytes.size())));
}

void PrintHashes() {
  std::printf("[hashes]\n");
  // The image writers fill a buffer supplied by the caller, so it gets its full size beforehand.
  // Hashing the encoded image instead of the struct in memory keeps padding out of the value.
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
  // The letters print their four list counts and their own hash under this heading.
  PrintLetters();
}

// The slot's prologue file as the prologue scene reads it: the kind, the
// text line by line (markers as they stand) and a hash of the whole file.
void PrintPrologue() {
  std::printf("[prologue]\n");
  int kind = 0, length = 0;
  // The length is not read if reading the kind fails. Either failure ends the section here, before
  // the length is used to size a buffer.
  if (!ReadPrologueKind(&kind) || !ReadPrologueLength(&length)) {
    std::printf("no prologue file\n");
    return;
  }
  std::vector<char> text(static_cast<std::size_t>(length));
  ReadPrologueText(length, text.data());
  std::printf("kind %d, %d bytes\n", kind, length);
  // The listing stops at the first zero byte, while the hash below takes all length bytes. Two
  // files can therefore show the same text and still differ in their hash.
  PrintStoryLines(std::string_view(text.data(), std::strlen(text.data())));
  // Rebuilds the file in memory: kind in the first four bytes, length in the next four, the text
  // from PrologueHeaderSize on. The vector starts zeroed, so any header bytes that are not copied
  // count as zero in the hash.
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
  // If no text can be allocated, the section ends with its heading and the epilogues are not
  // printed either.
  if (!AllocEndingText(&text, -1)) return;
  const int bytes = ComposeEpilogue(text.text, static_cast<std::size_t>(text.size));
  // The flags are read after the text is composed, so they show any change made by composing it.
  std::printf("%d bytes, story flags 16 %d 17 %d\n", bytes, TestScenarioFlag(16), TestScenarioFlag(17));
  PrintStoryLines(std::string_view(text.text, static_cast<std::size_t>(bytes)));
  // The lines are printed before this because the view passed to PrintStoryLines points into the
  // allocated text.
  FreeEndingText(&text);
  PrintEpilogues();
}

// The character epilogues as the ending would tell them after its text:
// the story states settled, the partners and the loved ones, then a page
// per listed entry.
void PrintEpilogues() {
  std::printf("[epilogues]\n");
  // Both steps come before the loop, which reads g_Epilogue, and before the list is built. Calling
  // this function therefore changes the running game and is not a mere printout.
  SettleStoryStates();
  SettleEpilogueTables();
  for (int c = 0; c < CharaCount; ++c) {
    const int p = g_Epilogue.partnerOf[c], l = g_Epilogue.belovedOf[c];
    // Partners who name each other are printed once: for 3 and 7 the line appears at c = 3 and is
    // skipped at c = 7. Love has a direction, so the next line has no such test.
    if (p != EpilogueNone && c < p) std::printf("partners %d %d\n", c, p);
    if (l != EpilogueNone) std::printf("loves %d %d\n", c, l);
  }
  for (const int entry : BuildEpilogueList()) {
    // The list carries an end mark; entries behind it are not pages and must not reach the compose
    // call.
    if (entry == EpilogueListEnd) break;
    const int movie = EpilogueMovieNumber(entry);
    const int death = EpilogueIsDeath(entry);
    const EpiloguePage page = ComposeEpiloguePage(entry);
    std::printf("entry %d, movie %d%s: %s, %s, %s\n", entry, movie, death ? ", death" : "",
                plat::Cp932ToUtf8(page.name).c_str(), plat::Cp932ToUtf8(page.kind).c_str(),
                plat::Cp932ToUtf8(page.age).c_str());
    PrintStoryLines(page.sentence);
  }
}


// Prints the world, town and dungeon positions together, whatever the location kind is. Only the
// kind tells which of them applies; the others are simply what the scene block holds.
void PrintLocation() {
  const SceneBlock& b = g_SceneBlock;
  std::printf("[location]\n");
  std::printf("scene %d, location %d, world %d,%d facing %d, town %d at %d,%d, dungeon %d floor %d at %d,%d\n",
              b.currentScene, b.locationKind, b.worldX, b.worldY, b.worldFacing, b.worldPlaceIndex, b.townX, b.townY,
              b.dungeonIndex, b.dungeonFloor, b.dungeonX, b.dungeonY);
}

// Prints the whole state in a fixed order, so that two dumps can be compared line by line.
// PrintEnding and PrintEpilogues are not called from here: they settle story states and may set a
// flag, which would alter a game that is still being played. The prologue and the roster run are
// not part of it either.
void PrintPlaySummary() {
  std::printf("orv state, difficulty %d\n", ScenarioDifficulty());
  PrintHeader();
  PrintCalendar();
  PrintLocation();
  PrintCast();
  PrintParty();
  PrintCampState();
  PrintWorlds();
  PrintDungeons();
  PrintTowns();
  PrintKeys();
  PrintItems();
  PrintEvents();
  // From here the records are printed as hashes, after their readable form: a hash that differs
  // while the text above agrees points to a field the text does not show.
  PrintHashes();
  PrintPartHashes();
  PrintSiteHashes();
  PrintItemHashes();
  PrintSpecialQuest();
  PrintTrip();
}
