#pragma once
// The field scenario with a party of plain members, an empty unit list and
// the battle stand-in reset; the character table and the party are given
// back afterwards.

#include <cstring>

#include "battle/groups/EncounterGroups.h"
#include "engine/common/TaskScheduler.h"
#include "field/FieldTestScenario.h"
#include "field/life/MapUnits.h"
#include "field/life/StepResult.h"
#include "battle/request/BattleRequest.h"
#include "support/fakes/BattleStartFake.h"
#include "support/fakes/ScriptScreensFake.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

class LifeScenario : public FieldScenario {
 protected:
  static constexpr int kHp = 50;

  void SetUp() override {
    FieldScenario::SetUp();
    savedParty_ = g_PartyRecord;
    if (g_CharaTable.records == nullptr) {
      ASSERT_TRUE(AllocCharaTable());
      ownsCharas_ = true;
    }
    g_GameHeader.options.messageSpeed = 4;
    g_GameHeader.options.animationSpeed = 4;
#if defined(ORV_EDITION_DELUXE)
    g_GameHeader.summonPrologueShown = 1;
#endif
    g_OtherWorldBlock = OtherWorldBlock{};
    g_BattleHookAnswers = {};
    g_BattleHookAnswers.standIn = true;
    g_FieldLifeHookAnswers = {};
    g_FieldLifeHookAnswers.tidyScripted = 1;
    g_PartyRecord.gold = 0;
    g_PartyRecord.encounterWard = 0;
    ClearEncounterGroups();
    ClearItemRegistry();
    g_ItemContainers.partyItems.serials.clear();
    SetAmbushPending(0);
    MakeParty(3);
    SeedRandom(12345);
  }
  void TearDown() override {
    // The messages a test left standing end with their tasks.
    KillAllTasks();
    ClearEncounterGroups();
    ClearItemRegistry();
    g_ItemContainers.partyItems.serials.clear();
    g_PartyRecord = savedParty_;
    if (ownsCharas_) FreeCharaTable();
    ownsCharas_ = false;
    GameOverPending = 0;
    FieldScenario::TearDown();
  }

  // Members 0..n-1 in the party, each a plain talking unit at full HP.
  static void MakeParty(int n) {
    for (auto& s : g_PartyRecord.slots) s = 0xffff;
    for (int id = 0; id < n; ++id) {
      BlankUnit(*GetCharaUnit(id), 5);
      GetCharaRecord(id)->state = CharaPresent;
      g_PartyRecord.slots[id] = id;
    }
  }
  static void BlankUnit(UnitRecord& u, int level) {
    std::memset(&u, 0, sizeof u);
    for (auto& e : u.equip) e = -1;
    for (auto& s : u.slot16) s = -1;
    for (auto& s : u.slot32) s = -1;
    u.rememberedWeapon = -1;
    SetTplByte(u, tpl::Speech, 1);
    SetUnitLevelByte(u, level);
    for (int v : {ValMaxHp, ValHp}) u.base[v] = u.effective[v] = u.working[v] = kHp;
    std::memset(u.relation, 100, sizeof u.relation);
  }
  static int Hp(int slot) { return GetPartySlotUnit(slot)->working[ValHp]; }

  // A group of n plain monsters of level `level` at (x, y).
  static int PlaceGroup(int x, int y, int n, int level = 1, std::int32_t id = UnitIdMonster) {
    const int i = CreateEncounterGroup({id, x, y});
    EncounterGroup* g = nullptr;
    GetEncounterGroup(i, &g);
    g->leaderChara = NoLeaderChara;
    for (int m = 0; m < n; ++m) {
      Combatant c{};
      SetUnitLevelByte(c, level);
      AddGroupMember(g, &c);
    }
    return i;
  }
  static EncounterGroup* Group(int i) {
    EncounterGroup* g = nullptr;
    return GetEncounterGroup(i, &g) ? g : nullptr;
  }

 private:
  PartyRecord savedParty_{};
  bool ownsCharas_ = false;
};
