#pragma once
// Letters to the party: the records, the party's letter box, the letters on
// their way (deliveries) and the letters that wait to be received
// (arrivals). The clock moves them along; the field receives them by chance.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/PtrList.h"
#include "world/records/LetterRecord.h"

inline constexpr int LetterBoxCapacity = 80;
inline constexpr std::int32_t ArrivalDelay = 800;  // one day

struct LetterLists {
  std::int32_t nextSerial = 0;
  std::int32_t letterCount = 0;
  std::int32_t boxCount = 0;
  std::int32_t deliveryCount = 0;
  std::int32_t arrivalCount = 0;
  PtrList letters;      // of LetterRecord
  PtrList box;          // of LetterBoxEntry
  PtrList deliveries;   // of DeliveryEntry
  PtrList arrivals;     // of ArrivalEntry
};
extern LetterLists g_LetterLists;

// A new letter from the character of that unit serial; the texts are cut to
// their fields on character boundaries. Returns its serial (-1 when it
// cannot be allocated).
std::int32_t CreateLetter(std::int32_t senderUnit, const char* addressee, const char* senderName,
                          const char* honorific, const char* body);
LetterRecord* FindLetter(std::int32_t serial);
// The fields of a letter by serial; null when no letter has the serial.
std::int32_t* GetLetterSenderUnit(std::int32_t serial);
std::int32_t* GetLetterDeliveryClock(std::int32_t serial);
// Day, month and year, in that order.
std::int32_t* GetLetterDate(std::int32_t serial);
std::uint8_t* GetLetterReturnedFlag(std::int32_t serial);
char* GetLetterAddressee(std::int32_t serial);
char* GetLetterSenderName(std::int32_t serial);
char* GetLetterHonorific(std::int32_t serial);
char* GetLetterBody(std::int32_t serial);
// 1 when the letter's writer is still where letters reach it.
int LetterSenderPresent(std::int32_t serial);
// 1 when character id wrote a letter still in the delivery or arrival list.
int IsLetterInTransitFrom(int id);

// --- The letter box -----------------------------------------------------------------
void QueueSentLetter(std::int32_t serial);
void RemoveSentLetter(std::int32_t serial);
// With LetterBoxCapacity or more letters: removes the oldest (the first of
// equally old ones) and returns its serial; else -1.
std::int32_t DropOldestLetter();
int BeginSentLetters();
std::int32_t SentLetterAt(int i);
// The read state of the letter in the box, -1 when it is not there.
int GetSentLetterField(std::int32_t serial);
void SetSentLetterField(std::int32_t serial, int readState);

// --- Deliveries ---------------------------------------------------------------------
void QueueDelivery(std::int32_t serial, std::int32_t delay);
// Two to five days.
void QueueDeliveryRandom(std::int32_t serial);
void RemoveDelivery(std::int32_t serial);
int BeginDeliveries();
std::int32_t GetDelivery(int i);        // serial or -1
std::int32_t GetDeliveryDelay(int i);   // delay or -1

// --- Arrivals -----------------------------------------------------------------------
void QueueArrival(std::int32_t serial);
void RemoveArrival(std::int32_t serial);
int BeginArrivals();
std::int32_t GetArrival(int i);         // serial or -1
void ArrivalsTick(std::uint32_t n);
int MarkAllArrived();
std::int32_t FirstArrivedLetter();
// 1 when a letter is received now (its serial in *out).
int TryReceiveLetter(std::int32_t* out);

// The delivery hook of the clock, run after ArrivalsTick.
void UpdateLetters(std::uint32_t n);
// Empties every list and frees every letter; serials start again at 0.
void ResetLetters();

// --- File image ----------------------------------------------------------------------
// The five counts, the letter records, then the entries of the letter box,
// the deliveries and the arrivals, 12 bytes each.
std::vector<std::uint8_t> LettersImage();
// Replaces the letters with those of an image; 0 (and the letters left as
// they were) when the image is short, has counts its bytes cannot hold,
// trailing bytes, or entries naming letters it does not hold.
int ReadLettersImage(const std::uint8_t* data, std::size_t size);
