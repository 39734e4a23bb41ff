/*
 * Works out what a victory and a monster are worth and hands the experience to the party.
 * AwardPartyExp scales the points, may announce them, then adds each member's ExpShare and calls
 * StartLevelUp while the next threshold is reached. Experience is stored signed but read as
 * unsigned, and sums are made in a wider type and capped at MaxExp so they cannot wrap.
 */
#include "world/state/PartyExp.h"

#include <algorithm>
#include <cstdio>

#include "engine/common/TaskScheduler.h"
#include "field/life/Treasure.h"
#include "shell/OptionValues.h"
#include "ui/caption/CaptionWindow.h"
#include "world/common/GameRandom.h"
#include "world/lists/ListPages.h"
#include "world/state/Party.h"
#include "world/state/RunningSlot.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr std::uint32_t MaxExp = 0xffffffffu;
// Frames the caption stays for message speeds 1-4.
constexpr int kMessageWait[5] = {0, 360, 240, 120, 60};

std::uint32_t ExpOf(const UnitRecord& u) { return static_cast<std::uint32_t>(u.experience); }

void Announce(std::uint32_t e) {
  char text[96];
  std::snprintf(text, sizeof text, "%s%sは%uの経験値を得た。", GetCharaUnitName(PartyMember(0)),
                PartyCount() > 1 ? "達" : "", e);
  const int speed = OptionMessageSpeed();
  if (speed < 1 || speed > 4) {
    ShowCaptionAndWait(text);
    return;
  }
  CaptionWindow(text, 0, 0);
  WaitFrames(kMessageWait[speed]);
  CloseCaptionWindow();
}

// Reads character 0, whichever party slot it stands in, and falls back to level 1 without a table
// or unit.
int HeroLevel() {
  const UnitRecord* hero = g_CharaTable.records != nullptr ? GetCharaUnit(0) : nullptr;
  return hero != nullptr ? UnitLevel(*hero) : 1;
}

}  // namespace

// Halving rounds down and comes before the reward doubling: at difficulty 3 with double rewards, 5
// becomes 2 and then 4. An award of 1 can therefore become 0.
std::uint32_t MultipliedExp(std::uint32_t n) {
  std::uint64_t e = n;
  const int difficulty = RunningSlotDifficulty();
  if (difficulty == 1) e *= 2;
  else if (difficulty == 3) e /= 2;
  if (RunningSlotOptions() & ScenarioOptionDoubleRewards) e *= 2;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(e, MaxExp));
}

int AwardPartyExp(std::uint32_t n, int announce) {
  if (n == 0) return PartyCount();
  const std::uint32_t e = MultipliedExp(n);
  if (announce) Announce(e);
  for (int slot = 0; slot < PartySlotCount; ++slot) {
    UnitRecord* unit = GetPartySlotUnit(slot);
    if (unit == nullptr) continue;
    const std::uint64_t sum = std::uint64_t(ExpOf(*unit)) + ExpShare(slot, e);
    unit->experience = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, MaxExp)));
    // One award may cross several levels, so the threshold and level are read afresh after each
    // level-up.
    while (ExpOf(*unit) >= static_cast<std::uint32_t>(unit->nextExperience) && UnitLevel(*unit) < MaxMemberLevel) {
      const int before = UnitLevel(*unit);
      StartLevelUp(slot);
      if (UnitLevel(*unit) <= before) break;  // a level-up that raised nothing ends it
    }
  }
  return PartyCount();
}

// With no holder of effect 18 the points are split evenly and rounded up: 100 over three members
// gives 34 each. Otherwise each holder takes a full part of e / (m + 1) and the other members
// divide one such part: one holder among three gets 50 of 100, the others 25 each.
std::uint32_t ExpShare(int slot, std::uint32_t e) {
  const UnitRecord* unit = GetPartySlotUnit(slot);
  const int count = PartyCount();
  if (unit == nullptr || count <= 0) return 0;
  int m = 0;
  for (int s = 0; s < PartySlotCount; ++s)
    if (const UnitRecord* u = GetPartySlotUnit(s); u != nullptr && EquipHasEffect18(u)) ++m;
  std::uint32_t share;
  if (m == 0) {
    share = e / static_cast<std::uint32_t>(count) + (e % static_cast<std::uint32_t>(count) != 0 ? 1 : 0);
  } else {
    const std::uint32_t base = e / static_cast<std::uint32_t>(m + 1);
    if (EquipHasEffect18(unit)) {
      share = base;
    } else {
      const int others = std::max(1, count - m);
      share = base / static_cast<std::uint32_t>(others) + (e % static_cast<std::uint32_t>(others) != 0 ? 1 : 0);
    }
  }
  // Effect 17 acts as a percentage: 25 turns a share of 100 into 125. The cap precedes the cast
  // because converting a double beyond the range is undefined.
  const double scaled = static_cast<double>(share) * (1.0 + 0.01 * EquipEffect17(unit));
  return static_cast<std::uint32_t>(std::min(scaled, static_cast<double>(MaxExp)));
}

// For a = 2, b = 10 and a hero of level 1, span is 4 and e lies in 127-130, so e / 11 is 11 and
// the result 11 + 10 = 21.
std::uint32_t MonsterExpValue(int a, int b) {
  const std::int64_t c = HeroLevel();
  const std::int64_t a4 = std::int64_t(a) * a * a * a;
  const std::int64_t span = (2 * a4 + 7) >> 3;
  const int draw = Random();
  const std::int64_t r = span > 0 ? draw % span : 0;  // level 0: the draw is made, the term is 0
  const std::int64_t a1 = a + 1;
  const std::int64_t e = std::max<std::int64_t>(1, 2 * a1 * a1 * a1 * a1 - r - 2 * a4);
  const std::int64_t bonus = std::max<std::int64_t>(1, c * c * b);
  std::int64_t v;
  // Past this case c - a is at least 1, and the last two have c of at least 20, so 2 * c - 36 is
  // at least 4 and no divisor is 0.
  if (a >= c) v = e / 11 + bonus;
  else if (c <= 19) v = (e / 11 / (c - a + 2) + bonus) / (c - a);
  else if (a >= 19) v = e / 11 / (2 * c - 36) + bonus;
  else v = (e / 11 / (c - a + 2) / (2 * c - 36) + bonus) / (c - a);
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 1, MaxExp));
}

// For a = 3 and b = 10 the span is 80 and the fixed part 2560 / 2000 = 1, giving 1 to 80. A b of 0
// or less gives no gold.
std::uint32_t MonsterGoldValue(int a, int b) {
  const std::uint64_t a1 = static_cast<std::uint64_t>(std::max(0, a) + 1);
  const std::uint64_t mult = static_cast<std::uint64_t>(std::max(0, b));
  const std::uint64_t span = mult * (a1 * a1 / 2);
  const int draw = Random();
  const std::uint64_t r = span > 0 ? static_cast<std::uint64_t>(draw) % span : 0;  // a span of 0: the term is 0
  const std::uint64_t v = r + mult * a1 * a1 * a1 * a1 / 2000;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, MaxExp));
}
