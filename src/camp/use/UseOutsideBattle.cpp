/*
 * Applies one spell, scroll or item outside battle and settles what the use leaves behind.
 * PerformUse refuses a use that cannot be paid for, posts the item's trigger, then has
 * UseOutsideBattle announce the use, pick a handler by category code and, whatever the handler
 * answered, consume the item and pay the cost. PostUseCheck has to run after the payment, because
 * it looks for a user whose HP reached zero. What the camp must act on afterwards travels through
 * shared state: PendingFieldEffect, CampEventPending, CampLeaveRequest and GameOverPending.
 */
#include "camp/use/UseOutsideBattle.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/spells/SpellRules.h"
#include "camp/screen/CampWords.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "field/messages/FieldMessages.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "event/runtime/EventTriggers.h"
#include "field/life/MapUnitOps.h"
#include "field/view/FieldView.h"
#include "field/effects/FieldEffects.h"
#include "event/story/TripScenes.h"
#include "world/records/GameHeader.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/Cp932Text.h"
#include "ui/menu/MenuWaits.h"
#include "ui/message/MessageWindow.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaPlaces.h"
#include "world/records/CharaRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

// These numbers pass through EditionSoundId before they are played, so they are not handed to
// StartSound directly.
constexpr int SoundRecovery = 77;
constexpr int SoundMorale = 75;
constexpr int SoundSleep = 71;
constexpr int SoundFieldMagic = 80;
constexpr int SoundHorn = 78;
constexpr int SoundSummon = 79;

constexpr int CategoryMorale = 0x82;
constexpr int CategorySleep = 0x57;
// The codes from here to CategoryPathsAround run without a gap, and AnnounceUse relies on that
// when it picks their sound with a single range test.
constexpr int CategoryDetect = 0xf4;
constexpr int CategoryKeyHint = 0xf5;
constexpr int CategoryWard = 0xf6;
constexpr int CategoryUnseal = 0xf7;
constexpr int CategoryHalfMonth = 0xf8;
constexpr int CategoryLeaveDungeon = 0xf9;
constexpr int CategoryRevealFloor = 0xfa;
constexpr int CategoryMap = 0xfb;
constexpr int CategoryMountainPaths = 0xfc;
constexpr int CategoryBlockedPaths = 0xfd;
constexpr int CategoryPathsAround = 0xfe;
// The cure classes 32 to 36 are 0x20 to 0x24, so their high nibble is 0x20 and IsRecoveryCategory
// accepts them.
constexpr int CureClassPoison = 32;
constexpr int CureClassMind = 33;
constexpr int CureClassBinding = 34;
constexpr int CureClassMind2 = 35;
constexpr int CureClassAll = 36;

constexpr int TripOnTheWay = 4;
// The paired dungeons: a use in the upper one of a pair leaves by the lower one.
constexpr int PairedDungeonFirst = 4;
constexpr int PairedDungeonLast = 8;

// Finds the row by the serial in id, while Category works from the table number in row, so both
// fields of a use must describe the same item. The result can be null, and callers test for it.
const ItemRecord* RowOf(const UseRecord* use) { return SpellRow(use->id, UseByNumber(*use)); }

int Category(const UseRecord* use) { return ItemCategoryCodeOfRow(use->row); }

// Tests the high nibble alone: 0x0_ restores HP, 0x1_ MP, 0x2_ cures and 0xe_ restores both. For
// example 36 is 0x24 and passes as 0x20, while CategorySleep, 0x57, gives 0x50 and does not.
bool IsRecoveryCategory(int c) {
  const int high = c & 0xf0;
  return high == 0x00 || high == 0x10 || high == 0x20 || high == 0xe0;
}

void ShowNoEffect() { WaitMessageSpeed(NoEffectText, 0); }

std::string WithUnitName(const char* text, const UnitRecord* unit) {
  std::string s = text;
  // One byte longer than the name field and zeroed, so a name that fills all NameSize bytes still
  // ends in a terminator.
  char name[NameSize + 1] = {};
  std::memcpy(name, unit->name, NameSize);
  ReplaceMarker(s, "●", name);
  return s;
}

// Matches by pointer, so the unit must be the party's own record and not a copy. Gives -1 for null
// or for a unit no longer in the party.
int PartySlotOfUnit(const UnitRecord* unit) {
  for (int s = 0; s < PartySlotCount; ++s)
    if (unit != nullptr && GetPartySlotUnit(s) == unit) return s;
  return -1;
}

// Adds without passing the ceiling and without ever lowering the value. 90 plus 30 under a ceiling
// of 100 gives 100 with 10 added; a value of 120 over the same ceiling is first cut to 100, then
// put back to 120 with 0 added. The sum is made in int, so it cannot wrap at 16 bits before it is
// compared.
std::uint16_t AddCapped(std::uint16_t value, int amount, std::uint16_t ceiling, int* added) {
  int v = value + amount;
  if (v > ceiling) v = ceiling;
  if (v < value) v = value;
  if (added != nullptr) *added = v - value;
  return static_cast<std::uint16_t>(v);
}

void RestoreUnitHp(UnitRecord* unit, int power) {
  int added = 0;
  unit->working[ValHp] = AddCapped(unit->working[ValHp], power, unit->working[ValMaxHp], &added);
  TickUnitStatus(unit);
  char text[64];
  // Reports the amount really added, not the power: a unit 10 short of its maximum reads 10 even
  // when the power is 30.
  std::snprintf(text, sizeof text, "%s%d%s", "●は体力が", added, "回復！");
  WaitMessageSpeed(WithUnitName(text, unit).c_str(), 0);
}

void RestoreUnitMp(UnitRecord* unit, int power) {
  int added = 0;
  unit->working[ValMp] = AddCapped(unit->working[ValMp], power, unit->working[ValMaxMp], &added);
  char text[64];
  std::snprintf(text, sizeof text, "%s%d%s", "●は魔力が", added, "回復！");
  WaitMessageSpeed(WithUnitName(text, unit).c_str(), 0);
}

// Takes the party out of a dungeon and returns 1, or returns 0 with nothing changed when the party
// is not in a dungeon or the index is out of range. The last dungeon of the scenario leads to the
// town; the others lead to the world map at the dungeon's own coordinates.
int EscapeDungeon() {
  if (LocationKind != LocationDungeon) return 0;
  const int count = g_ScenarioHeader.dungeonCount;
  int index = g_SceneBlock.dungeonIndex;
  if (index < 0 || index >= count || index >= static_cast<int>(g_ScenarioHeader.dungeons.size())) return 0;
  if (index == count - 1) {
    LocationKind = LocationTown;
  } else {
    // With the upper link kind, indexes 4, 6 and 8 become 3, 5 and 7, so the coordinates read
    // below are those of the partner. The reduced index is also stored as the current dungeon.
    if (g_ScenarioHeader.dungeons[index].linkKind == DungeonLinkPairUpper && index >= PairedDungeonFirst &&
        index <= PairedDungeonLast && index % 2 == 0)
      index -= 1;
    g_SceneBlock.dungeonIndex = index;
    const DungeonRecord& d = g_ScenarioHeader.dungeons[index];
    LocationKind = LocationWorldMap;
    g_SceneBlock.worldX = d.x;
    g_SceneBlock.worldY = d.y;
  }
  // Both calls come after the location has been switched, so they work on the new place.
  ClearMapUnits();
  CenterFieldView();
  return 1;
}

// Handles the items known by row number, for uses whose category no other branch claims. Breaking
// out of the switch means no effect: the message is shown and 0 returned. Several cases merely
// check the place and return 1, because PerformUse then hands the real effect to the field through
// PendingFieldEffect.
int StoryItemEffects(const UseRecord* use, UnitRecord* user) {
  switch (use->row) {
    case ItemCharm:
      if (user->working[ValCharm] >= CharmCeiling) break;
      // The working value decides whether the gain is allowed, but the base value is what grows,
      // so the unit is recomputed afterwards. Near the limit the gain is cut: a base of 598 plus 5
      // would be 603 and is stored as 600.
      user->base[ValCharm] = static_cast<std::uint16_t>(
          user->base[ValCharm] + CharmGain > CharmCeiling ? CharmCeiling : user->base[ValCharm] + CharmGain);
      RecomputeUnit(user);
      return 1;
    case ItemCalendar: return 1;
    case ItemSummon: return SummonByItem() ? 1 : 0;  // silent when nothing came
    case ItemTear:
      if (!CanUseTearHere()) break;
      RemovePartyItem(use->id);
      return 1;
    case ItemChalice:
      if (!CanUseChaliceHere()) break;
      return 1;
    case ItemHorn:
      if (!CanUseHornHere()) break;
      return 1;
    case ItemTownGem:
      if (!CanUseTownGemHere()) break;
      return 1;
    default: break;  // an item none of the story numbers names has no effect
  }
  ShowNoEffect();
  return 0;
}

}  // namespace

// Picks a single line even when several statuses were present. The text still holds the ● marker,
// which the caller replaces with the unit's name, and it is a literal, so nobody frees it.
const char* CureMessage(int category, int statusBefore) {
  struct Line {
    int bit;
    const char* text;
  };
  static const Line kPoison[] = {{32, "●の麻痺が治った。"}, {2, "●の毒がぬけた。"}};
  static const Line kMind[] = {{64, "●は目を覚ました。"}, {16, "●は正気に戻った。"}, {8, "●は正気に戻った。"}};
  static const Line kBinding[] = {{128, "●は呪縛を破った。"}};
  static const Line kAll[] = {{128, "●は呪縛を破った。"}, {64, "●は目を覚ました。"}, {32, "●の麻痺が治った。"},
                              {16, "●は正気に戻った。"},  {8, "●は正気に戻った。"},   {4, "●は魅了から覚めた。"},
                              {2, "●の毒がぬけた。"},      {1, "●の呪文封が解けた。"}};
  const Line* lines = nullptr;
  int n = 0;
  switch (category) {
    case CureClassPoison: lines = kPoison, n = 2; break;
    case CureClassMind:
    case CureClassMind2: lines = kMind, n = 3; break;
    case CureClassBinding: lines = kBinding, n = 1; break;
    case CureClassAll: lines = kAll, n = 8; break;
    default: return nullptr;
  }
  // Table order is the priority. A status of 34 (32 and 2) under CureClassAll passes over 128 and
  // 64, matches 32 and reports the paralysis; the poison goes unmentioned.
  for (int i = 0; i < n; ++i)
    if (statusBefore & lines[i].bit) return lines[i].text;
  return nullptr;
}

// Borrows the caption window for the announcement: an open caption is saved with its style first
// and put back at the end.
void AnnounceUse(const UseRecord* use) {
  const ItemRecord* row = RowOf(use);
  int savedStyle = 0;
  const std::string saved = IsCaptionWindowOpen() ? GetCaptionText(&savedStyle) : "";
  // Kept apart from the saved text, since an open caption could be empty and must still be
  // restored.
  const bool hadCaption = IsCaptionWindowOpen() != 0;
  char name[sizeof row->Name + 1] = {};
  if (row != nullptr) std::memcpy(name, row->Name, sizeof row->Name);
  const char* verb = row != nullptr ? ItemUseVerb(row) : nullptr;
  char text[96];
  std::snprintf(text, sizeof text, "%sを%s。", name, verb != nullptr ? verb : "");
  const int c = Category(use);
  // -1 means silent. The categories are tried before the row numbers, so the horn and summoning
  // sounds are reached just when no category has matched.
  int sound = -1;
  if (IsRecoveryCategory(c)) sound = SoundRecovery;
  else if (c == CategoryMorale) sound = SoundMorale;
  else if (c == CategorySleep) sound = SoundSleep;
  else if (c >= CategoryDetect && c <= CategoryPathsAround) sound = SoundFieldMagic;
  else if (use->row == ItemHorn) sound = SoundHorn;
  else if (use->row == ItemSummon) sound = SoundSummon;
  CaptionWindow(text, 0, 0);
  if (sound >= 0) StartSound(EditionSoundId(sound));
  WaitForKey(GetMessageWaitFrames(), 0, 0, CaptionLastTile());
  CloseCaptionWindow();
  if (hadCaption) CaptionWindow(saved.c_str(), savedStyle, 0);
}

// Heals or cures one unit and returns 1 if anything changed. A unit already at its maximum, or
// without a status the class covers, counts as no effect. Party-wide uses pass quiet so that the
// caller can show one message for the whole group.
int ApplyRecoveryEffect(const UseRecord* use, UnitRecord* unit, int quiet) {
  if (unit == nullptr) return 0;
  const int by = UseByNumber(*use);
  const int c = Category(use);
  const int high = c & 0xf0;
  int power = 0;
  GetEffectPower(use->id, &power, by);
  bool done = false;
  if (IsUnitType245(unit)) {
    done = false;
  } else if (high == 0x00) {
    if (unit->working[ValHp] < unit->working[ValMaxHp]) {
      RestoreUnitHp(unit, power);
      done = true;
    }
  } else if (high == 0x10) {
    if (unit->working[ValMp] < unit->working[ValMaxMp]) {
      RestoreUnitMp(unit, power);
      done = true;
    }
  } else if (high == 0xe0) {
    // HP and MP are judged separately, so a unit with full HP and reduced MP still counts as
    // helped and gets just the MP message.
    int hp = 0, mp = 0;
    GetEffectPowerPair(use->id, &hp, &mp, by);
    if (unit->working[ValHp] < unit->working[ValMaxHp]) {
      RestoreUnitHp(unit, hp);
      done = true;
    }
    if (unit->working[ValMp] < unit->working[ValMaxMp]) {
      RestoreUnitMp(unit, mp);
      done = true;
    }
  } else {
    // The status is copied before the cure, because the message has to name what the unit suffered
    // from, not what is left.
    const int before = unit->status;
    int cured = 0;
    switch (c) {
      case CureClassPoison:
        if (before & (StatusPoisoned | StatusParalysed)) cured = CurePoisonAndParalysis(use->id, unit, by);
        break;
      case CureClassMind:
      case CureClassMind2:
        if (before & (StatusAsleep | StatusPanic | StatusDrunk)) cured = CureMindStatuses(use->id, unit, by);
        break;
      case CureClassBinding:
        if (before & StatusBound) cured = CureBinding(use->id, unit, by);
        break;
      case CureClassAll:
        if (before & 0xff) cured = CureAllStatuses(use->id, unit, by);
        break;
      default: break;
    }
    const char* message = cured ? CureMessage(c, before) : nullptr;
    if (message != nullptr) {
      WaitMessageSpeed(WithUnitName(message, unit).c_str(), 0);
      done = true;
    }
  }
  if (!done && !quiet) ShowNoEffect();
  return done ? 1 : 0;
}

// Removes what was used up. Spells have nothing to consume, and a nonzero answer from SpendItemUse
// leaves the item where it is. A slot index of -1 means the belongings.
void ConsumeUsedItem(const UseRecord* use, UnitRecord* user, int slotIndex) {
  if (use->source == UseSourceSpell) return;
  if (SpendItemUse(use->id) != 0) return;
  if (slotIndex == -1) {
    RemovePartyItem(use->id);
    return;
  }
  if (user == nullptr || slotIndex < 0 || slotIndex >= 8) return;
  // The index counts within its group of eight: index 3 is slot 19 for a scroll and slot 35 for an
  // item.
  if (use->source == UseSourceScroll) TakeSlot16(user, 16 + slotIndex);
  else TakeSlot32(user, 32 + slotIndex);
}

int UseOutsideBattle(const UseRecord* use, UnitRecord* user, UnitRecord* target, int slotIndex) {
  if (use == nullptr || user == nullptr) return 0;
  if (target == nullptr) target = user;
  const ItemRecord* row = RowOf(use);
  AnnounceUse(use);
  const int c = Category(use);
  const int by = UseByNumber(*use);
  int ok = 0;
  if (IsRecoveryCategory(c)) {
    const int targetByte = row != nullptr ? row->TargetClass : 0;
    if (targetByte == TargetUser) {
      ok = ApplyRecoveryEffect(use, user, 0);
    } else if (targetByte == TargetOneMember) {
      ok = ApplyRecoveryEffect(use, target, 0);
    } else if (targetByte == TargetParty || targetByte == TargetPartyAlso) {
      // Runs quietly over all occupied slots and gathers the answers, so one helped member is
      // enough for success and the no-effect message appears at most once.
      for (int s = 0; s < PartySlotCount; ++s)
        if (UnitRecord* u = GetPartySlotUnit(s)) ok |= ApplyRecoveryEffect(use, u, 1);
      if (!ok) ShowNoEffect();
    }
  } else if (c == CategoryMorale) {
    if (user->morale < MoraleCeiling) {
      RaiseMorale(use->id, user, by);
      ok = 1;
    } else {
      ShowNoEffect();
    }
  } else if (c == CategorySleep) {
    CastSleep(use->id, user, target, by);
    ok = 1;
  } else if (c == CategoryDetect) {
    // The user's own values add to the row's power: insight 3 and intelligence 4 bring 10 * 3 * 4
    // = 120.
    const int power = (row != nullptr ? row->EffectPower : 0) +
                      10 * user->working[ValInsight] * user->working[ValIntelligence];
    CloseCaptionWindow();
    WaitFrames(1);
    DetectAround(power, user);
    ok = 1;
  } else if (c == CategoryKeyHint || c == CategoryMap) {
    ok = 1;
  } else if (c == CategoryWard) {
    // A ward still running blocks a second one, so wards do not add up. A power of 2 sets 2 * 800
    // = 1600 units.
    if (g_PartyRecord.encounterWard == 0) {
      g_PartyRecord.encounterWard = (row != nullptr ? row->EffectPower : 0) * WardUnitsPerPower;
      ok = 1;
    } else {
      ShowNoEffect();
    }
  } else if (c == CategoryUnseal) {
    ok = UnsealAllScrolls();
    if (!ok) ShowNoEffect();
  } else if (c == CategoryHalfMonth) {
    // Multiplies before halving, so an odd number of days loses nothing early: 15 days of 4 units
    // give 60 / 2 = 30 units.
    const std::uint32_t units =
        static_cast<std::uint32_t>(g_GameHeader.daysPerMonth) * static_cast<std::uint32_t>(g_GameHeader.unitsPerDay) / 2;
    AdvanceTime(units, 1);
    UpdateDate();
    ok = 1;
  } else if (c == CategoryLeaveDungeon) {
    ok = EscapeDungeon();
    if (!ok) ShowNoEffect();
  } else if (c == CategoryRevealFloor) {
    RevealFloor();
    ok = 1;
  } else if (c == CategoryMountainPaths || c == CategoryBlockedPaths || c == CategoryPathsAround) {
    ok = c == CategoryMountainPaths ? OpenMountainPaths()
         : c == CategoryBlockedPaths ? OpenBlockedPaths()
                                      : OpenPathsAround();
    if (!ok) ShowNoEffect();
  } else {
    ok = StoryItemEffects(use, user);
  }
  // Runs even when ok is 0. The cost follows, and is skipped if the user is no longer found in the
  // party.
  ConsumeUsedItem(use, user, slotIndex);
  const int slot = PartySlotOfUnit(user);
  if (slot >= 0) PayUseCost(slot, *use);
  return ok;
}

// Deals with a user left at 0 HP. The hero's fall ends the game; another member is taken out of
// the party and recorded as away at the party's present place.
int PostUseCheck(int partySlot) {
  UnitRecord* user = GetPartySlotUnit(partySlot);
  if (user == nullptr) return AfterUseNothing;
  // Where the party is, for a member who stays behind.
  int placeKind = CharaPlaceSite, placeIndex = 0, floor = 0, x = 0, y = 0;
  if (LocationKind == LocationDungeon) {
    placeKind = CharaPlaceDungeon;
    placeIndex = g_SceneBlock.dungeonIndex;
    floor = g_SceneBlock.dungeonFloor;
    x = g_SceneBlock.dungeonX;
    y = g_SceneBlock.dungeonY;
  } else if (LocationKind == LocationTown) {
    placeKind = CharaPlaceTown;
    placeIndex = g_SceneBlock.worldPlaceIndex;
    x = g_SceneBlock.townX;
    y = g_SceneBlock.townY;
  } else {
    x = g_SceneBlock.worldX;
    y = g_SceneBlock.worldY;
    // On the world map the place index comes from the block under the party, with the lowest bit
    // of its class shifted out. It stays 0 when the position lies outside the block table.
    const int block = BlockIndexAt(x, y);
    if (x >= 0 && y >= 0 && block >= 0 && block < static_cast<int>(g_World.blocks.size()))
      placeIndex = g_World.blocks[block].blockClass >> 1;
  }
  if (user->working[ValHp] != 0) return AfterUseNothing;
  // Read before PartyRemove, since the slot no longer stands for this character afterwards.
  const int chara = PartyMember(partySlot);
  if (chara == HeroChara) {
#if defined(ORV_EDITION_DELUXE)
    if (g_OtherWorldBlock.tripState == TripOnTheWay) {
      // The camp closes; the field then takes the party home.
      ReturnFromOtherWorld();
      CampLeaveRequest = 1;
      return AfterUseUserLeft;
    }
#endif
    GameOverPending = 1;
    return AfterUseHeroFell;
  }
  PartyRemove(partySlot);
  SetCharaAway(chara, 0, placeKind, placeIndex, floor, x, y);
#if !defined(ORV_EDITION_DELUXE)
  // The standard edition ends the game when nobody left can act.
  bool anyoneStanding = false;
  for (int s = 0; s < PartySlotCount; ++s)
    if (const UnitRecord* u = GetPartySlotUnit(s); u != nullptr && u->working[ValHp] != 0) anyoneStanding = true;
  if (!anyoneStanding) {
    GameOverPending = 1;
    // The same answer as for the hero, so PerformUse asks for the camp to close in this case too.
    return AfterUseHeroFell;
  }
#endif
  return AfterUseUserLeft;
}

int PerformUse(int userSlot, int targetSlot, int slotIndex, UseRecord use) {
  UnitRecord* user = GetPartySlotUnit(userSlot);
  // Nothing is done for an empty user slot or a use that names no row (an
  // unregistered serial).
  if (user == nullptr || RowOf(&use) == nullptr) return 0;
  // A user who cannot pay is refused before any trigger, effect or cost.
  if (!UserCanPay(userSlot, use)) return 0;
  // Posted before the effect is tried, so an event can be pending even if the use then has no
  // effect.
  if (PostItemTrigger(use.row, userSlot)) CampEventPending = 1;
  UnitRecord* target = targetSlot >= 0 ? GetPartySlotUnit(targetSlot) : user;
  if (target == nullptr) target = user;
  const int ok = UseOutsideBattle(&use, user, target, slotIndex);
  const int n = use.row;
  // These four reach the field only after a successful use. The summoning item and the key hint
  // below are handed over regardless of ok, together with the user's slot.
  if (ok && (n == ItemChalice || n == ItemHorn || n == ItemTear || n == ItemMap)) {
    PendingFieldEffect.id = n;
  } else if (n == ItemSummon || n == ItemKeyHint) {
    PendingFieldEffect.id = n;
    PendingFieldEffect.argument = userSlot;
  } else if (n == ItemCalendar) {
    PendingFieldEffect.id = n;
  }
  if (ok && n == ItemTownGem) PendingFieldEffect.id = n;
  // Must follow UseOutsideBattle, which pays the cost that may have emptied the user's HP.
  const int r = PostUseCheck(userSlot);
  if (r == AfterUseHeroFell) {
    CampLeaveRequest = 1;
    return 1;
  }
  return r == AfterUseUserLeft ? 1 : 0;
}
