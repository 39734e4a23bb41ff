/*
 * Checks the story-text composers by running them over families of characters in different states
 * and reading the text they leave in a caller's buffer. The fixture compiles the story sources
 * into a temporary game folder, builds the family from fate_ and lays out a small uniform world. A
 * test then alters records, danger or flags in those shared globals, seeds the random generator
 * and calls a composer. Expected texts are put together from named pieces of the same compiled
 * files, so most checks follow the sources rather than copies of the wording. The order of
 * seeding, counting draws and composing matters wherever a result depends on chance.
 */
#include "world/state/SceneWords.h"
#include "support/CurrentWorld.h"
#include "world/story/StoryComposers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "StoryTextFixture.h"
#include "field/minimap/MiniMap.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/story/StoryLayout.h"
#include "ui/message/MessageText.h"
#include "world/tables/GameTables.h"

namespace {

// Shared ground for the composer tests. The composers take their input from global state, so a
// test changes fate_ and rebuilds the family, or edits character records directly, before it
// composes.
class StoryComposersTest : public ::testing::Test {
 protected:
  // The character table has to exist before MakeFamily fills in the family. A failed ASSERT here
  // makes gtest skip the test body, so no test runs on a table that was not allocated.
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    WriteStoryFiles(folder_);
    MakeFamily(fate_);
    g_World.width = g_World.height = 80;
    g_World.blocksPerRow = g_World.blocksPerColumn = 8;
    // 64 is 8 by 8 blocks of 10 cells a side. The blocks are identical and their 5 selects the
    // region name set below, so the region passages give the same name wherever the party stands;
    // cell (15, 15) falls in block 1 * 8 + 1 = 9.
    g_World.blocks.assign(64, RegionBlock{0, 0, 2, 5, 0});
    std::strcpy(g_World.regionNames[5], "霧の谷");
    g_SceneBlock.worldX = 15;
    g_SceneBlock.worldY = 15;
  }
  // The scene block is a global that outlives the fixture, so the party's position is cleared for
  // whatever test runs next.
  void TearDown() override {
    g_SceneBlock = SceneBlock{};
  }
  // Cuts a named piece out of the compiled story file that holds it. The two files are compiled
  // once, on the first call, and kept for the later ones.
  static std::string Piece(StoryPiece p) {
    static const std::string f35 = CompiledStoryFile("Orv1035b");
    static const std::string f36 = CompiledStoryFile("Orv1036b");
    const StoryPieceLayout& l = PieceLayout(p);
    const std::string& file = l.file == StoryFile35 ? f35 : f36;
    // The layout counts in two-byte characters, so index and length are doubled to get bytes:
    // index 10 with length 3 gives the 6 bytes from offset 20.
    return file.substr(static_cast<std::size_t>(l.index) * 2, static_cast<std::size_t>(l.length) * 2);
  }
  // Indexed by character id. The tests set ids 2 to 6: the king, the queen, the elder and younger
  // princess, and the sixth member; 0 and 1 are only there so that an id can be used as the index.
  FamilyMember fate_[7];
  // Keeps the compiled files on disk for as long as the test runs.
  TempFolder folder_;
};

using Entry = std::function<int(char*, std::size_t)>;
// A composer under a common signature, with a label for failure messages. When draws is false the
// composer must not touch the random generator; true only permits draws and does not demand one.
struct NamedEntry {
  const char* name;
  Entry run;
  bool draws;
};

// The lambdas hide the leading flag some composers take, so those appear twice, once with 0 and
// once with 1. That makes 22 entries for 19 composers.
std::vector<NamedEntry> Entries() {
  return {
      {"quest 1", [](char* t, std::size_t s) { return ComposeQuestText1(t, s); }, false},
      {"quest 2", [](char* t, std::size_t s) { return ComposeQuestText2(t, s); }, false},
      {"quest 3/0", [](char* t, std::size_t s) { return ComposeQuestText3(0, t, s); }, false},
      {"quest 3/1", [](char* t, std::size_t s) { return ComposeQuestText3(1, t, s); }, false},
      {"quest 4", [](char* t, std::size_t s) { return ComposeQuestText4(t, s); }, false},
      {"quest 5", [](char* t, std::size_t s) { return ComposeQuestText5(t, s); }, false},
      {"quest 6", [](char* t, std::size_t s) { return ComposeQuestText6(t, s); }, false},
      {"quest 7/0", [](char* t, std::size_t s) { return ComposeQuestText7(0, t, s); }, false},
      {"quest 7/1", [](char* t, std::size_t s) { return ComposeQuestText7(1, t, s); }, false},
      {"quest 8/0", [](char* t, std::size_t s) { return ComposeQuestText8(0, t, s); }, false},
      {"quest 8/1", [](char* t, std::size_t s) { return ComposeQuestText8(1, t, s); }, false},
      {"quest 9", [](char* t, std::size_t s) { return ComposeQuestText9(t, s); }, false},
      {"quest 10", [](char* t, std::size_t s) { return ComposeQuestText10(t, s); }, false},
      {"quest 11", [](char* t, std::size_t s) { return ComposeQuestText11(t, s); }, false},
      {"quest 12", [](char* t, std::size_t s) { return ComposeQuestText12(t, s); }, false},
      {"audience 1", [](char* t, std::size_t s) { return ComposeAudienceText1(t, s); }, true},
      {"audience 2", [](char* t, std::size_t s) { return ComposeAudienceText2(t, s); }, true},
      {"audience 3", [](char* t, std::size_t s) { return ComposeAudienceText3(t, s); }, false},
      {"event 1", [](char* t, std::size_t s) { return ComposeEventText1(t, s); }, true},
      {"event 2", [](char* t, std::size_t s) { return ComposeEventText2(t, s); }, true},
      {"event 3", [](char* t, std::size_t s) { return ComposeEventText3(t, s); }, false},
      {"event 4", [](char* t, std::size_t s) { return ComposeEventText4(t, s); }, true},
  };
}

// Runs 7 casts, 2 sets of faces, 2 danger levels, 22 entries and 3 seeds, 1848 texts in total, and
// checks properties that hold whatever the wording.
TEST_F(StoryComposersTest, EveryComposerOverEveryChoiceGivesAWholeText) {
  struct Cast {
    // The digit is the character id; each pair fills the two fields of that member in fate_, state
    // first and sub-state second.
    int s2, b2, s3, b3, s4, b4, s5, b5, s6, b6;
  };
  const Cast casts[] = {
      {4, 4, 4, 4, 4, 4, 4, 4, 5, 4},  // a family at peace
      {2, 2, 2, 2, 2, 2, 2, 2, 5, 4},  // all captive
      {1, 1, 1, 1, 3, 3, 5, 5, 5, 4},  // away; the princess under an alias, no sister
      {4, 7, 1, 10, 3, 3, 3, 3, 5, 4}, // the audience of the lonely court
      {4, 4, 4, 7, 4, 5, 4, 4, 4, 8},  // the queen changed, a cruel stepmother, a cursed princess
      {6, 6, 6, 6, 4, 4, 4, 5, 4, 7},  // both fought; the younger cursed
      {4, 4, 4, 5, 2, 2, 3, 3, 5, 4},
  };
  // Never reset inside the loops, so every run gets a seed of its own and a failure comes back the
  // same on the next run.
  std::uint32_t seed = 1;
  for (const Cast& c : casts) {
    // The first two rows are fillers that let the id index the array; the loop below copies only 2
    // to 6.
    const int fates[7][2] = {{4, 4}, {4, 4}, {c.s2, c.b2}, {c.s3, c.b3}, {c.s4, c.b4}, {c.s5, c.b5}, {c.s6, c.b6}};
    for (int id = 2; id <= 6; ++id) fate_[id] = {fates[id][0], fates[id][1]};
    for (int faces = 0; faces < 2; ++faces) {
      // Rebuilt for each set of faces, after fate_ has changed, because the composers work from
      // the character records and not from fate_. The long names push the texts towards the
      // buffer's limit.
      MakeFamily(fate_, 9);  // names of 18 bytes
      if (faces == 1) {
        // 31 and 316 are one above 30 and 315, the portraits with which the princesses go by their
        // unit names. With any other portrait the birth name is inserted, so this round covers the
        // other naming.
        SetTplU16(GetCharaRecord(4)->unit, tpl::Portrait, 31);
        SetTplU16(GetCharaRecord(5)->unit, tpl::Portrait, 316);
        GetCharaRecord(4)->placeIndex = 9;
        GetCharaRecord(5)->placeIndex = 9;
        // Template 214 opens the template passage of composer 7, which the default template does
        // not reach.
        SetTplU16(GetCharaRecord(1)->unit, tpl::Number, 214);
      }
      // The two values lie on either side of 4, where the second audience switches to its region
      // passage.
      for (int danger : {2, 9}) {
        for (auto& b : g_World.blocks) b.danger = danger;
        for (const NamedEntry& e : Entries()) {
          for (int k = 0; k < 3; ++k) {
            SeedRandom(seed++);
            // Cleared just before the call, so the count holds the composer's own draws and
            // nothing from earlier runs.
            ResetRandomDrawCount();
            std::vector<char> buffer(StoryTextBufferSize, '\0');
            const int bytes = e.run(buffer.data(), buffer.size());
            const std::string text(buffer.data());
            // The returned count leaves out the terminator and must match the string's length; a
            // zero in the middle of the text would make the two differ.
            ASSERT_EQ(static_cast<std::size_t>(bytes), text.size()) << e.name;
            // Two bytes of the buffer are held back, so a text cut off for lack of room could
            // reach size - 2. Staying strictly below shows that it ended by itself.
            ASSERT_LT(text.size(), StoryTextBufferSize - 2) << e.name;
            ASSERT_GT(text.size(), 20u) << e.name;
            ASSERT_TRUE(IsWholeStoryText(text)) << e.name << " cast " << c.s2 << c.b2 << c.s3 << c.b3 << c.s4;
            // Composers marked as drawing are not held to a minimum, since some paths take no
            // draw: the second audience draws nothing at danger 4 or more.
            if (!e.draws) {
              EXPECT_EQ(RandomDrawCount(), 0u) << e.name;
            }
          }
        }
      }
    }
  }
}

// The scenes at the castle gate (the narration of the royal who comes, the
// words of a princess or a queen), however the message window wraps them:
// no line ends on an opening bracket and none begins with a closing one.
TEST_F(StoryComposersTest, TheGateScenesNeverSplitABracketFromItsWords) {
  const FamilyMember free{CharaPresent, 4};
  // Indexed by character id like fate_, with 0 and 1 as fillers that are not copied.
  const FamilyMember casts[][7] = {
      {free, free, free, free, free, free, {CharaEmpty, 0}},
      {free, free, {CharaPresent, 7}, free, {CharaAlias, 3}, {CharaEmpty, 0}, {CharaEmpty, 0}},
      {free, free, {CharaPresent, 7}, {CharaPresent, 7}, {CharaCaptive, 2}, free, {CharaPresent, 8}},
      {free, free, {CharaCaptive, 2}, {CharaCaptive, 2}, {CharaAlias, 3}, {CharaAlias, 3}, {CharaEmpty, 0}},
      {free, free, free, {CharaPresent, 5}, free, {CharaPresent, 5}, {CharaEmpty, 0}},
  };
  // Both brackets are two bytes long in the game's code page, which is why the check below
  // compares the last two bytes of a line.
  const std::string open = "「", close = "」", lineBreak = "\r\n";
  const Entry scenes[] = {[](char* t, std::size_t n) { return ComposeEventText2(t, n); },
                          [](char* t, std::size_t n) { return ComposeEventText3(t, n); },
                          [](char* t, std::size_t n) { return ComposeEventText4(t, n); }};
  for (const auto& cast : casts) {
    for (int id = 2; id <= 6; ++id) fate_[id] = cast[id];
    MakeFamily(fate_, 9);
    for (std::size_t scene = 0; scene < std::size(scenes); ++scene) {
      for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SeedRandom(seed);
        std::vector<char> buffer(StoryTextBufferSize, '\0');
        scenes[scene](buffer.data(), buffer.size());
        const std::string text(buffer.data());
        ASSERT_TRUE(IsWholeStoryText(text)) << "scene " << scene;
        // Message sizes count from 1, so the last one is included.
        for (int size = 1; size <= MessageSizeCount; ++size) {
          const std::string wrapped = WrapMessageText(text, size);
          // Walks the wrapped text line by line. A last line without a break makes find return
          // npos, which min turns into the text's length; at then lands two past the end and the
          // loop stops. For "ab\r\ncd" the lines are 0 to 2 and 4 to 6, and the next at is 8.
          for (std::size_t at = 0, end = 0; at < wrapped.size(); at = end + lineBreak.size()) {
            end = std::min(wrapped.find(lineBreak, at), wrapped.size());
            const std::string line = wrapped.substr(at, end - at);
            const bool opens = line.size() >= 2 && line.compare(line.size() - 2, 2, open) == 0;
            EXPECT_FALSE(opens) << "scene " << scene << " size " << size << ": " << Utf8(line);
            // rfind with position 0 can only match at the very start, so a result of 0 means that
            // the line begins with the closing bracket.
            EXPECT_NE(line.rfind(close, 0), 0u) << "scene " << scene << " size " << size << ": " << Utf8(line);
          }
        }
      }
    }
  }
}

TEST_F(StoryComposersTest, Composer7AsDescribed) {
  // Builds the opening shared by every variant of composer 7; only the princess's name changes
  // between the cases.
  const auto opening = [&](const char* princess) {
    return "　" + Piece(StoryPiece::Q7Begins) + Piece(StoryPiece::CourtTruly) + "イイ" + Piece(StoryPiece::CourtMajesty) +
           princess + Piece(StoryPiece::CourtLady);
  };
  char text[StoryTextBufferSize];
  // Template 215: the general passage; flag 0 with a younger princess ends there.
  ComposeQuestText7(0, text, sizeof text);
  EXPECT_EQ(std::string(text), opening("エエ") + Piece(StoryPiece::Q7Lost));
  ComposeQuestText7(1, text, sizeof text);
  EXPECT_EQ(std::string(text),
            opening("エエ") + Piece(StoryPiece::Q7Lost) + Piece(StoryPiece::Q7Younger) + "オオ" + Piece(StoryPiece::Q7LadyEnd));
  // Template 214 and no younger princess: the template passage, whatever the flag.
  SetTplU16(GetCharaRecord(1)->unit, tpl::Number, 214);
  // Removes the younger princess, so the flag has nothing left to add and both values must give
  // the same text.
  GetCharaRecord(5)->state = CharaEmpty;
  for (int flag : {0, 1}) {
    ComposeQuestText7(flag, text, sizeof text);
    EXPECT_EQ(std::string(text), opening("エエ") + Piece(StoryPiece::Q7DarkPurpose));
  }
  // A princess going by her birth name: that name gives up its last character.
  SetTplU16(GetCharaRecord(4)->unit, tpl::Portrait, 31);
  ComposeQuestText7(0, text, sizeof text);
  // Only the opening is compared, because the change of portrait is about the name; the passages
  // after it are checked above.
  EXPECT_EQ(std::string(text).substr(0, opening("ネエ").size()), opening("ネエ"));
}

// The first audience's speech is the ruler's own: with the king at home he
// speaks it, so it never speaks of "陛下" as of another; his remarks on the
// realm read in his own voice whether they open the speech (before the
// greeting) or follow it.
TEST_F(StoryComposersTest, TheKingAtHomeSpeaksOfHimselfAsHimself) {
  char text[StoryTextBufferSize];
  const StoryPiece remarks[4] = {StoryPiece::A15CourtMonsters, StoryPiece::A15CourtOmens, StoryPiece::A15CourtPeople,
                                 StoryPiece::A15CourtAwaited};
  // Gathered over all the seeds: a single speech shows only one of the two orders.
  bool opened = false, followed = false;
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    SeedRandom(seed);
    ComposeAudienceText1(text, sizeof text);
    const std::string s(text);
    EXPECT_EQ(s.find("陛下"), std::string::npos) << seed;
    EXPECT_NE(s.find(Piece(StoryPiece::A14KingSpeaks)), std::string::npos) << seed;
    EXPECT_NE(s.find(Piece(StoryPiece::A16CourtWaits)), std::string::npos) << seed;
    std::size_t first = std::string::npos;
    // npos is the largest size_t, so a remark that is absent never wins the minimum and first ends
    // up at the earliest one present.
    for (StoryPiece p : remarks) first = std::min(first, s.find(Piece(p)));
    // Without this check a speech with no remark would leave first at npos and be counted as one
    // where the remarks follow the greeting.
    ASSERT_NE(first, std::string::npos) << seed;
    (first < s.find(Piece(StoryPiece::A14Welcome)) ? opened : followed) = true;
  }
  // Both orders must turn up within the 40 seeds; otherwise one of the two voices would go
  // untested.
  EXPECT_TRUE(opened);
  EXPECT_TRUE(followed);
}

// A king who receives nobody any more (sub-state 7, the queen gone) sends
// his courtier to the gate: the narration tells of the gate and of the
// courtier who comes out, and the courtier's words speak of the king and his
// daughters, never as their father.
TEST_F(StoryComposersTest, TheCourtAtTheGateSpeaksForTheKing) {
  const FamilyMember king{CharaPresent, 7}, queenGone{CharaFated, 10}, alias{CharaAlias, 3}, home{CharaPresent, 4},
      none{CharaEmpty, 0};
  struct Daughters {
    FamilyMember elder, younger;
  };
  // Pairs an elder princess under an alias or at home with a younger one in the same state or with
  // none, so the courtier's words are tried for one daughter and for two.
  const Daughters daughters[] = {{alias, alias}, {alias, none}, {home, home}, {home, none}};
  for (const Daughters& d : daughters) {
    // Sets all five members anew in each round, so nothing carries over from the previous pair of
    // daughters.
    fate_[2] = king, fate_[3] = queenGone, fate_[4] = d.elder, fate_[5] = d.younger, fate_[6] = none;
    MakeFamily(fate_);
    char text[StoryTextBufferSize];
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
      SeedRandom(seed);
      ComposeEventText1(text, sizeof text);
      const std::string narration(text);
      EXPECT_NE(narration.find("城門"), std::string::npos) << Utf8(narration);
      EXPECT_NE(narration.find("重臣"), std::string::npos) << Utf8(narration);
      // Seeded again because the narration has already drawn; the words then depend on the seed
      // alone.
      SeedRandom(seed);
      ComposeAudienceText1(text, sizeof text);
      const std::string words(text);
      // The reverse of the king at home: a courtier has to call him "陛下", and the three phrases
      // below would be the king or a father speaking.
      EXPECT_NE(words.find("陛下"), std::string::npos) << Utf8(words);
      for (const char* own : {"わし", "親として", "あの子"}) EXPECT_EQ(words.find(own), std::string::npos) << Utf8(words);
    }
  }
}

TEST_F(StoryComposersTest, DrawsAsListed) {
  char text[StoryTextBufferSize];
  // Composer 19: the opening by the one draw.
  for (std::uint32_t seed = 0; seed < 12; ++seed) {
    // Listed in the order of the draw's remainder by 6, so the predicted number is also the index.
    static const StoryPiece kOpen[6] = {StoryPiece::E19OpenGuard, StoryPiece::E19OpenDusk, StoryPiece::E19OpenVoices,
                                        StoryPiece::E19OpenBanner, StoryPiece::E19OpenWicket, StoryPiece::E19OpenWait};
    SeedRandom(seed);
    // Takes the draw the composer is about to make, then seeds again so that the composer gets the
    // same number. The counter is reset only after this, or the peek would be counted as well.
    const int r = Random() % 6;
    SeedRandom(seed);
    ResetRandomDrawCount();
    ComposeEventText1(text, sizeof text);
    EXPECT_EQ(std::string(text), "　" + Piece(kOpen[r]) + Piece(StoryPiece::E19Rest));
    EXPECT_EQ(RandomDrawCount(), 1u);
  }
  // Composer 17 (14, 15 and 16): two distinct remarks in slot order, the
  // closing by parity, and the region where the party stands.
  const StoryPiece remarks[4] = {StoryPiece::A15CourtMonsters, StoryPiece::A15CourtOmens, StoryPiece::A15CourtPeople,
                                StoryPiece::A15CourtAwaited};
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    SeedRandom(seed);
    ComposeAudienceText1(text, sizeof text);
    const std::string s(text);
    // Collects positions in slot order, not in text order, so ascending positions prove that the
    // remarks keep their slots.
    std::vector<std::size_t> at;
    for (StoryPiece p : remarks) {
      const std::size_t pos = s.find(Piece(p));
      if (pos != std::string::npos) at.push_back(pos);
    }
    // A remark used twice would be found once and leave a single entry, so two entries also mean
    // two different remarks.
    ASSERT_EQ(at.size(), 2u) << seed;
    EXPECT_LT(at[0], at[1]);
    EXPECT_NE(s.find(Piece(StoryPiece::A16Region) + "霧の谷"), std::string::npos);
    EXPECT_TRUE(s.find(Piece(StoryPiece::A14ClosingEven)) != std::string::npos ||
                s.find(Piece(StoryPiece::A14ClosingOdd)) != std::string::npos);
  }
  // Composer 18: the region passage without a draw where the danger is 4 or more.
  for (auto& b : g_World.blocks) b.danger = 4;
  ResetRandomDrawCount();
  ComposeAudienceText2(text, sizeof text);
  // The whole text is compared, which shows that the remarks and pleas of the calmer case are left
  // out.
  EXPECT_EQ(std::string(text), "　" + Piece(StoryPiece::A18Lately) + "霧の谷" + Piece(StoryPiece::A18RegionDanger));
  EXPECT_EQ(RandomDrawCount(), 0u);
  // Below 4, a king at home: one parity draw; one princess drops "達".
  for (auto& b : g_World.blocks) b.danger = 1;
  GetCharaRecord(5)->state = CharaEmpty;
  for (std::uint32_t seed = 0; seed < 8; ++seed) {
    SeedRandom(seed);
    // Parity of the first draw after seeding picks the passage: even gives the plea about the
    // princess, odd the prayer.
    const bool even = Random() % 2 == 0;
    SeedRandom(seed);
    ComposeAudienceText2(text, sizeof text);
    EXPECT_EQ(std::string(text), even ? "　" + Piece(StoryPiece::A18PleasePrincessHead) +
                                            Piece(StoryPiece::A18PleasePrincessTail) + Piece(StoryPiece::A18OnlyYou)
                                      : "　" + Piece(StoryPiece::A18Pray));
  }
  // Composer 24: the queen's name gives up both characters of its title.
  SeedRandom(1);
  ComposeEventText4(text, sizeof text);
  // The search text runs from the king's name through the queen's to the piece after it, so any
  // title character left behind her name would break the match.
  EXPECT_NE(std::string(text).find("イイ" + Piece(StoryPiece::E24AndQueen) + "ウ" + Piece(StoryPiece::E24Highness)),
            std::string::npos);
}

// A composer that cannot read its story file must still return a short, terminated text rather
// than fail.
TEST_F(StoryComposersTest, MissingFileEndsTheText) {
  // This second folder takes over from folder_ as the place where files are looked up, although
  // folder_ still holds both story files.
  TempFolder empty;
  char text[StoryTextBufferSize];
  // Two bytes leave room for the opening full-width space and nothing more.
  EXPECT_LE(ComposeQuestText1(text, sizeof text), 2);
  EXPECT_LE(ComposeEventText3(text, sizeof text), 2);
  char small[40];
  // 38 is the 40 bytes of the buffer less the two held back.
  EXPECT_LE(ComposeQuestText9(small, sizeof small), 38);
}

// The speeches form a sequence that the scenario flags remember between calls, so the calls below
// cannot be reordered, and dropping one shifts every expectation after it.
TEST_F(StoryComposersTest, FairyQueen) {
  char text[StoryTextBufferSize];
  // Two kin of the fairy queen in the party.
  PartyAdd(0, 0);
  // Slot 0 is taken above, so the two kin go into slots 1 and 2, in the order in which the speech
  // names them.
  int slot = 1;
  for (int id : {20, 21}) {
    CharaRecord* c = GetCharaRecord(id);
    c->state = CharaPresent;
    SetTplU16(c->unit, tpl::Number, id == 20 ? 88 : 149);
    SetField(c->unit.name, id == 20 ? "ピピ" : "ポポ");
    PartyAdd(slot++, id);
  }
  ComposeFairyQueen(text, sizeof text);
  // The first speech leaves flag 40 behind, which lets the next call move on to another one.
  EXPECT_EQ(TestScenarioFlag(40), 1);
  std::string s(text);
  EXPECT_EQ(s.find("　親愛なる戦士よ。"), 0u);
  EXPECT_NE(s.find("　それからピピとポポ。ちゃんと★さんのお役に立つのですよ。"), std::string::npos);
  ComposeFairyQueen(text, sizeof text);
  EXPECT_EQ(std::string(text), "　どうぞごゆっくり休んでゆきなさい。");
  EXPECT_EQ(TestScenarioFlag(42), 1);
  ComposeFairyQueen(text, sizeof text);
  // The third speech turns to a single one of the kin, the one in the lower slot.
  EXPECT_EQ(std::string(text),
            "　まだ、なにか御用がおあり？\r\n　そうそう、ピピ。★さんに、この国の時間のことを、話してさしあげた？\r\n"
            "　ここは外の世界とは時間の進み方が異なります。");
  ComposeFairyQueen(text, sizeof text);
  EXPECT_EQ(std::string(text), "　疲れはとれましたか？");
  ComposeFairyQueen(text, sizeof text);
  EXPECT_EQ(std::string(text), "　幸運を祈ってますよ。");

  // Without kin.
  ResetGameHeader();
  // Takes the kin out of the party by releasing its state before setting it up again. The calls
  // below then go through the speeches from the first one.
  ReleasePartyState();
  InitPartyState();
  ComposeFairyQueen(text, sizeof text);
  EXPECT_EQ(std::string(text).find("それから"), std::string::npos);
  // Two calls, as the second speech does not depend on kin; the third does, and without them it
  // gives the general reminder.
  ComposeFairyQueen(text, sizeof text);
  ComposeFairyQueen(text, sizeof text);
  EXPECT_NE(std::string(text).find("そうそう、そう言えば一つ注意しておくことがありました。"), std::string::npos);
}

// The princesses have a name they go by and a birth name; these texts must put the right one in
// each place, as in "エエ姫" asked whether she is "ネエ姫".
TEST_F(StoryComposersTest, DialogueTextsReplaceTheirMarkers) {
  char text[StoryTextBufferSize];
  AskElderPrincess(text, sizeof text);
  EXPECT_EQ(std::string(text), "エエ姫、あなたはもしかしてお姉様、ネエ姫ではないのですか？");
  AskYoungerPrincess(text, sizeof text);
  EXPECT_EQ(std::string(text), "オオ姫、あなたはもしかしてネオ姫ではないのですか？");
  ElderPrincessAnswers(text, sizeof text);
  // Compares only as many bytes as the expected beginning has; the line after it looks for the
  // birth name further on.
  EXPECT_EQ(std::string(text).substr(0, std::strlen("そうよ、オオ姫。★。")), "そうよ、オオ姫。★。");
  EXPECT_NE(std::string(text).find("実は私の名はネエ姫。イイ王の娘。"), std::string::npos);
  // The elder revealing herself: with the younger under an alias, her own
  // text; otherwise composer 5.
  fate_[5] = {CharaAlias, CharaAlias};
  // Needed after each change to fate_: without it the records would still describe the previous
  // family.
  MakeFamily(fate_);
  RevealElderPrincess(text, sizeof text);
  EXPECT_NE(std::string(text).find("実は私の名はネエ姫。イイ王の娘。"), std::string::npos);
  EXPECT_NE(std::string(text).find("妹のネオ姫と私は"), std::string::npos);
  fate_[5] = {CharaPresent, 4};
  MakeFamily(fate_);
  RevealElderPrincess(text, sizeof text);
  // A result of 0 means that the text begins with composer 5's opening and the name the elder goes
  // by.
  EXPECT_EQ(std::string(text).find("　" + Piece(StoryPiece::Q5Reveal) + "エエ姫"), 0u);
  // The younger: text A when the elder is cursed, her alias name when both 3.
  fate_[4] = {CharaAlias, CharaAlias};
  // The younger is still at home from the step above, so only the elder's state separates the two
  // cases that follow.
  MakeFamily(fate_);
  RevealYoungerPrincess(text, sizeof text);
  EXPECT_NE(std::string(text).find("お姉様のネエ姫でしょう"), std::string::npos);
  fate_[4] = {CharaPresent, 5};
  MakeFamily(fate_);
  RevealYoungerPrincess(text, sizeof text);
  EXPECT_NE(std::string(text).find("お姉様のエエ姫だけなの"), std::string::npos);
  // These functions share one signature, so a single loop can run them on the same buffer, each
  // overwriting the text before it.
  for (auto* f : {&SistersReunite, &SistersEmbrace, &PrincessesSearched, &PrincessesSoulsHard, &PrincessCalledYou,
                  &ShadowFromDarkness, &FightTogether, &PrincessNamesHerself, &SisterNamesHerself, &ElderSisterGreets,
                  &YoungerPrincessAnswers}) {
    f(text, sizeof text);
    const std::string s(text);
    // The markers are placeholders for names, so one that survives means a name was never put in.
    for (const char* marker : {"◆", "◇", "■", "▼", "▽"}) EXPECT_EQ(s.find(marker), std::string::npos) << s;
  }
}

}  // namespace
