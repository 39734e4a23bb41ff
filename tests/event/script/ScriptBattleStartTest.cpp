// A battle started by a map scene's script (`\bt`) is fought on the scene's
// own field by the party's units as the scene set them up: their unit
// records and presence stay as they are when the battle starts.

#include <set>

#include "ScriptTestFixture.h"
#include "edition/Edition.h"
#include "world/state/Party.h"

namespace {

using ScriptBattleStartTest = ScriptTest;

TEST_F(ScriptBattleStartTest, TheBattleStartsOnThePartysSceneUnits) {
  if (IsDeluxe) GTEST_SKIP() << "the deluxe edition clears the party units' records and presence first";
  SetParty({0, 6});
  SetPage(1, 4, "\\ms(0,かかれ！)\r\n\\wk\r\n\\bt(4,5)");
  BeginQuest();
  // Between the scene's staging and the battle's first turns: which party
  // slots stand on the field with their member's record.
  std::set<int> staged, fought;
  onFrame_ = [&] {
    if (SceneTaskRunning() == 0) return;
    const bool turns = g_BattleRunFlags.battleKind == BattleKindScene && g_BattleRunFlags.turnsRunning != 0;
    std::set<int>& seen = turns ? fought : staged;
    for (int s = 0; s < PartySlotCount; ++s)
      if (Unit(s)->present != 0 && Unit(s)->fighter != nullptr && Unit(s)->fighter == GetPartySlotUnit(s))
        seen.insert(s);
  };
  EXPECT_EQ(RunScript(), 4);
  onFrame_ = nullptr;
  EXPECT_EQ(staged, (std::set<int>{0, 1}));
  EXPECT_EQ(fought, (std::set<int>{0, 1}));
  EXPECT_EQ(PartyCount(), 2);
}

}  // namespace
