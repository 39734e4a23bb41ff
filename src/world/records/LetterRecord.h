#pragma once
// A letter written to the party. The save system writes the records raw, so
// the layout is a file format: packed, little-endian, 479 bytes (the standard
// edition's image is 475: no writing date, every field behind it 4 bytes
// lower; the date stays unused there).

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");

inline constexpr int LetterNameSize = 19;
inline constexpr int LetterHonorificSize = 11;
inline constexpr int LetterBodySize = 400;

#pragma pack(push, 1)
struct LetterRecord {
  std::int32_t serial;
  std::int32_t senderUnit;       // unit serial of the writer
  std::int32_t deliveryClock;
  std::int32_t createdClock;     // when the letter was written (deluxe edition)
  std::int32_t deliveryDay;
  std::int32_t deliveryMonth;
  std::int32_t deliveryYear;
  std::uint8_t returned;         // 1: came back undeliverable
  char addressee[LetterNameSize];
  char senderName[LetterNameSize];
  char honorific[LetterHonorificSize];
  char body[LetterBodySize];
  std::uint8_t flag;
};
#pragma pack(pop)

static_assert(sizeof(LetterRecord) == 479);
static_assert(offsetof(LetterRecord, senderUnit) == 4);
static_assert(offsetof(LetterRecord, deliveryClock) == 8);
static_assert(offsetof(LetterRecord, createdClock) == 12);
static_assert(offsetof(LetterRecord, deliveryDay) == 16);
static_assert(offsetof(LetterRecord, deliveryMonth) == 20);
static_assert(offsetof(LetterRecord, deliveryYear) == 24);
static_assert(offsetof(LetterRecord, returned) == 28);
static_assert(offsetof(LetterRecord, addressee) == 29);
static_assert(offsetof(LetterRecord, senderName) == 48);
static_assert(offsetof(LetterRecord, honorific) == 67);
static_assert(offsetof(LetterRecord, body) == 78);
static_assert(offsetof(LetterRecord, flag) == 478);

// The entries of the letter box, the deliveries and the arrivals: 12 bytes
// each in the save, the byte field followed by zero padding.
inline constexpr int LetterEntrySize = 12;

struct LetterBoxEntry {
  std::int32_t serial;
  std::int32_t readState;   // 0 unread, 1 read
  std::int32_t putInClock;
};

struct DeliveryEntry {
  std::int32_t serial;
  std::int32_t delay;       // clock units left
  std::uint8_t kind;        // 1
};

struct ArrivalEntry {
  std::int32_t serial;
  std::int32_t delay;       // 800 at first
  std::uint8_t state;       // 2 travelling, 3 arrived
};

inline constexpr std::uint8_t ArrivalTravelling = 2;
inline constexpr std::uint8_t ArrivalArrived = 3;
inline constexpr std::int32_t LetterUnread = 0;
inline constexpr std::int32_t LetterRead = 1;
