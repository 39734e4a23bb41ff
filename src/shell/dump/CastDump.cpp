/*
 * Prints the characters, the figures of the last roster run and the letters as plain text.
 * PrintCast walks the global character table and turns role and place codes into words through two
 * local helpers, leaving codes they do not know as a placeholder. PrintRosterRun reads what the
 * generator kept from its last run, not the character records. PrintLetters gives list counts and
 * one hash of the encoded letters. The printers take no arguments and write to standard output, so
 * their call order fixes the order of the text.
 */
#include "shell/dump/CastDump.h"

#include <cstdio>
#include <vector>

#include "shell/dump/DumpText.h"
#include "world/gen/roster/Roster.h"
#include "world/letters/Letters.h"
#include "world/tables/CharaTable.h"
#include "world/records/CharaRecord.h"

namespace {

const char* RoleName(int role) {
  switch (role) {
    case RoleHero: return "hero";
    case RoleAdversary: return "adversary";
    case RoleFamily: return "family";
    case RoleCast: return "cast";
    case RoleFixedCompanion: return "fixed companion";
    default: return "-";
  }
}

// Both CharaPlaceNone-like and unknown kinds come out as "none"; PrintCast prints the raw kind
// beside the word so they can still be told apart.
const char* PlaceName(int kind) {
  switch (kind) {
    case CharaPlaceSite: return "site";
    case CharaPlaceDungeon: return "dungeon";
    case CharaPlaceTown: return "town";
    case CharaPlaceHidden: return "hidden";
    default: return "none";
  }
}

}  // namespace

void PrintCast() {
  std::printf("[characters]\n");
  // This check must come before the loop, which indexes records directly.
  if (g_CharaTable.records == nullptr) {
    std::printf("no table\n");
    return;
  }
  std::printf("next unit serial %d\n", g_CharaTable.nextSerial);
  for (int id = 0; id < EditionCharaCount(); ++id) {
    const CharaRecord& c = g_CharaTable.records[id];
    // A row is skipped only when it is empty in both senses: a row in state CharaEmpty that still
    // has a unit serial is printed.
    if (c.state == CharaEmpty && c.unit.serial == 0) continue;
    const UnitRecord& u = c.unit;
    std::printf("%2d %s template %d \"%s\"", id, RoleName(c.castRole), UnitTemplateNumber(u),
                DumpText(u.name, sizeof u.name).c_str());
    if (c.birthName[0] != '\0') std::printf(" born \"%s\"", DumpText(c.birthName, sizeof c.birthName).c_str());
    std::printf(" state %d/%d (%s) parent %d party %d\n", c.state, c.subState, FateMeaning(c.state, c.subState),
                c.parent, c.partyStatus);
    std::printf("   place %s %d/%d/%d site %d cell %d,%d age %d%s level %d sex %d portrait %d (true %d) "
                "personality %02x/%02x hp %d mp %d\n",
                PlaceName(c.placeKind), c.placeKind, c.placeIndex, c.floor, c.siteKind2, c.placeValue1,
                c.placeValue2, u.age, u.ageKnown ? "" : " (hidden)", UnitLevel(u), UnitSex(u), UnitPortrait(u),
                c.truePortrait, TplByte(u, tpl::Personality), TplByte(u, tpl::Personality2), u.working[ValMaxHp],
                u.working[ValMaxMp]);
  }
}

void PrintRosterRun() {
  std::printf("[roster]\n");
  // The loop below reads nine bytes from this pointer, printed as o1 to o9 for indexes 0 to 8.
  const std::uint8_t* odds = LastFamilyOdds();
  std::printf("family odds o1-o9");
  for (int i = 0; i < 9; ++i) std::printf(" %d", odds[i]);
  std::printf("\ncast attempts %d\n", LastCastAttempts());
  const RosterFallbacks& f = LastRosterFallbacks();
  std::printf("fallbacks %u: cast %u, alias towns %u, captive dungeons %u, companion cell %u, "
              "cast towns %u, odds %u, imports %u\n",
              f.Total(), f.castAttemptsExhausted, f.aliasTownRelaxed, f.captiveDungeonRelaxed, f.companionFirstCell,
              f.castTownsStopped, f.familyOddsMissing, f.importedNotTemplate);
}

void PrintLetters() {
  const std::vector<std::uint8_t> image = LettersImage();
  std::printf("letters %d, box %d, deliveries %d, arrivals %d\n", g_LetterLists.letters.count,
              g_LetterLists.box.count, g_LetterLists.deliveries.count, g_LetterLists.arrivals.count);
  // The cast matches the %llx format whatever type the platform uses for a 64-bit integer.
  std::printf("part 07 %016llx\n", static_cast<unsigned long long>(Fnv1a(image.data(), image.size())));
}
