#pragma once
// The event table: the 300 quests of "Event.dat". Each record has a 12-byte
// head and sixteen pages; a page carries its 54-byte head, up to two texts of
// variable length (its scripts) and a 16-bit page value. In memory every text
// is a heap block owned by the table and always zero-terminated.
//
// File layout of one record (no file header, little-endian): the 12-byte
// head; sixteen times {the 54-byte page head, the first text (first length
// bytes), the second text (second length bytes, only when the second-text
// flag is set), the 2-byte page value}; a 4-byte tail.
//
// The packed heads are also what the sample-data tool writes.

#include <bit>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct EventHead {
  std::uint8_t Param0;
  std::uint8_t Param1;
  std::uint8_t StartConditionKind;    // 0 always ... 11; any other kind never holds
  std::int32_t StartConditionValue;
  std::uint16_t StartChance;          // per mille
  std::uint16_t HintMessage;          // random-message number
  std::uint8_t PageCount;             // pages in use
};

struct EventUnitEntry {
  std::uint8_t Kind;                  // 0 and 255 end the list
  std::uint16_t A;
  std::uint16_t B;
  std::uint8_t Level;
};

struct EventPageHead {
  std::uint8_t Param0;
  std::uint16_t LevelCode;
  std::uint8_t PlaceKind;
  std::uint8_t SceneKind;
  std::uint8_t ConditionKind;
  std::int32_t ConditionValue;
  std::uint8_t DeadlineDays;
  std::uint8_t DeadlineSwitch;
  std::uint8_t RoleKind;
  std::uint16_t RoleBits;
  EventUnitEntry Entries[5];
  std::uint8_t HasSecondScript;       // second-text flag
  std::uint32_t FirstLength;
  std::uint32_t SecondLength;         // meaningful only with the flag set
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "table records are read as stored");
static_assert(sizeof(EventHead) == 12);
static_assert(offsetof(EventHead, StartConditionKind) == 2);
static_assert(offsetof(EventHead, StartConditionValue) == 3);
static_assert(offsetof(EventHead, StartChance) == 7);
static_assert(offsetof(EventHead, HintMessage) == 9);
static_assert(offsetof(EventHead, PageCount) == 11);
static_assert(sizeof(EventUnitEntry) == 6);
static_assert(sizeof(EventPageHead) == 54);
static_assert(offsetof(EventPageHead, LevelCode) == 1);
static_assert(offsetof(EventPageHead, PlaceKind) == 3);
static_assert(offsetof(EventPageHead, SceneKind) == 4);
static_assert(offsetof(EventPageHead, ConditionKind) == 5);
static_assert(offsetof(EventPageHead, ConditionValue) == 6);
static_assert(offsetof(EventPageHead, DeadlineDays) == 10);
static_assert(offsetof(EventPageHead, DeadlineSwitch) == 11);
static_assert(offsetof(EventPageHead, RoleKind) == 12);
static_assert(offsetof(EventPageHead, RoleBits) == 13);
static_assert(offsetof(EventPageHead, Entries) == 15);
static_assert(offsetof(EventPageHead, HasSecondScript) == 45);
static_assert(offsetof(EventPageHead, FirstLength) == 46);
static_assert(offsetof(EventPageHead, SecondLength) == 50);

inline constexpr int EventPageCount = 16;
inline constexpr int EventTailSize = 4;

// A page in memory: texts are null when absent.
struct EventPage {
  EventPageHead Head;
  char* FirstScript;
  char* SecondScript;
  std::uint16_t Value;
};

struct EventRecord {
  EventHead Head;
  EventPage Pages[EventPageCount];
  std::uint8_t Tail[EventTailSize];
};

inline constexpr int EventCount = 300;
inline constexpr const char* EventFile = "Event.dat";

struct EventTableRef {
  std::int32_t Count;
  EventRecord* Records;
};
extern EventTableRef Events;

// Allocates the zeroed table of `count` records (freeing what it held).
void AllocEvents(int count);
// Reads `count` records of "Event.dat" into the table. 1 when every record
// was read whole; otherwise 0 with the records read whole until then kept
// and the rest empty.
int ReadEvents(EventTableRef* table, int count);
// Event n, or null when n is not a record of the table.
const EventRecord* GetEvent(int n);
// Frees every page text and the table; the pointer becomes null.
void FreeEvents();
// Allocates a zeroed block of n bytes into *text.
void AllocTextBlock(char** text, std::uint32_t n);
