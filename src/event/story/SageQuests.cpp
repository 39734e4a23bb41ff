/*
 * Runs the special quests from the sage's offer in the first town to the ending of each, with all
 * progress kept in the record behind Q(). Choosing a quest hands out its weapon; the equipment
 * hooks or the sword's own step then note who carries it. Query functions answer whether a quest's
 * next event is due, and the matching departure, transform or reunion function carries it out. An
 * ending raises the header's finished flag, after which Runs answers false and the hooks and
 * queries do nothing. Some queries also draw random numbers or forget a bearer who left the party,
 * so calling them is not free of effects.
 */
#include "event/story/QuestStateAccess.h"
#include "event/story/SageQuests.h"
#include "edition/Edition.h"
#include "event/story/QuestRefit.h"
#include "event/story/SageQuestServices.h"
#include "event/story/StoryEvents.h"

#include <cstdio>
#include <cstring>

#include "world/state/SceneWords.h"
#include "event/story/StoryLines.h"
#include "event/story/StoryStage.h"
#include "world/notes/MapNotes.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/gen/town/TownMaps.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/maps/WorldTiles.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/tables/WeaponTable.h"
#include "world/state/SeenBits.h"
#include "town/hall/AudienceRules.h"
#include "ui/SpeechStyle.h"
#include "event/story/StoryStage.h"

namespace {


constexpr int kOfferLevelLimit = 4;
constexpr int kSwordLevel = 5;
constexpr int kLetterStages = 8;
constexpr int kInvitationStage = 9;
constexpr int kMeetingStage = 10;
constexpr int kMissedStage = 11;
constexpr int kDeadlineDays = 10;
constexpr int kSpiritCallsNeeded = 9;
// Must stay consecutive and parallel to kSpiritGifts: SpiritTransform subtracts the first entry to
// get the gift's index.
constexpr int kSpiritTemplates[SpiritKindCount] = {230, 231, 232, 233};
constexpr int kSpiritGifts[SpiritKindCount] = {57, 58, 59, 60};
constexpr int kReaperWages = 1000;
constexpr int kReaperCap = 50;
// The position is the stone's index: foe 205 stands at 2 and yields FirstDragonStone + 2.
constexpr int kStoneFoes[DragonStoneCount] = {62, 159, 205, 157, 82, 89, 86, 140};
constexpr int kBelongingsTakeBackLimit = 98;
constexpr int kFairyCourtDays = 5;
constexpr int kFairyReturnDays = 5;
constexpr int kFairyTerrainGrove = 32;
constexpr int kFairyTerrainMeadow = 33;
constexpr int kSageDraws = 4096;
constexpr int kSceneTypeField = 1;  // a map scene

int HeroLevel() {
  const UnitRecord* u = GetPartySlotUnit(0);
  return u != nullptr ? UnitLevel(*u) : 0;
}

// Either flag ends the quest, so an ending that sets just the header's flag is enough.
bool QuestFinished() { return Q().done != 0 || g_GameHeader.specialQuestFinished != 0; }
bool Runs(int type) { return Q().type == type && Q().active != QuestIdle && !QuestFinished(); }
// 0xffff is turned away along with negative ids because it is the fairy quest's mark for no
// bearer.
bool InParty(std::int32_t id) { return id >= 0 && id < 0xffff && FindPartySlot(id) != NoPartySlot; }
// What a transformed member can no longer use comes off.
void Refit(std::int32_t id, int cause) {
  const int slot = id >= 0 && id < 0xffff ? FindPartySlot(id) : NoPartySlot;
  if (slot != NoPartySlot) RefitAfterChange(slot, cause);
}

// The serial is tested first so that an empty slot's -1 is never looked up. The kind test keeps an
// ordinary item with the same table number from passing as the weapon.
bool IsWeaponNumber(std::int32_t serial, int number) {
  return serial >= 0 && IsEquipmentKind(ItemSlotKind(serial)) && ItemTableNumber(serial) == number;
}

void ResetSpirits() {
  // By index: the record is packed, so no reference may bind to its words.
  for (int i = 0; i < SpiritKindCount; ++i) Q().spiritCalls[i] = 0;
  for (int i = 0; i < SpiritsWonCount; ++i) Q().spiritsWon[i] = -1;
}

// Slots 16-18 hold item numbers.
std::int32_t SpiritGift() { return SpiritGiftItem; }


// Called by the deluxe edition's FairyFor alone, hence the attribute for the standard build.
[[maybe_unused]] bool HoldsItemNumber(int number) {
  for (const std::int32_t s : g_ItemContainers.partyItems.serials)
    if (ItemTableNumber(s) == number) return true;
  return false;
}

// Falls back to 800 so that a day count never becomes a span of zero or less.
std::int32_t HeaderUnitsPerDay() { return g_GameHeader.unitsPerDay > 0 ? g_GameHeader.unitsPerDay : 800; }

// Tests a plus shape, the cell and its four direct neighbours; diagonal cells may be blocked.
bool CellFitsSage(int town, int x, int y) {
  return TownTileAt(town, x, y) == TownCellWalk && TownTileAt(town, x + 1, y) == TownCellWalk &&
         TownTileAt(town, x - 1, y) == TownCellWalk && TownTileAt(town, x, y + 1) == TownCellWalk &&
         TownTileAt(town, x, y - 1) == TownCellWalk;
}

void TownEntry(int town, int* x, int* y) {
  const bool known = town >= 0 && town < static_cast<int>(g_ScenarioHeader.towns.size());
  *x = known ? g_ScenarioHeader.towns[town].entranceX : TownEntranceX;
  *y = known ? g_ScenarioHeader.towns[town].entranceY : TownEntranceY;
}

}  // namespace

// 0 means the type has no weapon in this edition; ChooseSpecialQuest turns that into a refusal and
// TakeBackQuestWeapon into -1.
int QuestWeaponOf(int type) {
  switch (type) {
    case QuestSword: return SwordWeapon;
    case QuestSpirits: return SpiritWeapon;
    case QuestScythe: return ScytheWeapon;
    case QuestDragon: return CrownWeapon;
    case QuestFairies: return IsDeluxe ? FairyWeapon : 0;
    default: return 0;
  }
}

// Draws a walkable cell of the town with four walkable neighbours; after a
// bounded number of draws the first such cell in row order, and with none
// the town's entry cell.
void DrawOpenTownCell(int town, int* outX, int* outY) {
  int w = TownMapWidth, h = TownMapHeight;
  if (town >= 0 && town < static_cast<int>(g_ScenarioHeader.towns.size())) {
    // A width of 1 or less is replaced because the draw below takes a remainder by w - 1, which
    // must not be zero.
    w = g_ScenarioHeader.towns[town].width > 1 ? g_ScenarioHeader.towns[town].width : TownMapWidth;
    h = g_ScenarioHeader.towns[town].height > 1 ? g_ScenarioHeader.towns[town].height : TownMapHeight;
  }
  for (int i = 0; i < kSageDraws; ++i) {
    // The draw leaves out column 0: a width of 20 gives 1 to 19. CellFitsSage then rejects a cell
    // whose neighbour is not walkable.
    const int x = Random() % (w - 1) + 1;
    const int y = Random() % (h - 1) + 1;
    if (CellFitsSage(town, x, y)) {
      *outX = x;
      *outY = y;
      return;
    }
  }
  for (int y = 1; y < h; ++y)
    for (int x = 1; x < w; ++x)
      if (CellFitsSage(town, x, y)) {
        *outX = x;
        *outY = y;
        return;
      }
  TownEntry(town, outX, outY);
}

void SetUpSpecialQuests() {
  // The reset clears the whole record, the sage's unit included, so it has to come before the cell
  // and the unit are filled in.
  ResetSpecialQuestState(&Q());
  // Through locals: the record is packed, its words have no alignment.
  int x = 0, y = 0;
  DrawOpenTownCell(0, &x, &y);
  Q().sageX = x;
  Q().sageY = y;
  CreateUnit(SageTemplate, 0, &Q().sage, 0, 0);
}

// A stored cell outside the first town's size is answered with the town's entry; the stored words
// stay as they are. The unit returned points into the record itself, so it shows whatever the
// record holds later.
void SageCell(int* x, int* y, const UnitRecord** unit) {
  int w = TownMapWidth, h = TownMapHeight;
  if (!g_ScenarioHeader.towns.empty()) {
    w = g_ScenarioHeader.towns[0].width;
    h = g_ScenarioHeader.towns[0].height;
  }
  if (Q().sageX < 0 || Q().sageX >= w || Q().sageY < 0 || Q().sageY >= h) {
    TownEntry(0, x, y);
  } else {
    *x = Q().sageX;
    *y = Q().sageY;
  }
  if (unit != nullptr) *unit = &Q().sage;
}

// The offer needs a hero of level 4 or lower standing exactly on the sage's cell in the first
// town, with no quest begun or finished.
int SpecialOfferDue() {
  if (Q().active != QuestIdle || QuestFinished()) return 0;
  if (HeroLevel() > kOfferLevelLimit || LocationKind != LocationTown || g_SceneBlock.worldPlaceIndex != 0) return 0;
  int x = 0, y = 0;
  SageCell(&x, &y, nullptr);
  return g_SceneBlock.townX == x && g_SceneBlock.townY == y ? 1 : 0;
}

// There is no level test here, so the sage is still marked for a hero above level 4, to whom
// SpecialOfferDue makes no offer.
int SpecialQuestTownMarker(int* x, int* y, const UnitRecord** figure) {
  if (Q().active != QuestIdle || QuestFinished() || g_SceneBlock.worldPlaceIndex != 0) return 0;
  SageCell(x, y, figure);
  return 1;
}


void DeclineSpecialQuest() {
  Q().done = 1;
  Q().type = QuestNone;
  Q().active = QuestIdle;
  g_GameHeader.specialQuestFinished = 1;
}

// A choice without a weapon counts as a refusal and answers 1. An answer of 0 means the weapon
// could not be given, and that closes the quests as well.
int ChooseSpecialQuest(int choice) {
  const int weapon = choice >= 1 && choice <= LastSpecialQuestType ? QuestWeaponOf(choice) : 0;
  if (weapon == 0) {
    DeclineSpecialQuest();
    return 1;
  }
  // The reward comes before the record is changed, so a quest never gets under way without its
  // weapon.
  if (GiveEventReward(0, RewardWeapon, weapon, kSceneTypeField) == 0) {
    DeclineSpecialQuest();
    return 0;
  }
  Q().type = static_cast<std::uint8_t>(choice);
  Q().active = QuestUnderWay;
  g_GameHeader.specialQuestKind = static_cast<std::uint8_t>(choice);
  g_GameHeader.specialQuestStarted = 1;
  return 1;
}

// --- equipment ----------------------------------------------------------------------------

void QuestItemHook(int partySlot, std::int32_t serial) {
  if (Q().active == QuestIdle || QuestFinished()) return;
  const int id = PartyMember(partySlot);
  UnitRecord* u = GetPartySlotUnit(partySlot);
  if (u == nullptr) return;
  switch (Q().type) {
    case QuestSpirits:
      // Returns before anything is reset, so equipping some other item does not cost the bearer
      // the calls counted so far.
      if (!IsWeaponNumber(serial, SpiritWeapon)) return;
      SetSlot16(u, 0, SpiritGift());
      ResetSpirits();
      Q().spiritBearer = id;
      break;
    case QuestScythe:
      // Characters 4 and 5 may equip the scythe but are not recorded, which keeps the reaper's
      // chance at zero for them.
      if (IsWeaponNumber(serial, ScytheWeapon) && id != 4 && id != 5) Q().scytheBearer = id;
      break;
    case QuestDragon:
      if (IsWeaponNumber(serial, CrownWeapon)) Q().dragonBearer = id;
      break;
#if defined(ORV_EDITION_DELUXE)
    case QuestFairies:
      if (IsWeaponNumber(serial, FairyWeapon)) Q().fairyBearer = id;
      break;
#endif
    default: break;
  }
}

void QuestUnequipHook(int partySlot, std::int32_t serial) {
  if (Q().active == QuestIdle || QuestFinished()) return;
  // The sword leaves no trace here: SwordStep looks through the equipment itself and drops a
  // companion who no longer carries it.
  if (!IsWeaponNumber(serial, QuestWeaponOf(Q().type)) || Q().type == QuestSword) return;
  switch (Q().type) {
    case QuestSpirits:
      if (UnitRecord* u = GetPartySlotUnit(partySlot)) SetSlot16(u, 0, -1);
      ResetSpirits();
      Q().spiritBearer = NoBearer;
      break;
    case QuestScythe: Q().scytheBearer = NoBearer; break;
    case QuestDragon: Q().dragonBearer = NoBearer; break;
#if defined(ORV_EDITION_DELUXE)
    case QuestFairies: Q().fairyBearer = NoFairyBearer; break;
#endif
    default: break;
  }
}

// Brings the first slot16 entry in line with the hand that holds the spirit weapon. In equip[0] it
// grants the gift, and in equip[1] alone it takes the gift away and restarts the count. With the
// weapon in both hands or in neither, nothing changes.
void QuestWeaponRefresh(UnitRecord* unit, int swapped) {
  if (unit == nullptr || Q().type != QuestSpirits || QuestFinished()) return;
  // A transformed knight holds the won spirits' gifts in these slots, and the refresh would
  // overwrite the first of them.
  if (UnitTemplateNumber(*unit) == SpiritKnightTemplate) return;
  const bool first = IsWeaponNumber(unit->equip[0], SpiritWeapon);
  const bool second = IsWeaponNumber(unit->equip[1], SpiritWeapon);
  if (first && !second) {
    unit->slot16[0] = SpiritGift();
    if (swapped) ResetSpirits();
  } else if (!first && second) {
    unit->slot16[0] = -1;
    ResetSpirits();
  }
}

std::int32_t TakeBackQuestWeapon(int id) {
  // With 98 belongings the weapon still fits as the 99th; from 99 on the call refuses and the unit
  // keeps it.
  if (Q().active == QuestIdle || QuestFinished() || g_ItemContainers.partyItems.Count() > kBelongingsTakeBackLimit) return -1;
  UnitRecord* u = GetCharaUnit(id);
  const int weapon = QuestWeaponOf(Q().type);
  if (u == nullptr || weapon == 0) return -1;
  const bool crown = Q().type == QuestDragon;
  for (int slot : {0, 1, 4}) {
    // The crown is looked for in slot 4 alone, the other weapons in slots 0 and 1 alone.
    if ((slot == 4) != crown) continue;
    if (!IsWeaponNumber(u->equip[slot], weapon)) continue;
    const std::int32_t serial = u->equip[slot];
    u->equip[slot] = -1;
    AddPartyItem(serial);
    switch (Q().type) {
      case QuestSpirits: Q().spiritBearer = NoBearer; break;
      case QuestScythe: Q().scytheBearer = NoBearer; break;
      case QuestDragon: Q().dragonBearer = NoBearer; break;
      default: break;
    }
    // Recomputed after the slot is emptied, so the unit's values no longer count the weapon.
    RecomputeUnit(u);
    return serial;
  }
  return -1;
}

// --- the sword ------------------------------------------------------------------------------

int IsAwayOnQuest(int id) {
  return Q().type == QuestSword && !QuestFinished() && Q().active == QuestCompanionAway && id >= 0 &&
                 id == Q().companion
             ? 1
             : 0;
}

// The hero may write on stages 1, 3, 5 and 7. On the even stages between them the companion's
// letter is due.
int QuestAllowsContact(int id) { return IsAwayOnQuest(id) && Q().stage % 2 == 1 && Q().stage < kInvitationStage ? 1 : 0; }

namespace {

// Writes the companion's letter for an even stage and moves on to the odd one: stage 2 uses text
// 1, stage 8 uses text 4. Without a companion record it returns before the stage moves, so the
// next SwordStep tries again.
void SwordLetter() {
  const int index = Q().stage / 2;
  const CharaRecord* c = GetCharaRecord(Q().companion);
  if (c == nullptr) return;
  const char* townName = "";
  if (Q().stage == kLetterStages) {
    // The last letter names the meeting, so the town is drawn before the text is filled. A number
    // beyond the scenario's towns leaves the name empty.
    Q().meetingTown = Random() % MeetingTownCount;
    if (Q().meetingTown < static_cast<int>(g_ScenarioHeader.towns.size()))
      townName = g_ScenarioHeader.towns[Q().meetingTown].name;
  }
  const std::string body = FillStoryMarkers(SwordLetterText(index), nullptr, townName);
  const char* styled = ExpandSpeechFor(c->unit, body.c_str());
  const UnitRecord* hero = GetPartySlotUnit(0);
  const std::int32_t serial =
      CreateLetter(c->unit.serial, hero != nullptr ? hero->name : "", c->unit.name, "", styled ? styled : body.c_str());
  if (serial >= 0) QueueDeliveryRandom(serial);
  // Kept so that QuestLetterRead can tell the invitation from the earlier letters.
  if (Q().stage == kLetterStages) Q().letterSerial = serial;
  ++Q().stage;
}

}  // namespace

// Before the departure it follows who carries the sword and answers 1 once that companion reaches
// level 5, which SwordDeparture then acts on. While the companion is away it sends the letters and
// watches the deadline, and the answer stays 0.
int SwordStep() {
  if (!Runs(QuestSword)) return 0;
  if (Q().active == QuestUnderWay) {
    if (Q().companionChosen) {
      const int slot = FindPartySlot(Q().companion);
      const UnitRecord* u = slot != NoPartySlot ? GetPartySlotUnit(slot) : nullptr;
      bool carries = false;
      if (u != nullptr)
        for (std::int32_t s : u->equip) carries = carries || IsWeaponNumber(s, SwordWeapon);
      // Leaving the party or putting the sword down releases the choice, and the search below can
      // pick someone else in the same call.
      if (!carries) {
        Q().companionChosen = 0;
        Q().companion = -1;
      } else if (UnitLevel(*u) >= kSwordLevel) {
        return 1;
      }
    }
    if (!Q().companionChosen) {
      // Starts at slot 1 because the hero cannot be the companion. Members already at level 5 are
      // passed over: the level must be reached with the sword in hand.
      for (int slot = 1; slot < PartySlotCount; ++slot) {
        const UnitRecord* u = GetPartySlotUnit(slot);
        if (u == nullptr || UnitLevel(*u) >= kSwordLevel) continue;
        bool carries = false;
        for (std::int32_t s : u->equip) carries = carries || IsWeaponNumber(s, SwordWeapon);
        if (!carries) continue;
        Q().companion = PartyMember(slot);
        Q().companionLevel = UnitLevel(*u);
        Q().companionChosen = 1;
        break;
      }
    }
    return 0;
  }
  // Away: letters on the even stages, the deadline of the meeting.
  if (Q().stage >= 2 && Q().stage <= kLetterStages && Q().stage % 2 == 0 && HeroLevel() > Q().letterLevel)
    SwordLetter();
  // The clock must be past the deadline, not equal to it. SwordReunion(0) then sends the companion
  // away for good and closes the quest.
  if (Q().stage == kMeetingStage && static_cast<std::int64_t>(g_GameHeader.clock) > Q().deadline) {
    Q().stage = kMissedStage;
    SwordReunion(0);
  }
  return 0;
}

void SwordDeparture() {
  const int slot = FindPartySlot(Q().companion);
  // The member is taken out before the slots are compacted, so no gap stays in the party.
  if (slot != NoPartySlot) PartyRemove(slot);
  CompactPartySlots();
  StampCharaAndHome(Q().companion);
  Q().active = QuestCompanionAway;
  Q().stage = 1;
}

// Stores the hero's level because the answer waits for a higher one. A letter sent at level 6
// moves stage 1 to 2, and SwordStep writes back once the hero is level 7.
void QuestLetterSent(int id) {
  if (!IsAwayOnQuest(id) || Q().stage % 2 == 0 || Q().stage >= kInvitationStage) return;
  Q().letterLevel = HeroLevel();
  ++Q().stage;
}

void QuestLetterRead(std::int32_t serial) {
  // The negative test matters because letterSerial starts at -1 and would match a serial of -1.
  if (!Runs(QuestSword) || Q().stage != kInvitationStage || serial < 0 || serial != Q().letterSerial) return;
  Q().stage = kMeetingStage;
  // The ten days run from the reading, not from the delivery. At 800 units a day the deadline lies
  // 8000 past the mark.
  Q().deadline = g_GameHeader.nextPartMarks[3] + kDeadlineDays * HeaderUnitsPerDay();
}

int SwordReunionDue(int town) { return Runs(QuestSword) && Q().stage == kMeetingStage && town == Q().meetingTown ? 1 : 0; }

// Ends the quest either way. A companion who joins gets cleared slots, fresh relations and the
// master sword; one who does not loses the weapon and is marked gone. The record is closed even
// when the unit cannot be found.
void SwordReunion(int joins) {
  const int id = Q().companion;
  UnitRecord* u = GetCharaUnit(id);
  if (u != nullptr && joins) {
    for (int s = 0; s < 3; ++s) u->slot16[s] = -1;
    InitRelationsToward(id);
    CompactPartySlots();
    // After compacting, the member count is also the first free slot. In a full party it equals
    // PartySlotCount and nobody is added.
    const int slot = PartyCount();
    if (slot < PartySlotCount) PartyAdd(slot, id);
    if (CharaRecord* c = GetCharaRecord(id)) c->state = c->subState = 4;
    const std::int32_t old = u->equip[0];
    if (old >= 0) AddPartyItem(old);
    // An existing master sword is used before a new one is made, so the reunion does not create a
    // second.
    std::int32_t sword = FindItemByKind(InstanceKindOf(MasterSword, 1), MasterSword);
    if (sword < 0) sword = NewInstanceOf(InstanceKindOf(MasterSword, 1), MasterSword);
    u->equip[0] = sword;
    RecomputeUnit(u);
    Refit(id, RefitSwordReunion);
  } else if (u != nullptr) {
    u->equip[0] = -1;
    SetCharaGone(id, 1);
  }
  Q().done = 1;
  Q().active = QuestIdle;
  g_GameHeader.specialQuestFinished = 1;
}

// --- the spirits ---------------------------------------------------------------------------

void CountSpiritCall(int kind) {
  const int k = kind - FirstSpiritCreature;
  if (k < 0 || k >= SpiritKindCount || !Runs(QuestSpirits)) return;
  ++Q().spiritCalls[k];
  for (int i = 0; i < SpiritKindCount; ++i) {
    // The count must exceed 9, so a spirit is won on its tenth call.
    if (Q().spiritCalls[i] <= kSpiritCallsNeeded) continue;
    bool have = false;
    int free = -1;
    for (int j = 0; j < SpiritsWonCount; ++j) {
      if (Q().spiritsWon[j] == kSpiritTemplates[i]) have = true;
      if (Q().spiritsWon[j] == -1 && free < 0) free = j;
    }
    // A kind is entered once, in the first free place. With three places for four kinds, the first
    // three to reach ten calls are kept and the fourth finds no room.
    if (!have && free >= 0) Q().spiritsWon[free] = kSpiritTemplates[i];
  }
}

int SpiritsDue() {
  if (!IsSpecialQuestKind(QuestSpirits) || !Runs(QuestSpirits) || Q().spiritBearer < 0) return 0;
  const int id = Q().spiritBearer;
  const CharaRecord* c = GetCharaRecord(id);
  // A bearer who is out of the party or in state 1 is forgotten here, and equipping the weapon
  // again records a new one.
  if (!InParty(id) || c == nullptr || c->state == 1) {
    Q().spiritBearer = NoBearer;
    return 0;
  }
  if (id == 4 || id == 5) return 0;
  for (int i = 0; i < SpiritsWonCount; ++i)
    if (Q().spiritsWon[i] == -1) return 0;
  return 1;
}

// Needs SpiritsDue to have answered 1 first, since all three won places are used as indexes
// without a test for -1.
void SpiritTransform() {
  UnitRecord* u = GetCharaUnit(Q().spiritBearer);
  if (u != nullptr) {
    // Read first because CreateUnit rebuilds this same unit from the knight's template; the level
    // carries over.
    const int level = UnitLevel(*u);
    CreateUnit(SpiritKnightTemplate, 0, u, level, 1);
    for (int j = 0; j < SpiritsWonCount; ++j) {
      // Spirit 232 gives index 232 - 230 = 2 and so gift 59.
      u->slot16[j] = kSpiritGifts[Q().spiritsWon[j] - kSpiritTemplates[0]];
    }
    RecomputeUnit(u);
    Refit(Q().spiritBearer, RefitSpirits);
  }
  Q().done = 1;
  Q().active = QuestIdle;
  g_GameHeader.specialQuestFinished = 1;
}

// --- the scythe ---------------------------------------------------------------------------

int ReaperChance() {
  if (!Runs(QuestScythe) || Q().scytheBearer < 0) return 0;
  if (!InParty(Q().scytheBearer)) {
    Q().scytheBearer = NoBearer;
    return 0;
  }
  const UnitRecord* u = GetCharaUnit(Q().scytheBearer);
  if (u == nullptr || u->wages < kReaperWages) return 0;
  int n = 0;
  for (int s = 0; s < 3; ++s) n += u->slot16[s] != -1 ? 1 : 0;
  // With a counter of 3, two filled slots and level 12 this is 5 * (3 + 4) + 12 = 47. A counter of
  // 4 would give 52, which the cap lowers to 50.
  const int h = 5 * (Q().battleCounter + 2 * n) + UnitLevel(*u);
  return h > kReaperCap ? kReaperCap : h;
}

int ReaperFires() {
  const int h = ReaperChance();
  // A chance of 0 answers without drawing a random number.
  return h > 0 && Random() % 100 < h ? 1 : 0;
}

void ReaperTransform() {
  UnitRecord* u = GetCharaUnit(Q().scytheBearer);
  if (u != nullptr) {
    // Byte 28 is saved and put back so that the template does not replace the character's own
    // value.
    const std::uint8_t sex = reinterpret_cast<std::uint8_t*>(u)[28];
    CreateUnit(ReaperTemplate, 0, u, UnitLevel(*u), 1);
    reinterpret_cast<std::uint8_t*>(u)[28] = sex;
    Refit(Q().scytheBearer, RefitReaper);
    for (int s = 0; s < 3; ++s) u->slot16[s] = -1;
    RecomputeUnit(u);
    MarkCharacterSeen(ReaperTemplate, UnitPortrait(*u));
  }
  Q().done = 1;
  Q().active = QuestIdle;
  g_GameHeader.specialQuestFinished = 1;
}

// --- the crown ---------------------------------------------------------------------------

int DragonGuardianFor(int background) {
  if (!Runs(QuestDragon) || Q().dragonBearer < 0) return 0;
  if (!InParty(Q().dragonBearer)) {
    Q().dragonBearer = NoBearer;
    return 0;
  }
  // The chance comes first, on every contact while the crown travels with
  // the party; a background kind without creatures then answers none.
  if (Random() % 100 < 30) return 0;
  static const int k2[] = {156, 159}, k3[] = {86, 157}, k5[] = {86, 89, 157, 160}, k6[] = {62, 153},
                   k7[] = {40, 77, 87, 159, 228}, k8[] = {82, 140, 205};
  const int* list = nullptr;
  int n = 0;
  switch (background) {
    // The count beside each list must match its length, since the final draw is taken over n.
    case 2: list = k2, n = 2; break;
    case 3: case 4: list = k3, n = 2; break;
    case 5: list = k5, n = 4; break;
    case 6: list = k6, n = 2; break;
    case 7: list = k7, n = 5; break;
    case 8: list = k8, n = 3; break;
    default: return 0;
  }
  return list[Random() % n];
}

// Looks the stone up without marking it. Until DragonStoneHandedOut is called with the number, the
// same foe keeps yielding it.
int DragonStoneFor(int foeTemplate) {
  if (!Runs(QuestDragon) || !InParty(Q().dragonBearer)) return 0;
  const UnitRecord* u = GetCharaUnit(Q().dragonBearer);
  if (u == nullptr || UnitTemplateNumber(*u) != YoungDragonTemplate) return 0;
  for (int i = 0; i < DragonStoneCount; ++i)
    if (kStoneFoes[i] == foeTemplate) return Q().stoneFound[i] ? 0 : FirstDragonStone + i;
  return 0;
}

void DragonStoneHandedOut(int number) {
  const int i = number - FirstDragonStone;
  if (i >= 0 && i < DragonStoneCount) Q().stoneFound[i] = 1;
}

// Asks for the place first, then for the bearer in young dragon form, then for the stones.
int DragonDue() {
  if (!Runs(QuestDragon) || Q().dragonBearer < 0 || LocationKind != LocationWorldMap) return 0;
  if (!IsTerrain31(g_SceneBlock.worldX, g_SceneBlock.worldY) && !IsTerrain35(g_SceneBlock.worldX, g_SceneBlock.worldY))
    return 0;
  if (!InParty(Q().dragonBearer)) {
    Q().dragonBearer = NoBearer;
    return 0;
  }
  const UnitRecord* u = GetCharaUnit(Q().dragonBearer);
  if (u == nullptr || UnitTemplateNumber(*u) != YoungDragonTemplate || TplByte(*u, tpl::Speech) != 1) return 0;
  for (int i = 0; i < DragonStoneCount; ++i)
    if (!Q().stoneFound[i]) return 0;
  int stones = 0;
  // The found flags say a stone was once handed out; this count checks that the stones are still
  // among the belongings. Equipment is left out because its table numbers can equal a stone's.
  for (const std::int32_t s : g_ItemContainers.partyItems.serials) {
    const int n = ItemTableNumber(s);
    if (n >= FirstDragonStone && n < FirstDragonStone + DragonStoneCount && !IsEquipmentKind(ItemSlotKind(s))) ++stones;
  }
  return stones == DragonStoneCount ? 1 : 0;
}

void DragonTransform() {
  UnitRecord* u = GetCharaUnit(Q().dragonBearer);
  if (u != nullptr) {
    const std::uint8_t sex = reinterpret_cast<std::uint8_t*>(u)[28];
    CreateUnit(DragonKingTemplate, 0, u, UnitLevel(*u), 1);
    reinterpret_cast<std::uint8_t*>(u)[28] = sex;
    // The crown is used up by the change: the worn one is dropped here without going to the
    // belongings, and the loop below removes those carried along with the stones.
    u->equip[4] = -1;
    RecomputeUnit(u);
    MarkCharacterSeen(DragonKingTemplate, UnitPortrait(*u));
    Refit(Q().dragonBearer, RefitDragon);
  }
  auto& items = g_ItemContainers.partyItems.serials;
  // Runs from the end so that an erase moves just the entries already visited.
  for (std::size_t i = items.size(); i-- > 0;) {
    const int n = ItemTableNumber(items[i]);
    const bool stone = n >= FirstDragonStone && n < FirstDragonStone + DragonStoneCount && !IsEquipmentKind(ItemSlotKind(items[i]));
    if (stone || IsWeaponNumber(items[i], CrownWeapon)) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
  }
  Q().done = 1;
  Q().active = QuestIdle;
  g_GameHeader.specialQuestFinished = 1;
}

// --- the fairies ---------------------------------------------------------------------------

#if defined(ORV_EDITION_DELUXE)
namespace {
bool FairyRuns() { return Runs(QuestFairies); }
// The sum is made in 64 bits so a late mark cannot overflow. With a mark of 1000 and five days of
// 800, the answer turns true above 5000, not at it.
bool DaysPassed(int days) {
  return static_cast<std::int64_t>(Q().returnMark) + static_cast<std::int64_t>(days) * HeaderUnitsPerDay() <
         g_GameHeader.nextPartMarks[3];
}
bool BearerAway() {
  const CharaRecord* c = GetCharaRecord(Q().fairyBearer);
  return Q().fairyBearer != NoFairyBearer && c != nullptr && c->subState == 11;
}
}  // namespace

// The weapon must lie unequipped in the belongings with no bearer recorded. The draw comes before
// the terrain is looked at and lets 80 of 100 calls through; terrain 32 then has one creature and
// terrain 33 one of four.
int FairyFor(int terrain) {
  if (!FairyRuns() || Q().fairyStage != 0 || Q().fairyBearer != NoFairyBearer || !HoldsItemNumber(FairyWeapon))
    return 0;
  if (LocationKind != LocationWorldMap || Random() % 100 < 20) return 0;
  if (terrain == kFairyTerrainGrove) return 149;
  if (terrain == kFairyTerrainMeadow) {
    static const int k[] = {88, 264, 273, 274};
    return k[Random() % 4];
  }
  return 0;
}

// Once five days have passed, each call on terrain 33 has one chance in ten, so the event may take
// several visits.
int FairyCourtDue() {
  if (!FairyRuns() || Q().fairyStage != 1 || !BearerAway() || LocationKind != LocationWorldMap) return 0;
  if (!IsTerrain33(g_SceneBlock.worldX, g_SceneBlock.worldY) || !DaysPassed(kFairyCourtDays)) return 0;
  return Random() % 10 == 0 ? 1 : 0;
}

// Settles what becomes of the bearer. In another world, or when the weapon's level is too high,
// the weapon goes back to the belongings and the stage stays 0, so the quest can be tried again.
// Otherwise the weapon is used up and stage 1 begins.
void FairyDeparture() {
  if (!FairyRuns() || Q().fairyStage != 0 || Q().fairyBearer == NoFairyBearer) return;
  UnitRecord* u = GetCharaUnit(Q().fairyBearer);
  if (u == nullptr) return;
  const std::int32_t weapon = u->equip[2];
  if (WorkingWorldIndex() != 0) {
    if (weapon >= 0) AddPartyItem(weapon);
    u->equip[2] = -1;
    Q().fairyBearer = NoFairyBearer;
    return;
  }
  const WeaponRecord* w = nullptr;
  // A weapon without a table record asks for level 0, which does not hold the bearer back.
  const int need = weapon >= 0 && GetInstanceWeapon(weapon, &w) && w != nullptr ? w->Level : 0;
  if (weapon >= 0 && UnitLevel(*u) >= need) {
    u->equip[2] = -1;
    Q().fairyStage = 1;
  } else {
    if (weapon >= 0) AddPartyItem(weapon);
    u->equip[2] = -1;
    StripCharaItems(Q().fairyBearer, 0);
    Q().fairyBearer = NoFairyBearer;
  }
}

namespace {
// The party in the recorded location kind and place (any place of the world
// map); its cell there.
bool InReturnPlace(int* x, int* y) {
  // The place number is compared for towns and dungeons and the floor for dungeons alone; on the
  // world map the kind is enough.
  if (LocationKind != Q().returnKind) return false;
  if (LocationKind == LocationTown && g_SceneBlock.worldPlaceIndex != Q().returnPlace) return false;
  if (LocationKind == LocationDungeon &&
      (g_SceneBlock.dungeonIndex != Q().returnPlace || g_SceneBlock.dungeonFloor != Q().returnFloor))
    return false;
  *x = g_SceneBlock.worldX, *y = g_SceneBlock.worldY;
  if (LocationKind == LocationTown) *x = g_SceneBlock.townX, *y = g_SceneBlock.townY;
  if (LocationKind == LocationDungeon) *x = g_SceneBlock.dungeonX, *y = g_SceneBlock.dungeonY;
  return true;
}
}  // namespace

// Needs the bearer still away, the exact cell and more than five days since the mark.
int AtQuestReturnPoint() {
  int x = 0, y = 0;
  if (!FairyRuns() || Q().fairyStage != 2 || !BearerAway() || !InReturnPlace(&x, &y)) return 0;
  return x == Q().returnX && y == Q().returnY && DaysPassed(kFairyReturnDays) ? 1 : 0;
}

// Does not ask for the waiting days, so the figure can be seen before AtQuestReturnPoint answers
// 1.
int QuestReturnPointShown(int* x, int* y, const UnitRecord** figure) {
  int here = 0, hereY = 0;
  if (!FairyRuns() || Q().fairyStage != 2 || CurrentWorldIndex != 0 || !InReturnPlace(&here, &hereY)) return 0;
  // The figure is the fairies' hero, made once.
  static UnitRecord hero{};
  static bool made = false;
  // The flag is set from the result, so a failed creation is tried again on the next call. The
  // unit is static because callers keep a pointer to it after the return.
  if (!made) made = CreateUnit(FairyHeroTemplate, 0, &hero, 1, 0) != 0;
  if (x != nullptr) *x = Q().returnX;
  if (y != nullptr) *y = Q().returnY;
  if (figure != nullptr) *figure = &hero;
  return 1;
}

// Brings the bearer back into the party or marks them gone, much as SwordReunion does. Stage -1
// matches none of the stages the fairy functions test for.
void FairyReturnEnd(int joins) {
  const int id = Q().fairyBearer;
  if (UnitRecord* u = GetCharaUnit(id)) {
    if (joins) {
      for (int s = 0; s < 3; ++s) u->slot16[s] = -1;
      InitRelationsToward(id);
      CompactPartySlots();
      const int slot = PartyCount();
      if (slot < PartySlotCount) PartyAdd(slot, id);
      Refit(id, RefitFairyReturn);
      MarkCharacterSeen(FairyHeroTemplate, UnitPortrait(*u));
    } else {
      u->equip[2] = -1;
      SetCharaGone(id, 1);
    }
  }
  Q().fairyBearer = NoFairyBearer;
  Q().fairyStage = -1;
  g_GameHeader.specialQuestFinished = 1;
}
#else
// The standard edition answers that nothing is due, so callers need no edition test of their own.
int FairyFor(int) { return 0; }
int FairyCourtDue() { return 0; }
void FairyDeparture() {}
int AtQuestReturnPoint() { return 0; }
int QuestReturnPointShown(int*, int*, const UnitRecord**) { return 0; }
void FairyReturnEnd(int) {}
#endif

// Copies what follows the first full-width space, bytes 0x81 0x40, or the whole name when there is
// none. A null name gives an empty string, and a size of 0 or less writes nothing.
void FairyHeroName(const char* oldName, char* out, int size) {
  if (size <= 0) return;
  out[0] = '\0';
  if (oldName == nullptr) return;
  // Walk by characters: a lead byte of code page 932 takes the next byte.
  const char* rest = oldName;
  const auto* p = reinterpret_cast<const unsigned char*>(oldName);
  for (std::size_t i = 0; p[i] != 0;) {
    const bool lead = (p[i] >= 0x81 && p[i] <= 0x9f) || (p[i] >= 0xe0 && p[i] <= 0xfc);
    // A lead byte right before the terminator counts as a single byte, so the walk cannot step
    // over the end.
    if (lead && p[i + 1] != 0) {
      if (p[i] == 0x81 && p[i + 1] == 0x40) {
        rest = oldName + i + 2;
        break;
      }
      // Taking both bytes together keeps a second byte of 0x81 from being read as the start of a
      // space.
      i += 2;
    } else {
      ++i;
    }
  }
  std::snprintf(out, static_cast<std::size_t>(size), "%s", rest);
}
