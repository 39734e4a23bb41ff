#pragma once
// The three quest slots and the deck of drawn quests: one block that a saved
// game holds as its part 01. The records lie in memory as they lie in the
// file (packed, little-endian); the only pointer a slot needs, its event
// record, is kept beside the block and bound again from the event number.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "world/records/CharaRecord.h"

struct EventRecord;

inline constexpr int EventSlotCount = 3;
inline constexpr int EventDeckSize = 16;
inline constexpr int EventEntryCount = 5;    // unit entries of a page
inline constexpr int EntryNameSize = 20;
inline constexpr int EventUnitStoreCount = 40;
inline constexpr int EventFollowerSlotCount = 5;
inline constexpr int InvolvedCharaCount = 4;
inline constexpr int EventListACount = 5;
inline constexpr int EventListBCount = 5;
inline constexpr int EventListCCount = 4;
inline constexpr int EventItemListCount = 50;
inline constexpr std::uint16_t EventItemListEnd = 0xffff;
inline constexpr int EventMarkerIdPerEvent = 1000;
inline constexpr int EventPages = 16;

enum EventSlotState : std::uint8_t {
  SlotWaiting = 0,
  SlotBeginRequested = 1,
  SlotUnderWay = 2,
};

// Commands posted to a slot task.
enum EventCommandCode : std::int32_t {
  EventCommandNone = 0,
  EventCommandFinish = 1,
  EventCommandDeadline = 2,
  EventCommandSecondScript = 3,
  EventCommandFirstScript = 4,
};

#pragma pack(push, 1)

struct EventPageMarker {
  std::int32_t Id;            // page + event number x 1000, -1 none
  std::int32_t LocationKind;  // 6000 world, 7000 dungeon, 8000 town
  std::int32_t X;
  std::int32_t Y;
  std::int32_t Floor;         // floor + 1
};

struct EventStoredUnit {
  std::int32_t Page;   // -1 free
  std::int32_t Entry;  // -1 free
  UnitRecord Unit;
  std::int32_t Kind;
};

struct EventSceneMember {
  UnitRecord Unit;
  std::int32_t Mode;  // the entry's level byte
  std::int32_t Kind;  // page entry kind; 0 or -1 empty
};

struct EventFollower {
  std::int32_t FollowerId;  // -1 free
  std::int32_t Page;
  std::int32_t Entry;
  UnitRecord Unit;
};

struct EventLentItem {
  std::uint8_t WeaponTable;  // 1 weapon table, 0 item table
  std::uint16_t Number;      // EventItemListEnd ends the list
};

struct EventSlot {
  std::int32_t EventIndex;  // 0-299, -1 empty
  std::uint8_t State;
  std::int32_t Page;
  std::int32_t PageLevel;
  std::int32_t PagePlaceKind;
  std::int32_t PageScene;
  std::int32_t PrevPage;
  std::int32_t PrevPageLevel;
  std::int32_t PrevPagePlaceKind;
  std::int32_t PrevPageScene;
  std::int32_t PrevPageHasSecond;
  std::int32_t Deadline;
  std::uint8_t RoleReserved;
  std::uint8_t MovingTownEvent;
  std::int32_t PageLevelDrawn[EventPages];
  EventPageMarker PageMarker[EventPages];
  std::int32_t PageDungeon[EventPages];
  std::int32_t PageRegionBlock[EventPages];
  char EntryNames[EventPages][EventEntryCount][EntryNameSize];
  std::uint32_t EventRef;  // stored as 0; the record is bound from EventIndex
  std::int32_t MovingTownBlock;
  std::uint8_t Reserved2167;
  std::int32_t PendingDraws;
  std::int32_t HintCount;
  UnitRecord LeftCompanionUnit;
  std::int32_t LeftCompanion;
  EventStoredUnit EventUnitStore[EventUnitStoreCount];
  EventSceneMember SavedGroup[EventEntryCount];
  std::int32_t FocusChara;
  std::int32_t InvolvedCharas[InvolvedCharaCount];
  UnitRecord MarkerUnit;
  UnitRecord PrevMarkerUnit;
  EventFollower EventFollowerSlot[EventFollowerSlotCount];
  std::int32_t EventListA[EventListACount];
  std::int32_t EventListB[EventListBCount];
  std::int32_t EventListC[EventListCCount];
  EventLentItem EventItemList[EventItemListCount];
  std::int32_t EventCommand;
  std::int32_t CommandHold;
  // The letter the event waits for: its serial + 1, 0 none (a letter
  // written about the event; reading it offers the letter trigger).
  std::int32_t AwaitedLetter;
  std::int32_t MemberSlot;
};

struct EventDeck {
  std::int32_t Drawn[EventDeckSize];  // -1 free
  std::uint8_t Level;                 // the leader's level when last looked
};

struct EventSlotTable {
  EventSlot Slots[EventSlotCount];
  EventDeck Deck;
};

#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "the slot table is stored as it lies in memory");
// The offsets of the standard edition's file image lie 3 bytes lower for
// every unit before them (UnitImage.h).
static_assert(sizeof(EventPageMarker) == 20);
static_assert(sizeof(EventStoredUnit) == 351);
static_assert(sizeof(EventSceneMember) == 347);
static_assert(sizeof(EventFollower) == 351);
static_assert(sizeof(EventLentItem) == 3);
static_assert(offsetof(EventSlot, State) == 4);
static_assert(offsetof(EventSlot, Page) == 5);
static_assert(offsetof(EventSlot, PageLevel) == 9);
static_assert(offsetof(EventSlot, PagePlaceKind) == 13);
static_assert(offsetof(EventSlot, PageScene) == 17);
static_assert(offsetof(EventSlot, PrevPage) == 21);
static_assert(offsetof(EventSlot, PrevPageLevel) == 25);
static_assert(offsetof(EventSlot, PrevPagePlaceKind) == 29);
static_assert(offsetof(EventSlot, PrevPageScene) == 33);
static_assert(offsetof(EventSlot, PrevPageHasSecond) == 37);
static_assert(offsetof(EventSlot, Deadline) == 41);
static_assert(offsetof(EventSlot, RoleReserved) == 45);
static_assert(offsetof(EventSlot, MovingTownEvent) == 46);
static_assert(offsetof(EventSlot, PageLevelDrawn) == 47);
static_assert(offsetof(EventSlot, PageMarker) == 111);
static_assert(offsetof(EventSlot, PageDungeon) == 431);
static_assert(offsetof(EventSlot, PageRegionBlock) == 495);
static_assert(offsetof(EventSlot, EntryNames) == 559);
static_assert(offsetof(EventSlot, EventRef) == 2159);
static_assert(offsetof(EventSlot, MovingTownBlock) == 2163);
static_assert(offsetof(EventSlot, Reserved2167) == 2167);
static_assert(offsetof(EventSlot, PendingDraws) == 2168);
static_assert(offsetof(EventSlot, HintCount) == 2172);
static_assert(offsetof(EventSlot, LeftCompanionUnit) == 2176);
static_assert(offsetof(EventSlot, LeftCompanion) == 2515);
static_assert(offsetof(EventSlot, EventUnitStore) == 2519);
static_assert(offsetof(EventSlot, SavedGroup) == 16559);
static_assert(offsetof(EventSlot, FocusChara) == 18294);
static_assert(offsetof(EventSlot, InvolvedCharas) == 18298);
static_assert(offsetof(EventSlot, MarkerUnit) == 18314);
static_assert(offsetof(EventSlot, PrevMarkerUnit) == 18653);
static_assert(offsetof(EventSlot, EventFollowerSlot) == 18992);
static_assert(offsetof(EventSlot, EventListA) == 20747);
static_assert(offsetof(EventSlot, EventListB) == 20767);
static_assert(offsetof(EventSlot, EventListC) == 20787);
static_assert(offsetof(EventSlot, EventItemList) == 20803);
static_assert(offsetof(EventSlot, EventCommand) == 20953);
static_assert(offsetof(EventSlot, CommandHold) == 20957);
static_assert(offsetof(EventSlot, AwaitedLetter) == 20961);
static_assert(offsetof(EventSlot, MemberSlot) == 20965);
static_assert(sizeof(EventSlot) == 20969);
static_assert(offsetof(EventSlotTable, Slots) + 3 * sizeof(EventSlot) == offsetof(EventSlotTable, Deck));
static_assert(offsetof(EventSlotTable, Deck) == 62907);
static_assert(offsetof(EventSlotTable, Deck) + offsetof(EventDeck, Level) == 62971);
static_assert(sizeof(EventSlotTable) == 62972);

// The live table and each slot's bound event record (null when empty).
extern EventSlotTable g_EventSlots;
extern const EventRecord* g_EventSlotRecords[EventSlotCount];

// A slot is active when it holds an event that has begun (State not 0).
bool IsEventSlotActive(int slot);
EventSlot& SlotAt(int slot);

// Empties slot `slot` (PendingDraws is kept).
void ResetEventSlot(int slot);
// Empties the whole table: every slot reset, the deck free, PendingDraws 0.
void ClearEventSlotTable();
// Binds each slot's event record from its event number again.
void RebindEventSlotEvents();
// The deck is an id list: the first free entry (-1) ends it.
// Puts `event` into the deck's first free entry (nothing once full).
void AppendToDeck(int event);
// Whether `event` is among the entries before the first free one.
bool IsInDeck(int event);
// The unit of the follower the quest `eventNumber` made from entry `entry`
// of page `page`, or null.
UnitRecord* FindEventFollowerUnit(int eventNumber, int page, int entry);
