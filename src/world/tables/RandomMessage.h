#pragma once
// Random messages: the 300 records of "RandMsg.dat" (4,016 bytes each, no
// header) that the tavern rumours, the staged quest hints and the letters of
// away companions draw from. The layout is the file's, byte for byte.
//
// This header holds no edition-dependent value: the sample-data tool writes
// the file from the same record.

#include <cstddef>
#include <cstdint>

inline constexpr int RandomMessageTextCount = 10;
inline constexpr int RandomMessageTextSize = 401;

#pragma pack(push, 1)
struct RandomMessage {
  std::uint8_t MessageId;  // key of the map note a hint creates
  // Zero-terminated Shift-JIS texts of up to 400 bytes: 0-4 vague hints
  // (rumours), 5-7 exact hints of stages 1-3, 9 an away companion's letter.
  char Texts[RandomMessageTextCount][RandomMessageTextSize];
  std::uint8_t Unread4011[5];
};
#pragma pack(pop)

static_assert(sizeof(RandomMessage) == 4016);
static_assert(offsetof(RandomMessage, Texts) == 1);
static_assert(offsetof(RandomMessage, Unread4011) == 4011);

inline constexpr int RandomMessageCount = 300;
inline constexpr const char* RandomMessageFile = "RandMsg.dat";

struct RandomMessageTable {
  std::int32_t Count;
  RandomMessage* Records;
};
extern RandomMessageTable RandomMessages;

// Allocates n zeroed records into the table (freeing what it held).
void AllocRandomMessages(RandomMessageTable* table, int n);
// Reads n records of "RandMsg.dat" from record `first`. 1 only when n
// records were read; otherwise the records stay zeroed.
int ReadRandomMessages(RandomMessageTable* table, int n, int first);
// Frees the records; the pointer becomes null.
void FreeRandomMessages(RandomMessageTable* table);
// Record `number` of the loaded table (an event's hint message), or null
// when it is not a record of it.
const RandomMessage* GetRandomMessage(int number);
