// Gold found or won, the waits of the announcements, and the level-up.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/sound/SoundSystem.h"
#include "ui/hud/HudDraw.h"
#include "field/life/Treasure.h"
#include "field/messages/FieldMessages.h"
#include "world/records/ScenarioSlot.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/message/MessageWindow.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/RunningSlot.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "engine/common/WorkingState.h"

namespace {
constexpr int kSoundLevelUp = 93;
constexpr int kCellLevelUp = 38487;
constexpr std::uint32_t kLevelUpPriority = 1999;
constexpr int kLevelUpFrames = 8, kLevelUpDelay = 3, kLevelUpMode = 1;
constexpr int kStatKinds = 8;
// The stat kind indexes this table and kStatLines alike, so both must keep the same order;
// otherwise a gain would be announced as another stat.
constexpr int kValueOfKind[kStatKinds] = {ValMaxHp,  ValMaxMp,   ValIntelligence, ValStrength,
                                          ValCharm,  ValAgility, ValDexterity,    ValInsight};
constexpr const char* kStatLines[kStatKinds] = {
    "%sは、最大生命力が%d増えた！", "%sは、最大魔術力が%d増えた！", "%sは、知性が%d増えた！",
    "%sは、力強さが%d増えた！",     "%sは、魅力が%d増えた！",       "%sは、敏捷性が%d増えた！",
    "%sは、器用さが%d増えた！",     "%sは、洞察力が%d増えた！"};

template <typename... Args>
std::string FormatLine(const char* pattern, Args... args) {
  // Longer lines are cut to 255 bytes and an end mark by snprintf.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}
}  // namespace

void WaitMessageOption(const char* text) { WaitMessageSpeed(text, 0); }

// Difficulty 1 doubles the amount and difficulty 3 halves it, rounding up; the option doubles the
// result afterwards. With difficulty 3 and the option, 5 becomes 3 and then 6. Clamping comes
// last, so the result stays between 0 and the ceiling.
std::int64_t AdjustedGold(std::int64_t a) {
  const int difficulty = RunningSlotDifficulty();
  if (difficulty == 1)
    a *= 2;
  else if (difficulty == 3)
    a = (a + 1) / 2;
  if (RunningSlotOptions() & ScenarioOptionDoubleRewards) a *= 2;
  return std::clamp<std::int64_t>(a, 0, PartyGoldCeiling);
}

void AddPartyGold(std::int64_t amount) {
  // The sum is made in 64 bits so that it cannot wrap before it is clamped. A negative amount
  // takes gold away, down to 0.
  const std::int64_t sum = static_cast<std::int64_t>(g_PartyRecord.gold) + amount;
  g_PartyRecord.gold = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, PartyGoldCeiling));
}

int AnnounceGold(std::int32_t amount) {
  const std::int64_t a = AdjustedGold(amount);
  const UnitRecord* hero = GetCharaUnit(0);
  const std::string name = ShownUnitName(hero);
  const std::string value = std::to_string(a);
  const char* pattern = PartyCount() > 1 ? "%s達は、%sＧ獲得した。" : "%sは、%sＧ獲得した。";
  WaitMessageOption(FormatLine(pattern, name.c_str(), value.c_str()).c_str());
  // The amount shown and the amount added are the same adjusted value, but near the ceiling the
  // party's gold can rise by less.
  AddPartyGold(a);
  return 1;
}

// Raises the level by one, up to 255, then applies and announces each stat gain in turn, followed
// by speech and a new spell. The new level is stored first, and the gains are asked for with it.
void AnnounceLevelUp(UnitRecord* unit) {
  if (unit == nullptr) return;
  const int level = std::min<int>(UnitLevel(*unit) + 1, 255);
  SetUnitLevelByte(*unit, level);
  const std::string name = ShownUnitName(unit);
  WaitMessageOption(FormatLine("%sは、レベルが%dに上がった！", name.c_str(), level).c_str());
  for (int kind = 0; kind < kStatKinds; ++kind) {
    const int g = LevelStatGain(kind, 1, unit, level);
    if (g <= 0) continue;
    const int at = kValueOfKind[kind];
    unit->base[at] = static_cast<std::uint16_t>(std::min<int>(unit->base[at] + g, ValueCap));
    // A higher maximum also fills the current value up to it.
    if (at == ValMaxHp) unit->base[ValHp] = unit->base[ValMaxHp];
    if (at == ValMaxMp) unit->base[ValMp] = unit->base[ValMaxMp];
    // Derived values and maxima are brought up to date before the line is shown, because the unit
    // can be seen while the message waits.
    ComputeDerivedStats(unit);
    ApplyStatMaxima(unit);
    WaitMessageOption(FormatLine(kStatLines[kind], name.c_str(), g).c_str());
  }
  if (RollLearnSpeech(unit)) WaitMessageOption(FormatLine("%sは、言葉を覚えた！！", name.c_str()).c_str());
  int item = 0;
  if (PickNewSpell(unit, &item)) {
    const ItemRecord* record = nullptr;
    GetItem(&record, item);
    // strnlen stops at the field's size, as a name may fill the field without an end mark.
    const std::string spell =
        record != nullptr ? std::string(record->Name, strnlen(record->Name, sizeof record->Name)) : std::string();
    WaitMessageOption(FormatLine("%sは、%sの呪文を覚えた！", name.c_str(), spell.c_str()).c_str());
  }
}

void StartLevelUp(int partySlot) {
  UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return;
  StartSound(EditionSoundId(kSoundLevelUp));
  SpriteHandle* glow = nullptr;
  // The announcements can wait for a long time, so this guard removes the glow should the function
  // be left before its last line.
  const ScopeExit drop{[&] { DestroySprite(&glow); }};
  if (CreateSprite(&glow)) {
    PlaceSprite(glow, EditionCell(kCellLevelUp), HudMemberEffectX + HudPanelStep * partySlot, HudMemberEffectY,
                kLevelUpPriority);
    AnimateSprite(glow, kLevelUpFrames, kLevelUpDelay, kLevelUpMode, 0, 0);
  }
  AnnounceLevelUp(unit);
  // This must follow AnnounceLevelUp, which raises the level; earlier, the threshold would be that
  // of the old level.
  unit->nextExperience = ExpForLevel(UnitLevel(*unit));
  DestroySprite(&glow);
}
