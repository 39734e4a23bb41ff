// The sample encyclopedia against the game: every (template, portrait) pair
// that play can mark seen has an entry of this edition's "Zukan.dat" that
// the mark shows, so a book can be completed.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SampleData.h"
#include "edition/Edition.h"
#include "shell/books/BookData.h"
#include "support/SampleTargetIn.h"
#include "support/TempFolder.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/state/SeenBits.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/EventTable.h"

namespace {

using Pair = std::pair<int, int>;  // template, portrait

// Portraits given outside the template rules: the second princess's own
// face (record 5, template 239) and the audience hall's speaker.
constexpr Pair kGivenPortraits[] = {{239, 315}, {248, 360}};
// Unit entries of these kinds are townspeople whose portrait is the entry's
// number; the kinds below them are made from a template.
constexpr int kFirstTownspersonKind = 2, kLastTownspersonKind = 10, kTownspersonTemplate = 352;

std::set<Pair> PairsPlayCanMark() {
  std::set<Pair> pairs;
  for (int t = 0; t < CharaTemplateCount; ++t) {
    const CharaTemplate* tpl = GetCharaTemplate(t);
    if (tpl == nullptr || tpl->Name[0] == 0) continue;
    // Enough draws that every sex and portrait the rules can give comes up.
    for (std::uint32_t seed = 0; seed < 64; ++seed)
      for (int existing = 0; existing <= 1; ++existing) {
        SeedRandom(seed);
        UnitRecord u{};
        InitUnitFromTemplate(&u, t, 0);
        RollSexAndPortrait(&u, existing);
        pairs.insert({t, UnitPortrait(u)});
      }
  }
  for (const Pair& p : kGivenPortraits) pairs.insert(p);
  for (int e = 0; e < EventCount; ++e) {
    const EventRecord* record = GetEvent(e);
    if (record == nullptr) continue;
    for (const EventPage& page : record->Pages)
      for (const EventUnitEntry& entry : page.Head.Entries)
        if (entry.Kind >= kFirstTownspersonKind && entry.Kind <= kLastTownspersonKind)
          pairs.insert({kTownspersonTemplate, entry.A});
  }
  return pairs;
}

TEST(SampleBookEntries, EveryPortraitPlayGivesHasAnEntry) {
  TempFolder folder;
  SampleTarget target = SampleTargetIn(folder.Path());
  ASSERT_TRUE(WriteSampleTables(target));
  ASSERT_TRUE(WriteSampleBooks(target));
  AllocCharaTemplates(&CharaTemplates, CharaTemplateCount);
  ASSERT_EQ(ReadCharaTemplates(&CharaTemplates, CharaTemplateCount, 0), 1);
  AllocEvents(EventCount);
  ASSERT_EQ(ReadEvents(&Events, EventCount), 1);
  BookBuffer books;
  AllocBookEntries(books, BookEntryCount);
  ASSERT_EQ(ReadBookEntries(books, BookEntryCount, 0), 1);

  std::vector<BookEntry> entries;
  int gaps = 0;
  for (int i = 0; i < BookEntryCount; ++i) {
    const BookEntry e = BookEntryAt(books, i);
    if (!e.name.empty()) {
      entries.push_back(e);
      const CharaTemplate* tpl = GetCharaTemplate(e.templateNumber);
      EXPECT_TRUE(tpl != nullptr && tpl->Name[0] != 0) << e.name << " names template " << e.templateNumber;
    } else if (entries.size() > 0 && i < BookEntryCount - 1 && !BookEntryAt(books, i + 1).name.empty()) {
      ++gaps;
    }
  }
  EXPECT_GE(gaps, 1);  // the book lists named entries across gaps

  const std::set<Pair> pairs = PairsPlayCanMark();
  EXPECT_TRUE(pairs.count({SpecialSeenTemplateA, static_cast<int>(GetCharaTemplate(SpecialSeenTemplateA)->PortraitId)}));
  for (const Pair& p : pairs) {
    AllocCharacterSeenBits(CharacterSeenBits, CharacterBookSize);
    MarkCharacterSeen(p.first, p.second);
    int shown = 0;
    for (const BookEntry& e : entries) shown += IsCharacterSeen(e.templateNumber, e.entryNumber);
    EXPECT_EQ(shown, 1) << "template " << p.first << " with portrait " << p.second;
  }
  // Each entry reads a bit of its own.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    AllocCharacterSeenBits(CharacterSeenBits, CharacterBookSize);
    MarkCharacterSeen(entries[i].templateNumber, entries[i].entryNumber);
    int shown = 0;
    for (const BookEntry& e : entries) shown += IsCharacterSeen(e.templateNumber, e.entryNumber);
    EXPECT_EQ(shown, 1) << entries[i].name;
  }
  FreeSeenBits(CharacterSeenBits);
  FreeByteBuffer(books);
  FreeEvents();
  FreeCharaTemplates(&CharaTemplates);
}

}  // namespace
