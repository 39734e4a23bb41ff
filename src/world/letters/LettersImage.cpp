// The file image of the letters: the five counts, the records, then the
// letter box, the deliveries and the arrivals as 12-byte entries.

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "edition/Edition.h"
#include "world/letters/Letters.h"

namespace {

// The standard edition's image of a letter has no writing date: the bytes
// behind it lie lower by its size.
constexpr std::size_t kDateAt = offsetof(LetterRecord, createdClock);
// 0 when the image keeps the whole record, otherwise the size of the writing date left out of it.
constexpr std::size_t kDateBytes = sizeof(LetterRecord) - LetterRecordSize;
static_assert(kDateBytes == 0 || kDateBytes == sizeof(LetterRecord::createdClock));

// Writes the record in two runs around the date. When nothing is left out, the second run starts
// where the first ended and the record goes out whole.
void PutLetter(std::vector<std::uint8_t>& out, const LetterRecord& r) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
  out.insert(out.end(), p, p + kDateAt);
  out.insert(out.end(), p + kDateAt + kDateBytes, p + sizeof r);
}

// The reverse of PutLetter: it reads LetterRecordSize bytes, and a date missing from the image
// becomes 0.
void GetLetter(const std::uint8_t* in, LetterRecord& r) {
  auto* p = reinterpret_cast<std::uint8_t*>(&r);
  std::memcpy(p, in, kDateAt);
  std::memset(p + kDateAt, 0, kDateBytes);
  std::memcpy(p + kDateAt + kDateBytes, in + kDateAt, sizeof r - kDateAt - kDateBytes);
}

void PutInt(std::vector<std::uint8_t>& out, std::int32_t v) {
  std::uint8_t b[4];
  std::memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}

// Copied bytewise because the position in the image need not be aligned for an integer.
std::int32_t GetInt(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// serial, a word, then one byte and three zero bytes (or a third word).
void PutEntry(std::vector<std::uint8_t>& out, std::int32_t serial, std::int32_t word, std::int32_t last) {
  PutInt(out, serial);
  PutInt(out, word);
  PutInt(out, last);
}

// One shape for all three entry kinds, so that they can be checked before any live entry is made.
struct Entry {
  std::int32_t serial, word, last;
};

}  // namespace

// The counts come from the lists themselves, not from the copied count fields. ReadLettersImage
// depends on this exact order.
std::vector<std::uint8_t> LettersImage() {
  const LetterLists& l = g_LetterLists;
  std::vector<std::uint8_t> out;
  for (std::int32_t v : {l.nextSerial, l.letters.count, l.box.count, l.deliveries.count, l.arrivals.count})
    PutInt(out, v);
  for (const PtrListNode* n = l.letters.head; n != nullptr; n = n->next) {
    PutLetter(out, *static_cast<const LetterRecord*>(n->item));
  }
  for (const PtrListNode* n = l.box.head; n != nullptr; n = n->next) {
    const auto* e = static_cast<const LetterBoxEntry*>(n->item);
    PutEntry(out, e->serial, e->readState, e->putInClock);
  }
  for (const PtrListNode* n = l.deliveries.head; n != nullptr; n = n->next) {
    const auto* e = static_cast<const DeliveryEntry*>(n->item);
    PutEntry(out, e->serial, e->delay, e->kind);
  }
  for (const PtrListNode* n = l.arrivals.head; n != nullptr; n = n->next) {
    const auto* e = static_cast<const ArrivalEntry*>(n->item);
    PutEntry(out, e->serial, e->delay, e->state);
  }
  return out;
}

int ReadLettersImage(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHead = 5 * 4;
  if (data == nullptr || size < kHead) return 0;
  const std::int32_t nextSerial = GetInt(data);
  std::int32_t counts[4];
  for (int i = 0; i < 4; ++i) counts[i] = GetInt(data + 4 + 4 * i);
  // Each count is checked against the bytes that are left before anything
  // is allocated for it.
  std::size_t left = size - kHead;
  std::size_t need[4];
  const std::size_t unit[4] = {LetterRecordSize, LetterEntrySize, LetterEntrySize, LetterEntrySize};
  for (int i = 0; i < 4; ++i) {
    // Dividing avoids an overflow in the product: with 30 bytes left and 12 per entry, 30 / 12 =
    // 2, so a count of 3 is refused.
    if (counts[i] < 0 || static_cast<std::size_t>(counts[i]) > left / unit[i]) return 0;
    need[i] = static_cast<std::size_t>(counts[i]) * unit[i];
    left -= need[i];
  }
  if (left != 0) return 0;

  const std::uint8_t* p = data + kHead;
  std::vector<LetterRecord> letters(static_cast<std::size_t>(counts[0]));
  std::set<std::int32_t> serials;
  for (LetterRecord& r : letters) {
    GetLetter(p, r);
    p += LetterRecordSize;
    // Serials must be unique, as FindLetter stops at the first match, and lie below nextSerial, or
    // CreateLetter could later give out one already in use.
    if (r.serial < 0 || r.serial >= nextSerial || !serials.insert(std::int32_t{r.serial}).second) return 0;
  }
  std::vector<Entry> entries[3];
  for (int list = 0; list < 3; ++list) {
    for (std::int32_t i = 0; i < counts[list + 1]; ++i) {
      const Entry e{GetInt(p), GetInt(p + 4), GetInt(p + 8)};
      p += LetterEntrySize;
      if (serials.count(e.serial) == 0) return 0;
      // Deliveries and arrivals keep this value in one byte, where 256 would turn into 0. The box
      // stores a full clock here, so its list is exempt.
      if (list > 0 && (e.last < 0 || e.last > 255)) return 0;
      entries[list].push_back(e);
    }
  }

  // The live letters are first touched here, after the whole image has passed its checks; every
  // refusal above leaves them as they were.
  ResetLetters();
  LetterLists& l = g_LetterLists;
  for (const LetterRecord& r : letters) {
    auto* copy = new LetterRecord(r);
    PtrListAppend(l.letters, copy);
  }
  for (const Entry& e : entries[0]) PtrListAppend(l.box, new LetterBoxEntry{e.serial, e.word, e.last});
  for (const Entry& e : entries[1])
    PtrListAppend(l.deliveries, new DeliveryEntry{e.serial, e.word, static_cast<std::uint8_t>(e.last)});
  for (const Entry& e : entries[2])
    PtrListAppend(l.arrivals, new ArrivalEntry{e.serial, e.word, static_cast<std::uint8_t>(e.last)});
  // Must follow ResetLetters, which sets it to 0. The counts are copied here by hand because
  // SyncCounts is local to Letters.cpp.
  l.nextSerial = nextSerial;
  l.letterCount = l.letters.count;
  l.boxCount = l.box.count;
  l.deliveryCount = l.deliveries.count;
  l.arrivalCount = l.arrivals.count;
  return 1;
}
