#pragma once
// How the field, the facilities and the camp offer a trigger to the running
// quests: the give-up test, the page that takes the trigger, and the
// command posted to its slot.

#include <cstdint>

enum TriggerKindCode : int {
  TriggerStep = 101,        // a step in the main world
  TriggerArrive = 102,      // arrived on the map, in a town or a dungeon, or out of a building
  TriggerFacilityMenu = 104,  // value: place code 5-10
  TriggerAction = 105,      // value 11-17
  TriggerItemUse = 106,     // an item used outside battle
  TriggerEnterBuilding = 108, // value: place code 5 or 7
};

enum PageConditionKind : int {
  CondAlways = 0,
  CondLevelAtLeast = 1,
  CondLevelAtMost = 2,
  CondGoldAtLeast = 3,
  CondGoldAtMost = 4,
  CondRelationAtLeast = 5,
  CondRelationAtMost = 6,
  CondPartyHoldsWeapon = 7,
  CondMemberHoldsWeapon = 8,
  CondPartyHoldsItem = 9,
  CondMemberHoldsItem = 10,
  CondItemUsed = 11,
  CondPartySize = 12,
  CondMemberTemplate = 13,
  CondDaysElapsed = 14,
  CondTimeOfDay = 15,
};
inline constexpr int PageConditionCount = 16;
inline constexpr int SceneKindCount = 20;

// Trigger values: the facilities' place codes (104, 108) and the actions (105).
enum TriggerValueCode : int {
  PlaceCodeOfStore = 5,
  PlaceCodeOfInn = 6,
  PlaceCodeOfTavern = 7,
  PlaceCodeOfMagicHouse = 8,
  PlaceCodeOfTemple = 9,
  PlaceCodeOfAudienceHall = 10,
  ActionCampSleep = 11,
  ActionInnNight = 12,
  ActionTavernDrink = 13,
  ActionTavernTalk = 14,
  ActionInnFortune = 15,
  ActionFortuneTold = 16,
  ActionBirdLetters = 17,
};

// 1 when a slot took the trigger (the poster then waits in
// EventCommandsIdle), else 0.
int PostEventTrigger(int kind, int value);
int PostItemTrigger(int item, int partySlot);
// A letter written about the running event of `slot` (a companion's news of
// its town): the event waits for it to be read.
void TieLetterToEvent(int slot, std::int32_t serial);
// The letter was read: the event waiting for it is offered the letter, which
// its letter page (scene 17) meets wherever the party is, when the page's
// condition holds. 1 when the poster must wait in EventCommandsIdle.
int PostLetterReadTrigger(std::int32_t serial);
// One poster's call each.
int PostStepTrigger();
int PostArrivalTrigger();
int PostStoreMenuTrigger();
int PostInnMenuTrigger();
int PostTavernMenuTrigger();
int PostMagicHouseMenuTrigger();
int PostTempleMenuTrigger();
int PostAudienceHallMenuTrigger();
int PostStoreEntryTrigger();
int PostTavernEntryTrigger();
// An action (value 11-17).
int PostActionTrigger(int value);
// Whether page condition `kind` with value holds now; *memberSlot takes the
// party slot that satisfied it (when the condition names one).
int PageConditionHolds(int kind, int value, int* memberSlot);
// Whether the page's place (level, place kind, scene, dungeon, block) is
// where the party is now.
int PagePlaceMatches(int level, int placeKind, int scene, int dungeon, int block);
