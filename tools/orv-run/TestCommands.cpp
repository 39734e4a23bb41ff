// The test commands of orv-run-test-<edition>: one table of rows, one small
// handler each. A handler reads its words and either does what the command
// says or answers why not, before it changes anything.

#include "TestCommands.h"
#include "TestGroup.h"
#include "TestWarp.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "edition/Edition.h"
#include "engine/display/Display.h"
#include "event/story/Occurrences.h"
#include "event/story/QuestStateAccess.h"
#include "event/story/SageQuestServices.h"
#include "event/story/TripScenes.h"
#include "field/life/CompanionJoin.h"
#include "field/life/MapUnitOps.h"
#include "platform/Files.h"
#include "shell/dump/SoundDump.h"
#include "shell/dump/StateSummary.h"
#include "world/groups/EncounterRules.h"
#include "world/groups/GroupFillers.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/SceneWords.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/ItemTable.h"

namespace {

constexpr TestCommandRefusal Done = nullptr;

// Reads `least` to `most` whole numbers, and nothing else, from the rest of
// the line.
bool ReadSomeNumbers(std::istringstream& in, int least, int most, std::vector<int>& out) {
  out.clear();
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000 || static_cast<int>(out.size()) == most) return false;
    out.push_back(static_cast<int>(v));
  }
  return static_cast<int>(out.size()) >= least;
}

// Reads exactly `count` whole numbers from the rest of the line.
bool ReadNumbers(std::istringstream& in, int count, std::vector<int>& out) {
  return ReadSomeNumbers(in, count, count, out);
}

// True when the line has no more words.
bool NoMoreWords(std::istringstream& in) {
  std::string word;
  return !(in >> word);
}

// The rest of the line, a file name that may hold spaces; empty when none.
std::string RestOfLine(std::istringstream& in) {
  std::string rest;
  std::getline(in >> std::ws, rest);
  return rest;
}

// A level given to a made unit: 1-99, or 0 when not given (the level of the
// place's groups).
bool ReadTemplateAndLevel(std::istringstream& in, int& templateNumber, int& level) {
  std::vector<int> n;
  if (!ReadSomeNumbers(in, 1, 2, n) || (n.size() == 2 && (n[1] < 1 || n[1] > 99))) return false;
  templateNumber = n[0];
  level = n.size() == 2 ? n[1] : 0;
  return true;
}

TestCommandRefusal Warp(std::istringstream& in) {
  std::string place;
  in >> place;
  std::vector<int> n;
  TestWarp warp;
  if (place == "world" && ReadNumbers(in, 2, n))
    warp = {TestWarpPlace::World, 0, 0, n[0], n[1]};
  else if (place == "town" && ReadNumbers(in, 3, n))
    warp = {TestWarpPlace::Town, n[0], 0, n[1], n[2]};
  else if (place == "dungeon" && ReadNumbers(in, 4, n))
    warp = {TestWarpPlace::Dungeon, n[0], n[1], n[2], n[3]};
  else
    return TestCommandMisread;
  const char* why = nullptr;
  return RequestTestWarp(warp, &why) ? Done : why;
}

TestCommandRefusal Flag(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 1, n) || n[0] < 0 || n[0] >= ScenarioFlagCount) return TestCommandMisread;
  SetScenarioFlag(n[0]);
  return Done;
}

// Writes what `print` prints on the standard output into the file named by
// the rest of the line.
TestCommandRefusal WriteDump(std::istringstream& in, void (*print)()) {
  const std::string file = RestOfLine(in);
  if (file.empty()) return TestCommandMisread;
  return plat::WriteStandardOutputTo(file, print) ? Done : "the file cannot be written";
}

TestCommandRefusal Dump(std::istringstream& in) { return WriteDump(in, PrintPlaySummary); }
TestCommandRefusal Sounds(std::istringstream& in) { return WriteDump(in, PrintSounds); }

TestCommandRefusal Gold(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 1, n) || n[0] < 0) return TestCommandMisread;
  g_PartyRecord.gold = n[0];
  return Done;
}

// Time passes as a night at the tavern makes it pass: the time hooks run,
// nobody regenerates.
TestCommandRefusal Time(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 1, n) || n[0] < 0) return TestCommandMisread;
  AdvanceTime(static_cast<std::uint32_t>(n[0]), 0);
  return Done;
}

// The trip to the second world's state word, as the temple's mission (1)
// and the sage's offer leave it.
TestCommandRefusal Trip([[maybe_unused]] std::istringstream& in) {
#if defined(ORV_EDITION_DELUXE)
  std::vector<int> n;
  if (!ReadNumbers(in, 1, n) || n[0] < 0 || n[0] > 5) return TestCommandMisread;
  g_OtherWorldBlock.tripState = n[0];
  return Done;
#else
  return "this edition has no trip";
#endif
}

// Every member falls, as in a lost battle; the field then ends the game (on
// the trip to the second world it takes the party home).
TestCommandRefusal Wipe(std::istringstream& in) {
  if (!NoMoreWords(in)) return TestCommandMisread;
  for (int s = 0; s < PartySlotCount; ++s) {
    const int id = PartyMember(s);
    if (UnitRecord* u = id != NoPartySlot ? GetCharaUnit(id) : nullptr) u->working[ValHp] = 0;
  }
  if (!ReturnFromOtherWorld()) GameOverPending = 1;
  return Done;
}

TestCommandRefusal Group(std::istringstream& in) {
  int templateNumber = 0, level = 0;
  if (!ReadTemplateAndLevel(in, templateNumber, level)) return TestCommandMisread;
  const char* why = nullptr;
  return PlaceTestGroup(templateNumber, level, &why) ? Done : why;
}

// The character joins as an agreed meeting makes it join.
TestCommandRefusal Join(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 1, n)) return TestCommandMisread;
  return AddJoiningCharacter(n[0]) ? Done : "the character is unknown, already in the party, or the party is full";
}

// A monster of the template, made at the level given (else at the level of
// the place's groups) with the relations a new member takes, joins as a met
// monster that agreed to come along joins.
TestCommandRefusal Recruit(std::istringstream& in) {
  int templateNumber = 0, level = 0;
  if (!ReadTemplateAndLevel(in, templateNumber, level)) return TestCommandMisread;
  UnitRecord unit{};
  if (GetCharaTemplate(templateNumber) == nullptr ||
      !CreateUnit(templateNumber, MonsterUnitMode, &unit, level != 0 ? level : EncounterLevel(), 0))
    return "no such template";
  InitRelationsOf(&unit);
  return AddJoiningUnit(unit) >= 0 ? Done : "the party is full or no character record is free";
}

// A companion falls and is left where the party stands, as a member lost in
// a battle is (in the second world it waits there, away).
TestCommandRefusal Fall(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 1, n)) return TestCommandMisread;
  const int slot = FindPartySlot(n[0]);
  UnitRecord* u = slot != NoPartySlot && slot != 0 ? GetCharaUnit(n[0]) : nullptr;
  if (u == nullptr || n[0] == HeroChara) return "the character is not a companion in the party";
  u->working[ValHp] = 0;
  LeaveMemberHere(n[0]);
  return Done;
}

// The fairy sword's bearer is beaten where the party stands, as in a battle,
// and left there; when he went with the fairies, their court is held at once
// (no scene): he comes back on this cell after five days.
TestCommandRefusal Fairies([[maybe_unused]] std::istringstream& in) {
#if defined(ORV_EDITION_DELUXE)
  if (!NoMoreWords(in)) return TestCommandMisread;
  int slot = NoPartySlot;
  for (int s = 1; s < PartySlotCount; ++s)
    if (IsFairyCompanion(s)) slot = s;
  if (slot == NoPartySlot || Q().done != 0 || Q().fairyStage != 0)
    return "no quest of the fairies at its first stage with its bearer in the party";
  const int id = PartyMember(slot);
  RecordReturnPoint();
  PollBattleOccurrences();
  if (IsOccurrencePending()) StartOccurrence(0, nullptr);
  LeaveMemberHere(id);
  if (Q().fairyStage == 1) Q().fairyStage = 2;
  return Done;
#else
  return "this edition has no quest of the fairies";
#endif
}

// Spirit K is counted N more times as the battle's summoning counts it for
// the quest of the spirits.
TestCommandRefusal Spirits(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 2, n) || n[0] < FirstSpiritCreature || n[0] > LastSpiritCreature || n[1] < 1 || n[1] > 99)
    return TestCommandMisread;
  for (int i = 0; i < n[1]; ++i) CountSpiritCall(n[0]);
  return Done;
}

// A member's HP becomes N (at most its maximum), as a battle would leave it
// wounded.
TestCommandRefusal Hp(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 2, n)) return TestCommandMisread;
  UnitRecord* u = FindPartySlot(n[0]) != NoPartySlot ? GetCharaUnit(n[0]) : nullptr;
  if (u == nullptr) return "the character is not in the party";
  if (n[1] < 1 || n[1] > u->working[ValMaxHp]) return "N must be 1 up to the member's maximum HP";
  u->working[ValHp] = n[1];
  return Done;
}

// A character's liking of the hero becomes N, as the relations of a long
// journey together would leave it.
TestCommandRefusal Liking(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 2, n)) return TestCommandMisread;
  UnitRecord* u = n[0] != HeroChara ? GetCharaUnit(n[0]) : nullptr;
  if (u == nullptr) return "no such character, or the hero";
  if (n[1] < 0 || n[1] > 200) return "N must be 0-200";
  u->relation[HeroChara] = static_cast<std::uint8_t>(n[1]);
  return Done;
}

// A new instance of an item row goes into the belongings.
TestCommandRefusal Item(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 1, n)) return TestCommandMisread;
  const int kind = InstanceKindOf(n[0], 0);
  // A row of the table that holds no item (no name) is none.
  const ItemRecord* row = nullptr;
  if (kind == ItemKindNone || !GetItem(&row, n[0]) || row->Name[0] == '\0') return "no item has that row";
  if (g_ItemContainers.partyItems.Count() >= PartyItemCapacity) return "the belongings are full";
  AddPartyItem(NewInstanceOf(kind, n[0]));
  return Done;
}

// Every party member below the level is raised to it as a level-up raises
// it; all at full HP and MP (a new party can then fight a late battle by
// keys).
TestCommandRefusal Level(std::istringstream& in) {
  std::vector<int> n;
  if (!ReadNumbers(in, 1, n) || n[0] < 1 || n[0] > 99) return TestCommandMisread;
  for (int s = 0; s < PartySlotCount; ++s)
    if (UnitRecord* u = GetPartySlotUnit(s)) {
      SetUnitLevel(1, u, n[0], 1);
      RestoreFullStats(u);
    }
  return Done;
}

// The frame loop switches the screen mode at the start of the next frame.
TestCommandRefusal ScreenMode(std::istringstream& in) {
  if (!NoMoreWords(in)) return TestCommandMisread;
  ScreenModeToggle = 1;
  return Done;
}

constexpr TestCommand kCommands[] = {
    {"warp", "world X Y | town T X Y | dungeon D FLOOR X Y", "", Warp},
    {"flag", "N", "N 0-159", Flag},
    {"dump", "FILE", "", Dump},
    {"sounds", "FILE", "", Sounds},
    {"wipe", "", "", Wipe},
    {"gold", "N", "N 0-1000000", Gold},
    {"time", "N", "N 0-1000000", Time},
    {"trip", "N", "N 0-5", Trip},
    {"group", "T [L]", "T a template number and L 1-99", Group},
    {"join", "C", "C a character number", Join},
    {"recruit", "T [L]", "T a template number and L 1-99", Recruit},
    {"item", "R", "R an item row", Item},
    {"fall", "C", "C a character number", Fall},
    {"fairies", "", "", Fairies},
    {"hp", "C N", "C a character number", Hp},
    {"spirits", "K N", "K 20-23 and N 1-99", Spirits},
    {"liking", "C N", "C a character number", Liking},
    {"level", "L", "L 1-99", Level},
    {"screen-mode", "", "", ScreenMode},
};

// "expected: <name> <form> | <name> <form> with <takes>".
std::string Expected(const TestCommand& c) {
  std::string said = "expected:";
  std::string_view forms = c.arguments;
  for (bool first = true;; first = false) {
    if (!first) said.append(" |");
    said.append(" ").append(c.name);
    const std::size_t bar = forms.find(" | ");
    if (!forms.empty()) said.append(" ").append(forms.substr(0, bar));
    if (bar == std::string_view::npos) break;
    forms.remove_prefix(bar + 3);
  }
  if (!c.takes.empty()) said.append(" with ").append(c.takes);
  return said;
}

}  // namespace

const std::span<const TestCommand> TestCommandTable{kCommands};

void RunTestCommand(const std::string& line) {
  std::istringstream in(line);
  std::string name;
  in >> name;
  TestCommandRefusal why = "unknown test command";
  std::string expected;
  for (const TestCommand& c : TestCommandTable) {
    if (c.name != name) continue;
    why = c.run(in);
    if (why != nullptr && *why == '\0') why = (expected = Expected(c)).c_str();
    break;
  }
  if (why != nullptr) std::fprintf(stderr, "test command \"%s\" ignored: %s\n", line.c_str(), why);
}
