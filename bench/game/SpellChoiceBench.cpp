// The spell and scroll choice of units acting on their own: one
// ChooseAutoAction of a caster holding a full magic group (three spells, five
// scrolls) with sixteen units present, for each rule table; and the driver's
// generated battles with and without magic, per unit turn.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "GeneratedBattles.h"
#include "SampleGameFolder.h"
#include "battle/ai/AutoAction.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Unit.h"
#include "world/tables/TableRowQueries.h"

namespace {

constexpr int Actor = 5;
// Traits (+46, +47) that select tables 0-7.
constexpr int kTraits[8][2] = {{0x08, 1}, {0x18, 1}, {0x00, 1}, {0x10, 1},
                               {0x08, 0}, {0x18, 0}, {0x00, 0}, {0x10, 0}};

UnitRecord g_Records[BattleSlotCount];

void SixteenUnits(int table) {
  ResetBattleState();
  ClearItemRegistry();
  SetPlaceContext(4);
  const int templates[3] = {80, 120, 160};  // monsters of the sample set
  for (int k = 0; k < BattleSlotCount; ++k) {
    UnitRecord* f = &g_Records[k];
    CreateUnit(templates[k % 3], 0, f, 10, 0);
    for (std::int32_t& s : f->slot16) s = -1;
    BattleUnit* u = Unit(k);
    u->fighter = f;
    u->present = 1;
    u->active = k < FirstAllySlot ? 1 : 0;
    u->side = k < FirstGroupSlot || k >= FirstAllySlot ? SideParty : SideOpposing;
    u->kind = k < FirstGroupSlot ? UnitKindParty : k < FirstAllySlot ? UnitKindGroup : UnitKindAdded;
    u->cell = k * 17;
    u->target = k < FirstGroupSlot || k >= FirstAllySlot ? FirstGroupSlot + k % 5 : k % 5;
    u->command = k % 2 == 0 ? CommandAttack : CommandStandBy;
  }
  BuildPresentSlotLists();
  UnitRecord* f = Unit(Actor)->fighter;
  // Spells of three classes, scrolls of five others.
  f->slot16[0] = 5;    // A0 fire on the other side
  f->slot16[1] = 16;   // B2 cold on one
  f->slot16[2] = 32;   // 30 drain HP
  const int scrolls[5] = {61, 100, 172, 181, 194};  // 50, 85, 70, 00, 20
  for (int i = 0; i < 5; ++i) f->slot16[3 + i] = CreateItemInstance(ItemKindScroll, scrolls[i], ItemStateReady, 3);
  f->working[ValMaxMp] = 200;
  f->working[ValMp] = 110;  // 55 %
  f->working[ValHp] = static_cast<std::uint16_t>(f->working[ValMaxHp] / 2);
  SetTplByte(*f, fighter::PersonalityTraits, static_cast<std::uint8_t>(kTraits[table][0]));
  SetTplByte(*f, fighter::FightingTraits, static_cast<std::uint8_t>(kTraits[table][1]));
}

void BM_ChooseAutoAction(benchmark::State& state) {
  SampleGameFolder game("orv-bench-spell-choice");
  SixteenUnits(static_cast<int>(state.range(0)));
  std::int64_t chosen = 0;
  for (auto _ : state) chosen += ChooseAutoAction(Actor);
  state.counters["chosen_share"] =
      state.iterations() > 0 ? static_cast<double>(chosen) / static_cast<double>(state.iterations()) : 0;
  ClearItemRegistry();
  ResetBattleState();
}
BENCHMARK(BM_ChooseAutoAction)
    ->DenseRange(0, 7)
    ->ArgName("table")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

// Generated battles, five against five at party level 12, with (1) and
// without (0) magic: the time of one unit turn.
void BM_BattleUnitTurn(benchmark::State& state) {
  GeneratedBattles battles("orv-spell-choice-bench", 12, 2, state.range(0) != 0);
  if (!battles.Started()) {
    state.SkipWithError(battles.Error().c_str());
    return;
  }
  std::int64_t turns = 0;
  int n = 0;
  for (auto _ : state) turns += battles.Run(n++).unitTurns;
  // Seconds per unit turn (shown with a unit prefix, u = microseconds).
  state.counters["per_unit_turn"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["unit_turns_per_battle"] = n > 0 ? static_cast<double>(turns) / n : 0;
}
BENCHMARK(BM_BattleUnitTurn)->Arg(0)->Arg(1)->ArgName("magic")->Unit(benchmark::kMicrosecond);

}  // namespace
