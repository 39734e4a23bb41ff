#include "shell/test/TestCommands.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "world/groups/EncounterRules.h"
#include "world/groups/GroupFillers.h"
#include "engine/display/Display.h"
#include "world/state/SceneWords.h"
#include "field/life/CompanionJoin.h"
#include "field/life/MapUnitOps.h"
#include "field/main/FieldTestGroup.h"
#include "field/main/FieldTestWarp.h"
#include "event/story/Occurrences.h"
#include "event/story/SageQuestServices.h"
#include "event/story/QuestStateAccess.h"
#include "event/story/TripScenes.h"
#include "platform/Files.h"
#include "shell/dump/SoundDump.h"
#include "shell/dump/StateSummary.h"
#include "edition/Edition.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/ItemTable.h"

namespace {

void Refuse(const std::string& line, const char* why) {
  std::fprintf(stderr, "test command \"%s\" ignored: %s\n", line.c_str(), why);
}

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

void Warp(const std::string& line, std::istringstream& in) {
  std::string place;
  in >> place;
  std::vector<int> n;
  TestWarp warp;
  if (place == "world" && ReadNumbers(in, 2, n)) {
    warp = {TestWarpPlace::World, 0, 0, n[0], n[1]};
  } else if (place == "town" && ReadNumbers(in, 3, n)) {
    warp = {TestWarpPlace::Town, n[0], 0, n[1], n[2]};
  } else if (place == "dungeon" && ReadNumbers(in, 4, n)) {
    warp = {TestWarpPlace::Dungeon, n[0], n[1], n[2], n[3]};
  } else {
    Refuse(line, "expected: warp world X Y | warp town T X Y | warp dungeon D FLOOR X Y");
    return;
  }
  const char* why = nullptr;
  if (!RequestTestWarp(warp, &why)) Refuse(line, why);
}

}  // namespace

void RunTestCommand(const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "warp") {
    Warp(line, in);
  } else if (verb == "flag") {
    std::vector<int> n;
    if (!ReadNumbers(in, 1, n) || n[0] < 0 || n[0] >= ScenarioFlagCount)
      Refuse(line, "expected: flag N with N 0-159");
    else
      SetScenarioFlag(n[0]);
  } else if (verb == "dump") {
    std::string file;
    std::getline(in >> std::ws, file);
    if (file.empty())
      Refuse(line, "expected: dump FILE");
    else if (!plat::WriteStandardOutputTo(file, PrintPlaySummary))
      Refuse(line, "the file cannot be written");
  } else if (verb == "sounds") {
    std::string file;
    std::getline(in >> std::ws, file);
    if (file.empty())
      Refuse(line, "expected: sounds FILE");
    else if (!plat::WriteStandardOutputTo(file, PrintSounds))
      Refuse(line, "the file cannot be written");
  } else if (verb == "gold") {
    std::vector<int> n;
    if (!ReadNumbers(in, 1, n) || n[0] < 0)
      Refuse(line, "expected: gold N with N 0-1000000");
    else
      g_PartyRecord.gold = n[0];
  } else if (verb == "time") {
    // Time passes as a night at the tavern makes it pass: the time hooks
    // run, nobody regenerates.
    std::vector<int> n;
    if (!ReadNumbers(in, 1, n) || n[0] < 0)
      Refuse(line, "expected: time N with N 0-1000000");
    else
      AdvanceTime(static_cast<std::uint32_t>(n[0]), 0);
  } else if (verb == "trip") {
    // The trip to the second world's state word, as the temple's mission (1)
    // and the sage's offer leave it.
#if defined(ORV_EDITION_DELUXE)
    std::vector<int> n;
    if (!ReadNumbers(in, 1, n) || n[0] < 0 || n[0] > 5)
      Refuse(line, "expected: trip N with N 0-5");
    else
      g_OtherWorldBlock.tripState = n[0];
#else
    Refuse(line, "this edition has no trip");
#endif
  } else if (verb == "wipe") {
    // Every member falls, as in a lost battle; the field then ends the game
    // (on the trip to the second world it takes the party home).
    for (int s = 0; s < PartySlotCount; ++s) {
      const int id = PartyMember(s);
      if (UnitRecord* u = id != NoPartySlot ? GetCharaUnit(id) : nullptr) u->working[ValHp] = 0;
    }
    if (!ReturnFromOtherWorld()) GameOverPending = 1;
  } else if (verb == "group") {
    std::vector<int> n;
    const char* why = nullptr;
    if (!ReadSomeNumbers(in, 1, 2, n) || (n.size() == 2 && (n[1] < 1 || n[1] > 99)))
      Refuse(line, "expected: group T [L] with T a template number and L 1-99");
    else if (!PlaceTestGroup(n[0], n.size() == 2 ? n[1] : 0, &why))
      Refuse(line, why);
  } else if (verb == "join") {
    // The character joins as an agreed meeting makes it join.
    std::vector<int> n;
    if (!ReadNumbers(in, 1, n))
      Refuse(line, "expected: join C with C a character number");
    else if (!AddJoiningCharacter(n[0]))
      Refuse(line, "the character is unknown, already in the party, or the party is full");
  } else if (verb == "recruit") {
    // A monster of the template, made at level L (else at the level of the
    // place's groups) with the relations a new member takes, joins as a met
    // monster that agreed to come along joins.
    std::vector<int> n;
    const bool read = ReadSomeNumbers(in, 1, 2, n);
    UnitRecord unit{};
    if (!read || (n.size() == 2 && (n[1] < 1 || n[1] > 99))) {
      Refuse(line, "expected: recruit T [L] with T a template number and L 1-99");
    } else if (GetCharaTemplate(n[0]) == nullptr ||
               !CreateUnit(n[0], MonsterUnitMode, &unit, n.size() == 2 ? n[1] : EncounterLevel(), 0)) {
      Refuse(line, "no such template");
    } else {
      InitRelationsOf(&unit);
      if (AddJoiningUnit(unit) < 0) Refuse(line, "the party is full or no character record is free");
    }
  } else if (verb == "fall") {
    // A companion falls and is left where the party stands, as a member lost
    // in a battle is (in the second world it waits there, away).
    std::vector<int> n;
    const bool read = ReadNumbers(in, 1, n);
    const int slot = read ? FindPartySlot(n[0]) : NoPartySlot;
    UnitRecord* u = slot != NoPartySlot && slot != 0 ? GetCharaUnit(n[0]) : nullptr;
    if (!read)
      Refuse(line, "expected: fall C with C a character number");
    else if (u == nullptr || n[0] == 0)
      Refuse(line, "the character is not a companion in the party");
    else {
      u->working[ValHp] = 0;
      LeaveMemberHere(n[0]);
    }
  } else if (verb == "fairies") {
    // The fairy sword's bearer is beaten where the party stands, as in a
    // battle, and left there; when he went with the fairies, their court is
    // held at once (no scene): he comes back on this cell after five days.
#if defined(ORV_EDITION_DELUXE)
    int slot = NoPartySlot;
    for (int s = 1; s < PartySlotCount; ++s)
      if (IsFairyCompanion(s)) slot = s;
    std::vector<int> n;
    if (!ReadNumbers(in, 0, n)) {
      Refuse(line, "expected: fairies");
    } else if (slot == NoPartySlot || Q().done != 0 || Q().fairyStage != 0) {
      Refuse(line, "no quest of the fairies at its first stage with its bearer in the party");
    } else {
      const int id = PartyMember(slot);
      RecordReturnPoint();
      PollBattleOccurrences();
      if (IsOccurrencePending()) StartOccurrence(0, nullptr);
      LeaveMemberHere(id);
      if (Q().fairyStage == 1) Q().fairyStage = 2;
    }
#else
    Refuse(line, "this edition has no quest of the fairies");
#endif
  } else if (verb == "spirits") {
    // Spirit K is counted N more times as the battle's summoning counts it
    // for the quest of the spirits.
    std::vector<int> n;
    if (!ReadNumbers(in, 2, n) || n[0] < FirstSpiritCreature || n[0] > LastSpiritCreature || n[1] < 1 || n[1] > 99)
      Refuse(line, "expected: spirits K N with K 20-23 and N 1-99");
    else
      for (int i = 0; i < n[1]; ++i) CountSpiritCall(n[0]);
  } else if (verb == "hp") {
    // A member's HP becomes N (at most its maximum), as a battle would leave
    // it wounded.
    std::vector<int> n;
    const bool read = ReadNumbers(in, 2, n);
    UnitRecord* u = read && FindPartySlot(n[0]) != NoPartySlot ? GetCharaUnit(n[0]) : nullptr;
    if (!read)
      Refuse(line, "expected: hp C N with C a character number");
    else if (u == nullptr)
      Refuse(line, "the character is not in the party");
    else if (n[1] < 1 || n[1] > u->working[ValMaxHp])
      Refuse(line, "N must be 1 up to the member's maximum HP");
    else
      u->working[ValHp] = n[1];
  } else if (verb == "liking") {
    // A character's liking of the hero becomes N, as the relations of a
    // long journey together would leave it.
    std::vector<int> n;
    const bool read = ReadNumbers(in, 2, n);
    UnitRecord* u = read && n[0] > 0 ? GetCharaUnit(n[0]) : nullptr;
    if (!read)
      Refuse(line, "expected: liking C N with C a character number");
    else if (u == nullptr)
      Refuse(line, "no such character, or the hero");
    else if (n[1] < 0 || n[1] > 200)
      Refuse(line, "N must be 0-200");
    else
      u->relation[HeroChara] = static_cast<std::uint8_t>(n[1]);
  } else if (verb == "item") {
    // A new instance of an item row goes into the belongings.
    std::vector<int> n;
    const bool read = ReadNumbers(in, 1, n);
    const int kind = read ? InstanceKindOf(n[0], 0) : ItemKindNone;
    // A row of the table that holds no item (no name) is none.
    const ItemRecord* row = nullptr;
    if (!read)
      Refuse(line, "expected: item R with R an item row");
    else if (kind == ItemKindNone || !GetItem(&row, n[0]) || row->Name[0] == '\0')
      Refuse(line, "no item has that row");
    else if (g_ItemContainers.partyItems.Count() >= PartyItemCapacity)
      Refuse(line, "the belongings are full");
    else
      AddPartyItem(NewInstanceOf(kind, n[0]));
  } else if (verb == "level") {
    // Every party member below the level is raised to it as a level-up
    // raises it; all at full HP and MP (a new party can then fight a late
    // battle by keys).
    std::vector<int> n;
    if (!ReadNumbers(in, 1, n) || n[0] < 1 || n[0] > 99) {
      Refuse(line, "expected: level L with L 1-99");
    } else {
      for (int s = 0; s < PartySlotCount; ++s)
        if (UnitRecord* u = GetPartySlotUnit(s)) {
          SetUnitLevel(1, u, n[0], 1);
          RestoreFullStats(u);
        }
    }
  } else if (verb == "screen-mode") {
    // The frame loop switches the screen mode at the start of the next frame.
    ScreenModeToggle = 1;
  } else {
    Refuse(line, "unknown test command");
  }
}
