/*
 * Moves letters through their life by serial: CreateLetter stores the record, a delivery entry
 * counts down the travel time, UpdateLetters turns it into an arrival entry, and TryReceiveLetter
 * picks the letter the party gets. The box, delivery and arrival entries hold just the serial, so
 * the text and sender are looked up in the record list whenever they are needed. Everything lives
 * in g_LetterLists, whose lists own their heap entries and whose separate count fields are copied
 * from the lists after changes. The clock has to call ArrivalsTick before UpdateLetters, so that a
 * letter delivered in a step keeps its full arrival wait.
 */
#include "world/letters/Letters.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "edition/Edition.h"
#include "shell/GameHeader.h"
#include "ui/common/Cp932Text.h"
#include "world/common/GameRandom.h"
#include "world/state/Calendar.h"
#include "world/tables/CharaTable.h"

LetterLists g_LetterLists;

namespace {

const char* const kReturnedHonorific = "様";
// Begins with its own honorific because MarkReturned joins it directly to a name.
const char* const kReturnedText =
    "様宛の手紙ですが、受取人が消息不明でしたので、お届けする事が出来ませんでした。";

// Copies a text into a field of `size` bytes, cut on a character boundary so
// that the field keeps its terminator; the rest of the field is zeroed.
void CopyField(char* field, std::size_t size, std::string_view text) {
  // Size must be at least 1, since size - 1 is the room left for text. With a 10-byte field and
  // five two-byte characters, the fifth would need 8 + 2 = 10 bytes, more than 9, so 8 bytes are
  // copied and the last two stay zero.
  std::memset(field, 0, size);
  std::size_t n = 0;
  while (n < text.size()) {
    const std::size_t len = Cp932CharLength(text, n);
    if (n + len > size - 1) break;
    n += len;
  }
  std::memcpy(field, text.data(), n);
}

std::string_view TextOf(const char* text) { return text == nullptr ? std::string_view{} : std::string_view(text); }

// The list nodes carry untyped pointers, so the caller must name the entry type that belongs to
// the list; nothing checks it.
template <class Entry>
Entry* EntryOf(PtrListNode* node) {
  return static_cast<Entry*>(node->item);
}

// The node of the first entry with that serial in a list of entries.
template <class Entry>
PtrListNode* FindEntry(const PtrList& list, std::int32_t serial) {
  for (PtrListNode* n = list.head; n != nullptr; n = n->next)
    if (EntryOf<Entry>(n)->serial == serial) return n;
  return nullptr;
}

// Takes the entry out of the node before the removal, so that the node is not read afterwards. A
// caller walking the list must have fetched the next node already.
template <class Entry>
void DeleteEntry(PtrList& list, PtrListNode* node) {
  Entry* e = EntryOf<Entry>(node);
  PtrListRemove(list, node);
  delete e;
}

// The entries are deleted first and the nodes dropped after; in between, the nodes hold dangling
// pointers, so nothing may look at the list until PtrListClear has run.
template <class Entry>
void ClearEntries(PtrList& list) {
  for (PtrListNode* n = list.tail; n != nullptr; n = n->previous) delete EntryOf<Entry>(n);
  PtrListClear(list);
}

// The list gets its own heap copy of the value. When either allocation step fails, the copy is
// released and the list is left without the entry.
template <class Entry>
bool AppendEntry(PtrList& list, const Entry& value) {
  Entry* e = new (std::nothrow) Entry(value);
  if (e == nullptr) return false;
  if (!PtrListAppend(list, e)) {
    delete e;
    return false;
  }
  return true;
}

// The list's own count is the real one; these fields are copies for readers of g_LetterLists. Call
// it after each append or removal, or they go stale.
void SyncCounts() {
  LetterLists& l = g_LetterLists;
  l.letterCount = l.letters.count;
  l.boxCount = l.box.count;
  l.deliveryCount = l.deliveries.count;
  l.arrivalCount = l.arrivals.count;
}

// A delay less n, held at 0 once it falls below 1 so that long waits never
// wrap around.
std::int32_t CountDown(std::int32_t delay, std::uint32_t n) {
  // The subtraction is done in 64 bits: a delay of 800 less 300 leaves 500, and less 4000000000 it
  // is far below zero and becomes 0 instead of wrapping to a positive wait.
  const std::int64_t left = static_cast<std::int64_t>(delay) - n;
  return left < 1 ? 0 : static_cast<std::int32_t>(left);
}

// Letters remember the unit serial and not the character id, so the writer is found by a scan over
// all ids; null means that no record has that serial now.
CharaRecord* CharaOfUnitSerial(std::int32_t unitSerial) {
  if (unitSerial == 0) return nullptr;  // 0 is a record never used
  for (int id = 0; id < CharaCount; ++id) {
    CharaRecord* c = GetCharaRecord(id);
    if (c != nullptr && c->unit.serial == unitSerial) return c;
  }
  return nullptr;
}

// These four states count as out of reach for letters; LetterSenderPresent builds on this test.
bool HasLeft(const CharaRecord& c) {
  return c.state == CharaCleared || c.state == CharaAway || c.state == CharaEmpty || c.state == CharaGone;
}

// Turns the letter into a notice in place. The old sender name opens the new body, so it is copied
// into the string before the field is cleared. The sender unit is kept, which lets the writer's
// record be flagged here and IsLetterInTransitFrom still match the letter.
void MarkReturned(LetterRecord& letter) {
  std::string text(FieldText(letter.senderName, LetterNameSize));
  text += kReturnedText;
  letter.returned = 1;
  CopyField(letter.honorific, LetterHonorificSize, kReturnedHonorific);
  CopyField(letter.body, LetterBodySize, text);
  std::memset(letter.senderName, 0, LetterNameSize);
  if (CharaRecord* c = CharaOfUnitSerial(letter.senderUnit)) c->lettersUnreachable = 1;
}

// Stamps the letter with today's clock and date and checks its writer.
void Deliver(LetterRecord& letter) {
  const std::uint32_t clock = g_GameHeader.clock;
  letter.deliveryClock = static_cast<std::int32_t>(clock);
  int year = g_GameHeader.year, month = g_GameHeader.month, day = g_GameHeader.day;
  ClockDate(clock, &year, &month, &day);
  letter.deliveryDay = day;
  letter.deliveryMonth = month;
  letter.deliveryYear = year;
  // The check finds the letter by its serial, so the record must already be in the letter list. It
  // comes after the stamping, so a returned letter carries a delivery date too.
  if (!LetterSenderPresent(letter.serial)) MarkReturned(letter);
}

}  // namespace

std::int32_t CreateLetter(std::int32_t senderUnit, const char* addressee, const char* senderName,
                          const char* honorific, const char* body) {
  // A serial is never given twice: past the largest there are no letters.
  if (g_LetterLists.nextSerial < 0 || g_LetterLists.nextSerial == INT32_MAX) return -1;
  auto* letter = new (std::nothrow) LetterRecord{};
  if (letter == nullptr) return -1;
  letter->serial = g_LetterLists.nextSerial;
  letter->senderUnit = senderUnit;
#if defined(ORV_EDITION_DELUXE)
  // LetterSenderPresent compares this clock with the writer's time stamp.
  letter->createdClock = static_cast<std::int32_t>(g_GameHeader.clock);
#endif
  CopyField(letter->addressee, LetterNameSize, TextOf(addressee));
  CopyField(letter->senderName, LetterNameSize, TextOf(senderName));
  CopyField(letter->honorific, LetterHonorificSize, TextOf(honorific));
  CopyField(letter->body, LetterBodySize, TextOf(body));
  if (!PtrListAppend(g_LetterLists.letters, letter)) {
    delete letter;
    return -1;
  }
  // Advanced only after the append has worked, so a failed creation uses up no serial.
  ++g_LetterLists.nextSerial;
  SyncCounts();
  return letter->serial;
}

// A linear search. The pointer, and those the getters below take from it, point into the live
// record: writing through them changes the letter, and they dangle once ResetLetters has run,
// which reading an image also does.
LetterRecord* FindLetter(std::int32_t serial) {
  for (PtrListNode* n = g_LetterLists.letters.head; n != nullptr; n = n->next) {
    auto* letter = static_cast<LetterRecord*>(n->item);
    if (letter->serial == serial) return letter;
  }
  return nullptr;
}

std::int32_t* GetLetterSenderUnit(std::int32_t serial) {
  LetterRecord* l = FindLetter(serial);
  return l != nullptr ? &l->senderUnit : nullptr;
}
std::int32_t* GetLetterDeliveryClock(std::int32_t serial) {
  LetterRecord* l = FindLetter(serial);
  return l != nullptr ? &l->deliveryClock : nullptr;
}
// Points at the first of three values, so callers rely on day, month and year lying next to each
// other in the record.
std::int32_t* GetLetterDate(std::int32_t serial) {
  LetterRecord* l = FindLetter(serial);
  return l != nullptr ? &l->deliveryDay : nullptr;
}
std::uint8_t* GetLetterReturnedFlag(std::int32_t serial) {
  LetterRecord* l = FindLetter(serial);
  return l != nullptr ? &l->returned : nullptr;
}
char* GetLetterAddressee(std::int32_t serial) {
  LetterRecord* l = FindLetter(serial);
  return l != nullptr ? l->addressee : nullptr;
}
char* GetLetterSenderName(std::int32_t serial) {
  LetterRecord* l = FindLetter(serial);
  return l != nullptr ? l->senderName : nullptr;
}
char* GetLetterHonorific(std::int32_t serial) {
  LetterRecord* l = FindLetter(serial);
  return l != nullptr ? l->honorific : nullptr;
}
char* GetLetterBody(std::int32_t serial) {
  LetterRecord* l = FindLetter(serial);
  return l != nullptr ? l->body : nullptr;
}

// An unknown letter or an unknown writer counts as absent. In the deluxe edition a departed writer
// still passes when the time stamp is not below the writing clock: for a letter written at 5000, a
// stamp of 5000 gives 1 and 4999 gives 0.
int LetterSenderPresent(std::int32_t serial) {
  const LetterRecord* letter = FindLetter(serial);
  if (letter == nullptr) return 0;
  const CharaRecord* c = CharaOfUnitSerial(letter->senderUnit);
  if (c == nullptr) return 0;
  if (!HasLeft(*c)) return 1;
#if defined(ORV_EDITION_DELUXE)
  // A writer who left only after writing the letter still gets it.
  return c->timeStamp >= static_cast<std::uint32_t>(letter->createdClock) ? 1 : 0;
#else
  return 0;
#endif
}

// A unit serial of 0 is turned away first, because it would match letters that have no real
// sender.
int IsLetterInTransitFrom(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr || c->unit.serial == 0) return 0;
  for (const PtrList* list : {&g_LetterLists.deliveries, &g_LetterLists.arrivals})
    for (const PtrListNode* n = list->head; n != nullptr; n = n->next) {
      // Delivery and arrival entries both begin with the letter serial.
      const LetterRecord* letter = FindLetter(*static_cast<const std::int32_t*>(n->item));
      if (letter != nullptr && letter->senderUnit == c->unit.serial) return 1;
    }
  return 0;
}

// --- The letter box --------------------------------------------------------------------

void QueueSentLetter(std::int32_t serial) {
  // Neither capacity nor duplicates are checked here; DropOldestLetter makes room in a full box.
  // The clock stored with the entry is what it later compares.
  AppendEntry(g_LetterLists.box, LetterBoxEntry{serial, LetterUnread, static_cast<std::int32_t>(g_GameHeader.clock)});
  SyncCounts();
}

// Takes out the first entry with the serial; the letter record itself stays and can still be
// found.
void RemoveSentLetter(std::int32_t serial) {
  if (PtrListNode* n = FindEntry<LetterBoxEntry>(g_LetterLists.box, serial))
    DeleteEntry<LetterBoxEntry>(g_LetterLists.box, n);
  SyncCounts();
}

// Removes one letter per call, so 80 entries become 79. Clocks are compared as unsigned, which
// keeps the order right past the signed maximum.
std::int32_t DropOldestLetter() {
  PtrList& box = g_LetterLists.box;
  if (box.count < LetterBoxCapacity) return -1;
  PtrListNode* oldest = box.head;
  for (PtrListNode* n = box.head; n != nullptr; n = n->next)
    if (static_cast<std::uint32_t>(EntryOf<LetterBoxEntry>(n)->putInClock) <
        static_cast<std::uint32_t>(EntryOf<LetterBoxEntry>(oldest)->putInClock))
      oldest = n;
  const std::int32_t serial = EntryOf<LetterBoxEntry>(oldest)->serial;
  DeleteEntry<LetterBoxEntry>(box, oldest);
  SyncCounts();
  return serial;
}

// No cursor is kept: the answer is just the count, and removing an entry shifts the positions of
// those behind it.
int BeginSentLetters() { return g_LetterLists.box.count; }

std::int32_t SentLetterAt(int i) {
  void* item = nullptr;
  return PtrListAt(g_LetterLists.box, i, &item) ? static_cast<LetterBoxEntry*>(item)->serial : -1;
}

int GetSentLetterField(std::int32_t serial) {
  const PtrListNode* n = FindEntry<LetterBoxEntry>(g_LetterLists.box, serial);
  return n != nullptr ? static_cast<const LetterBoxEntry*>(n->item)->readState : -1;
}

void SetSentLetterField(std::int32_t serial, int readState) {
  if (PtrListNode* n = FindEntry<LetterBoxEntry>(g_LetterLists.box, serial))
    EntryOf<LetterBoxEntry>(n)->readState = readState;
}

// --- Deliveries ------------------------------------------------------------------------

void QueueDelivery(std::int32_t serial, std::int32_t delay) {
  AppendEntry(g_LetterLists.deliveries, DeliveryEntry{serial, delay, 1});
  SyncCounts();
}

void QueueDeliveryRandom(std::int32_t serial) {
  // A draw of 7 gives 7 % 4 + 2 = 5 days, a draw of 4 gives 2.
  QueueDelivery(serial, (Random() % 4 + 2) * static_cast<std::int32_t>(UnitsPerDay));
}

void RemoveDelivery(std::int32_t serial) {
  if (PtrListNode* n = FindEntry<DeliveryEntry>(g_LetterLists.deliveries, serial))
    DeleteEntry<DeliveryEntry>(g_LetterLists.deliveries, n);
  SyncCounts();
}

int BeginDeliveries() { return g_LetterLists.deliveries.count; }

std::int32_t GetDelivery(int i) {
  void* item = nullptr;
  return PtrListAt(g_LetterLists.deliveries, i, &item) ? static_cast<DeliveryEntry*>(item)->serial : -1;
}

std::int32_t GetDeliveryDelay(int i) {
  void* item = nullptr;
  return PtrListAt(g_LetterLists.deliveries, i, &item) ? static_cast<DeliveryEntry*>(item)->delay : -1;
}

// --- Arrivals --------------------------------------------------------------------------

void QueueArrival(std::int32_t serial) {
  AppendEntry(g_LetterLists.arrivals, ArrivalEntry{serial, ArrivalDelay, ArrivalTravelling});
  SyncCounts();
}

void RemoveArrival(std::int32_t serial) {
  if (PtrListNode* n = FindEntry<ArrivalEntry>(g_LetterLists.arrivals, serial))
    DeleteEntry<ArrivalEntry>(g_LetterLists.arrivals, n);
  SyncCounts();
}

int BeginArrivals() { return g_LetterLists.arrivals.count; }

std::int32_t GetArrival(int i) {
  void* item = nullptr;
  return PtrListAt(g_LetterLists.arrivals, i, &item) ? static_cast<ArrivalEntry*>(item)->serial : -1;
}

// With steps of 300 a new arrival goes from 800 to 500, 200 and then 0, where it turns from
// travelling to arrived.
void ArrivalsTick(std::uint32_t n) {
  for (PtrListNode* node = g_LetterLists.arrivals.head; node != nullptr; node = node->next) {
    ArrivalEntry* e = EntryOf<ArrivalEntry>(node);
    e->delay = CountDown(e->delay, n);
    if (e->state == ArrivalTravelling && e->delay < 1) e->state = ArrivalArrived;
  }
}

// Sets the state without touching the delay, and counts the entries that had arrived before as
// well.
int MarkAllArrived() {
  for (PtrListNode* node = g_LetterLists.arrivals.head; node != nullptr; node = node->next)
    EntryOf<ArrivalEntry>(node)->state = ArrivalArrived;
  return g_LetterLists.arrivals.count;
}

std::int32_t FirstArrivedLetter() {
  for (PtrListNode* node = g_LetterLists.arrivals.head; node != nullptr; node = node->next)
    if (EntryOf<ArrivalEntry>(node)->state == ArrivalArrived) return EntryOf<ArrivalEntry>(node)->serial;
  return -1;
}

int TryReceiveLetter(std::int32_t* out) {
  if (g_LetterLists.box.count >= LetterBoxCapacity) return 0;
  // Runs before the draw, so even a failed draw leaves every waiting letter arrived, whatever its
  // delay. A nonzero answer also guarantees that the list head used below exists.
  if (MarkAllArrived() == 0) return 0;
  // One chance in a hundred per call. On success the entry stays in the arrival list; moving it to
  // the box is left to the caller.
  if (Random() % 100 != 0) return 0;
  ArrivalEntry* first = EntryOf<ArrivalEntry>(g_LetterLists.arrivals.head);
  first->state = ArrivalArrived;
  if (out != nullptr) *out = first->serial;
  return 1;
}

void UpdateLetters(std::uint32_t n) {
  PtrList& deliveries = g_LetterLists.deliveries;
  // This pass only delivers and removes nothing, so the walk can follow the nodes directly.
  for (PtrListNode* node = deliveries.head; node != nullptr; node = node->next) {
    DeliveryEntry* e = EntryOf<DeliveryEntry>(node);
    e->delay = CountDown(e->delay, n);
    if (e->delay >= 1) continue;
    LetterRecord* letter = FindLetter(e->serial);
    if (letter == nullptr) continue;  // dropped below: nothing to deliver
    Deliver(*letter);
    QueueArrival(e->serial);
  }
  // Drops entries whose letter now has an arrival or no longer exists. If the arrival could not be
  // queued, the entry stays at delay 0 and is tried again on the next call.
  for (PtrListNode* node = deliveries.head; node != nullptr;) {
    // Fetched first because DeleteEntry may take the node away.
    PtrListNode* next = node->next;
    const std::int32_t serial = EntryOf<DeliveryEntry>(node)->serial;
    if (FindEntry<ArrivalEntry>(g_LetterLists.arrivals, serial) != nullptr || FindLetter(serial) == nullptr)
      DeleteEntry<DeliveryEntry>(deliveries, node);
    node = next;
  }
  SyncCounts();
}

void ResetLetters() {
  LetterLists& l = g_LetterLists;
  ClearEntries<ArrivalEntry>(l.arrivals);
  ClearEntries<DeliveryEntry>(l.deliveries);
  ClearEntries<LetterBoxEntry>(l.box);
  for (PtrListNode* n = l.letters.tail; n != nullptr; n = n->previous) delete static_cast<LetterRecord*>(n->item);
  PtrListClear(l.letters);
  // Serials can start over because no list holds an old one any more.
  l.nextSerial = 0;
  SyncCounts();
}
