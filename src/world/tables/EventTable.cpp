#include "world/tables/EventTable.h"

#include <cstring>
#include <vector>

#include "world/tables/DataTableFile.h"

EventTableRef Events{};

namespace {

// Reads "Event.dat" from its bytes while counting the bytes left, so that a
// length field can be checked against what the file still holds before
// anything is allocated for it.
struct EventFileReader {
  const std::uint8_t* at = nullptr;
  std::size_t left = 0;

  bool Read(void* out, std::size_t n) {
    if (n > left) return false;
    if (n > 0) std::memcpy(out, at, n);
    at += n;
    left -= n;
    return true;
  }

  // A text of `length` bytes becomes a block of length + 1 zeroed bytes, so
  // that it is terminated whatever the file holds.
  bool ReadText(char** text, std::uint32_t length) {
    if (length > left) return false;
    AllocTextBlock(text, length + 1);
    return Read(*text, length);
  }
};

void ClearEventRecord(EventRecord& record) {
  for (EventPage& page : record.Pages) {
    delete[] page.FirstScript;
    delete[] page.SecondScript;
  }
  record = EventRecord{};
}

bool ReadEventRecord(EventFileReader& in, EventRecord& record) {
  if (!in.Read(&record.Head, sizeof record.Head)) return false;
  // The runtime walks the pages in use; there are never more than sixteen.
  if (record.Head.PageCount > EventPageCount) record.Head.PageCount = EventPageCount;
  for (EventPage& page : record.Pages) {
    if (!in.Read(&page.Head, sizeof page.Head)) return false;
    if (page.Head.FirstLength > 0 && !in.ReadText(&page.FirstScript, page.Head.FirstLength)) return false;
    if (page.Head.HasSecondScript != 0 && page.Head.SecondLength > 0 &&
        !in.ReadText(&page.SecondScript, page.Head.SecondLength)) {
      return false;
    }
    if (!in.Read(&page.Value, sizeof page.Value)) return false;
  }
  return in.Read(record.Tail, sizeof record.Tail);
}

}  // namespace

void AllocTextBlock(char** text, std::uint32_t n) {
  if (text == nullptr) return;
  *text = n > 0 ? new char[n]() : nullptr;
}

void AllocEvents(int count) {
  FreeEvents();
  if (count <= 0) return;
  Events.Records = new EventRecord[count]();
  Events.Count = count;
}

int ReadEvents(EventTableRef* table, int count) {
  if (table == nullptr || table->Records == nullptr || count < 0 || count > table->Count) return 0;
  std::vector<std::uint8_t> bytes;
  if (!LoadDataFile(EventFile, bytes)) return 0;
  EventFileReader in{bytes.data(), bytes.size()};
  for (int i = 0; i < count; ++i) {
    EventRecord& record = table->Records[i];
    ClearEventRecord(record);
    // A record cut short is dropped whole: the table holds whole records only.
    if (!ReadEventRecord(in, record)) {
      ClearEventRecord(record);
      return 0;
    }
  }
  return 1;
}

const EventRecord* GetEvent(int n) {
  if (n < 0 || n >= Events.Count || Events.Records == nullptr) return nullptr;
  return &Events.Records[n];
}

void FreeEvents() {
  if (Events.Records != nullptr) {
    // Every text the reader allocated is freed, whether or not its page is
    // in use.
    for (int i = 0; i < Events.Count; ++i) ClearEventRecord(Events.Records[i]);
  }
  delete[] Events.Records;
  Events.Records = nullptr;
  Events.Count = 0;
}
