/*
 * Checks the composed ending by building the expected phrases from the compiled story file and
 * searching the text for them. The layout and compiler tests come first because the fixture cuts
 * its pieces by that same layout table. The fixture writes the story files into a temporary folder
 * and sets a royal family into the character records; a test then adjusts fates, seeds the random
 * generator where draws matter, and composes. Records, game header and random state are shared
 * between calls, so later steps in a test build on earlier ones.
 */
#include "world/story/Ending.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StoryTextFixture.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/state/ScenarioFlags.h"
#include "world/records/SubStates.h"
#include "world/story/StoryLayout.h"
#include "world/tables/GameTables.h"

namespace {

// Holds the layout table to the sources: each piece is looked up by name among the source's
// fragments, then index, length and the bytes at that place in the compiled file are compared.
// Index and length count two-byte characters, so byte offsets are doubled.
TEST(StoryLayout, EveryPieceLiesInItsFileAsWritten) {
  const std::string sources[2] = {ReadStorySource("Orv1035b"), ReadStorySource("Orv1036b")};
  const std::string files[2] = {CompiledStoryFile("Orv1035b"), CompiledStoryFile("Orv1036b")};
  const auto fragments35 = StorySourceFragments(sources[0]);
  const auto fragments36 = StorySourceFragments(sources[1]);
  EXPECT_LE(files[0].size(), 8424u);
  EXPECT_LE(files[1].size(), 8424u);
  for (std::size_t p = 0; p < StoryPieceCount; ++p) {
    const StoryPieceLayout& l = PieceLayout(static_cast<StoryPiece>(p));
    const bool is35 = l.file == StoryFile35;
    const auto& fragments = is35 ? fragments35 : fragments36;
    const std::string& file = files[is35 ? 0 : 1];
    const auto it = fragments.find(l.name);
    ASSERT_NE(it, fragments.end()) << l.name;
    EXPECT_EQ(it->second.index, l.index) << l.name;
    EXPECT_EQ(it->second.length, l.length) << l.name;
    // Fatal on purpose: substr below throws when its start lies past the end of the file.
    ASSERT_LE(static_cast<std::size_t>(l.index + l.length) * 2, file.size()) << l.name;
    EXPECT_EQ(file.substr(static_cast<std::size_t>(l.index) * 2, static_cast<std::size_t>(l.length) * 2),
              it->second.text)
        << l.name;
    // The story composers keep below 1745 in "Orv1036b"; the ending from 1750.
    const std::string name = l.name;
    // rfind with position 0 can match only at the start, so this is a prefix test on the piece's
    // name.
    const bool composer = name.rfind("q", 0) == 0 || name.rfind("court", 0) == 0;
    if (!is35 && composer) {
      EXPECT_LE(l.index + l.length, 1745) << l.name;
    } else if (!is35) {
      EXPECT_GE(l.index, 1750) << l.name;
    }
  }
  // Pieces the composers read at fixed places.
  const auto at = [](StoryPiece p) { return std::make_pair(PieceLayout(p).index, PieceLayout(p).length); };
  // Several of these pieces adjoin, so changing one length shifts its neighbour: 294 + 26 = 320
  // starts Q7DarkPurpose, and 320 + 48 = 368 starts Q7Younger. Likewise 114 + 35 = 149 joins the
  // odd A14 closing to the even one.
  EXPECT_EQ(at(StoryPiece::Q7Begins), std::make_pair(294, 26));
  EXPECT_EQ(at(StoryPiece::CourtTruly), std::make_pair(0, 2));
  EXPECT_EQ(at(StoryPiece::CourtMajesty), std::make_pair(2, 3));
  EXPECT_EQ(at(StoryPiece::CourtLady), std::make_pair(5, 3));
  EXPECT_EQ(at(StoryPiece::Q7DarkPurpose), std::make_pair(320, 48));
  EXPECT_EQ(at(StoryPiece::Q7Lost), std::make_pair(1570, 24));
  EXPECT_EQ(at(StoryPiece::Q7Younger), std::make_pair(368, 14));
  EXPECT_EQ(at(StoryPiece::Q7LadyEnd), std::make_pair(385, 2));
  EXPECT_EQ(at(StoryPiece::A14ClosingEven), std::make_pair(149, 35));
  EXPECT_EQ(at(StoryPiece::A14ClosingOdd), std::make_pair(114, 35));
  EXPECT_EQ(at(StoryPiece::OpeningVictory), std::make_pair(1750, 20));
  EXPECT_EQ(at(StoryPiece::ClosingTitle), std::make_pair(2772, 12));
}

// The sources are UTF-8 whatever this file's charset.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A source line holds index, length, name and text, separated by tabs. Each refused line breaks a
// single rule, so a failure points to the check concerned.
TEST(StorySource, WriterRefusesBadFragments) {
  std::string out, error;
  // The fragments come out of order and may overlap when they agree: c puts い on index 3, where a
  // already has it. Index 1 belongs to no fragment and becomes a full-width space, and the note
  // line is skipped.
  EXPECT_TRUE(CompileStorySource(U8(u8"2\t2\ta\tあい\n0\t1\tb\tう\n# note\n3\t1\tc\tい\n"), 10, out, error)) << error;
  EXPECT_EQ(out, "う　あい");
  EXPECT_FALSE(CompileStorySource(U8(u8"0\t3\ta\tあい\n"), 10, out, error));  // not its length
  EXPECT_FALSE(CompileStorySource(U8(u8"0\t2\ta\tあa\n"), 10, out, error));   // half-width
  EXPECT_FALSE(CompileStorySource(U8(u8"0\t2\ta\tあい\n1\t1\tb\tう\n"), 10, out, error));  // other text on 1
  EXPECT_NE(error.find("index 1"), std::string::npos);
  EXPECT_TRUE(CompileStorySource(U8(u8"0\t2\ta\tあい\n1\t1\tb\tい\n"), 10, out, error));  // the same text
  // Index 9 with length 2 would end at 11, beyond the limit of 10 characters.
  EXPECT_FALSE(CompileStorySource(U8(u8"9\t2\ta\tあい\n"), 10, out, error));  // past the end
  EXPECT_FALSE(CompileStorySource(U8(u8"x\t2\ta\tあい\n"), 10, out, error));
}

// Gives each test its own story files and a family whose members are all present with sub-state 4
// until the test changes them.
class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The character table must exist before MakeFamily writes into its records; a failure here
    // keeps the test body from running.
    ASSERT_TRUE(AllocCharaTable());
    WriteStoryFiles(folder_);
    MakeFamily(fate_);
  }
  // Changes one member but rewrites the whole family, so names, ages, parents and portraits return
  // to their defaults. Fates set earlier stay in fate_, and fields MakeFamily does not write, such
  // as freed, keep their values.
  void Fate(int id, int state, int sub) {
    fate_[id] = {state, sub};
    MakeFamily(fate_);
  }
  std::string Compose(std::size_t size = EndingTextDefaultSize) {
    std::vector<char> buffer(size, '\0');
    const int bytes = ComposeEpilogue(buffer.data(), buffer.size());
    // The returned count leaves out the closing zero, and equality with strlen also rules out a
    // zero byte inside the text.
    EXPECT_EQ(static_cast<std::size_t>(bytes), std::strlen(buffer.data()));
    return std::string(buffer.data());
  }
  // Cuts a piece out of "Orv1036b", compiled once and kept for later calls. Ask only for pieces of
  // that file: the index of a piece from "Orv1035b" would select unrelated text here.
  static std::string Piece(StoryPiece p) {
    static const std::string file = CompiledStoryFile("Orv1036b");
    const StoryPieceLayout& l = PieceLayout(p);
    return file.substr(static_cast<std::size_t>(l.index) * 2, static_cast<std::size_t>(l.length) * 2);
  }
  bool Has(const std::string& text, StoryPiece p) { return text.find(Piece(p)) != std::string::npos; }
  // Indexed by character id; MakeFamily reads entries 1 to 6, so entry 0 is unused.
  FamilyMember fate_[7];
  TempFolder folder_;
};

TEST_F(EndingTest, OpeningByTravellersAndDraws) {
  Fate(2, CharaAway, 1);  // no reunion: fates and the closing follow
  for (std::uint32_t seed = 0; seed < 12; ++seed) {
    // Nobody on a journey: a % 3 == 0 gives the two pieces alone.
    SeedRandom(seed);
    // Takes the draw the composer will make first, then seeds again so that Compose meets the same
    // value.
    const int a = Random() % 3;
    SeedRandom(seed);
    const std::string text = Compose();
    const std::string first = text.substr(0, text.find("\r\n"));
    // The opening space takes two bytes, so in the other branch the scars piece must start at 2
    // plus the size of the victory piece, directly behind it.
    if (a == 0) EXPECT_EQ(first, "　" + Piece(StoryPiece::OpeningVictory) + Piece(StoryPiece::OpeningLight));
    else EXPECT_EQ(first.find(Piece(StoryPiece::OpeningScars)), 2 + Piece(StoryPiece::OpeningVictory).size());
  }
  // One traveller gives the singular journey piece as the whole first paragraph. A second one
  // below switches to the plural piece, which is only required to open the text because more may
  // follow it.
  GetCharaRecord(12)->subState = 12;
  SeedRandom(1);
  ResetRandomDrawCount();
  std::string text = Compose();
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "　" + Piece(StoryPiece::OpeningJourney));
  const std::uint64_t oneDraws = RandomDrawCount();
  GetCharaRecord(13)->subState = 12;
  // The same seed and a cleared counter make the two draw counts comparable.
  SeedRandom(1);
  ResetRandomDrawCount();
  text = Compose();
  EXPECT_EQ(text.find("　" + Piece(StoryPiece::OpeningJourneys)), 0u);
  EXPECT_EQ(RandomDrawCount(), oneDraws + 1);  // the parity draw
  EXPECT_TRUE(IsWholeStoryText(text));
}

// The steps accumulate: the king's fate set here lasts until he is changed to sub-state 6, while
// the queen goes from cursed to deceased around him.
TEST_F(EndingTest, LostMemberPassages) {
  Fate(2, CharaAway, 1);
  // The queen cursed: her cure, and the name of the cured.
  Fate(3, CharaPresent, 5);
  SeedRandom(2);
  std::string text = Compose();
  // Searching for the joined string proves the pieces adjoin in this order. The queen's name is
  // one filler character plus her two-character title, three in all.
  EXPECT_NE(text.find(Piece(StoryPiece::FamilyMeanwhile) + "ウ王妃" + Piece(StoryPiece::FamilyCure)), std::string::npos);
  EXPECT_NE(text.find(Piece(StoryPiece::FamilyNow) + "ウ王妃" + Piece(StoryPiece::FamilyWell)), std::string::npos);
  // The queen deceased: remembered.
  Fate(3, CharaPresent, 7);
  text = Compose();
  EXPECT_NE(text.find("ウ王妃" + Piece(StoryPiece::FamilySoul)), std::string::npos);
  EXPECT_NE(text.find(Piece(StoryPiece::FamilyRemembered) + "ウ王妃" + Piece(StoryPiece::FamilyFigure)),
            std::string::npos);
  // King and queen who both fought: no lost member.
  Fate(2, CharaAway, 6);
  Fate(3, CharaAway, 6);
  text = Compose();
  // With both parents in the same fate the text speaks of them jointly, so a shared piece stands
  // where a single name stood before.
  EXPECT_NE(text.find(Piece(StoryPiece::FamilyMajesties) + Piece(StoryPiece::FamilySoul)), std::string::npos);
  EXPECT_TRUE(Has(text, StoryPiece::FamilyMajestiesRemembered));
  // A rescued princess.
  GetCharaRecord(4)->freed = 1;
  text = Compose();
  EXPECT_NE(text.find(Piece(StoryPiece::FamilyRescued) + "エエ姫" + Piece(StoryPiece::FamilyReturned) +
                      Piece(StoryPiece::FamilyReturnedNow)),
            std::string::npos);
  EXPECT_TRUE(IsWholeStoryText(text));
}

TEST_F(EndingTest, ReunionSetsItsFlag) {
  struct Case {
    int state5, sub4;
    int flag;
  };
  // Two princesses: the one who is not cursed gives the flag (16 the
  // elder, 17 the younger).
  const Case cases[] = {{CharaEmpty, 4, 16}, {CharaPresent, 4, 16}, {CharaPresent, 5, 17}};
  for (const Case& c : cases) {
    // Flags outlive a composition: without this reset, flag 16 from the first two cases would
    // still be set when the third expects it to be 0.
    ResetGameHeader();
    Fate(5, c.state5, 4);
    Fate(4, CharaPresent, c.sub4);
    SeedRandom(5);
    const std::string text = Compose();
    EXPECT_EQ(TestScenarioFlag(c.flag), 1) << c.state5 << " " << c.sub4;
    EXPECT_EQ(TestScenarioFlag(c.flag == 16 ? 17 : 16), 0);
    EXPECT_TRUE(Has(text, StoryPiece::ReunionTopic));
    EXPECT_FALSE(Has(text, StoryPiece::ClosingEyes));
    EXPECT_TRUE(IsWholeStoryText(text));
    if (c.state5 == CharaEmpty) {
      // The overlapped title: "エエ" + the piece that replaces "姫".
      EXPECT_NE(text.find("「エエ" + Piece(StoryPiece::ReunionHurrah)), std::string::npos);
    } else {
      // The name without its title belongs to the princess who gives the flag: sub-state 5 on
      // character 4 leaves character 5, so オオ goes with flag 17.
      const std::string b = c.sub4 == 5 ? "オオ" : "エエ";
      EXPECT_NE(text.find(b + Piece(StoryPiece::ReunionSisterThere)), std::string::npos);
    }
  }
}

TEST_F(EndingTest, FatesListsOfOneToFourMembers) {
  Fate(3, CharaAway, 6);  // no reunion
  // Left: the king (state 1), the queen (state 1 while character 6 exists),
  // the princesses with their own faces in state 1; none of them dead.
  Fate(6, CharaPresent, 4);
  const std::string fates = Piece(StoryPiece::FatesPeople);
  const std::string too = Piece(StoryPiece::FatesToo), also = Piece(StoryPiece::FatesAlso);
  struct Case {
    // Ids of those who left; 0 fills unused places and is skipped when the fates are set.
    int away[4];
    std::string list;
  };
  // The joining words depend on the count. The king takes "too" and later members "also"; with all
  // four, the princesses are joined by FatesAnd and share one "also". From two members on,
  // FatesLikewise closes the list.
  const Case cases[] = {
      {{2, 0, 0, 0}, "イイ王" + too},
      {{2, 3, 0, 0}, "イイ王" + too + Piece(StoryPiece::FatesComma) + "ウ王妃" + also + Piece(StoryPiece::FatesLikewise)},
      {{2, 3, 4, 0}, "イイ王" + too + Piece(StoryPiece::FatesComma) + "ウ王妃" + also + Piece(StoryPiece::FatesMoreover) +
                         "エエ姫" + also + Piece(StoryPiece::FatesLikewise)},
      {{2, 3, 4, 5}, "イイ王" + too + Piece(StoryPiece::FatesComma) + "ウ王妃" + also + Piece(StoryPiece::FatesMoreover) +
                         "エエ姫" + Piece(StoryPiece::FatesAnd) + "オオ姫" + also + Piece(StoryPiece::FatesLikewise)},
  };
  for (const Case& c : cases) {
    // Everyone is brought home first, so nobody from the previous case stays on the list.
    // Character 6 is left as set above, which keeps the queen eligible.
    for (int id = 2; id <= 5; ++id) fate_[id] = {CharaPresent, 4};
    for (int id : c.away)
      if (id != 0) fate_[id] = {CharaAway, id <= 3 ? SubFought : SubCaptive};
    MakeFamily(fate_);
    SeedRandom(9);
    const std::string text = Compose();
    EXPECT_NE(text.find(fates + c.list + Piece(StoryPiece::FatesWatchOver)), std::string::npos) << c.list.size();
    EXPECT_TRUE(IsWholeStoryText(text));
  }
  // Captives, and the one princess left at home.
  for (int id = 2; id <= 5; ++id) fate_[id] = {CharaCaptive, 2};
  // Characters 2, 3 and 5 remain captive, so the list below names the king, the queen and オオ姫,
  // while エエ姫 moves to the sentence about the castle.
  fate_[4] = {CharaPresent, 4};
  MakeFamily(fate_);
  const std::string text = Compose();
  // Unlike the list of those who left, this one has no comma piece between king and queen, and its
  // last name ends in FatesTooCaptive.
  EXPECT_NE(text.find(Piece(StoryPiece::FatesAndThen) + "イイ王" + too + "ウ王妃" + also +
                      Piece(StoryPiece::FatesMoreover) + "オオ姫" + Piece(StoryPiece::FatesTooCaptive)),
            std::string::npos);
  EXPECT_NE(text.find(Piece(StoryPiece::FatesCastle) + "エエ姫" + Piece(StoryPiece::FatesStayed)), std::string::npos);
  EXPECT_TRUE(Has(text, StoryPiece::ClosingTitle));
}

// The passage of those who left lists whom it lists, the dead among them
// (the king and the queen killed, 1/1; heirs fallen on their journeys, 1/12
// and 1/11), and is told with nobody to list too: its words hold for each
// case. It always takes one paragraph after the peace, with one blank line
// before it, never two.
TEST_F(EndingTest, ThoseWhoLeftAreListedDeadOrAliveAndThePassageStandsWithNone) {
  const std::string people = Piece(StoryPiece::FatesPeople), watch = Piece(StoryPiece::FatesWatchOver);
  const std::string too = Piece(StoryPiece::FatesToo), also = Piece(StoryPiece::FatesAlso);
  struct Case {
    const char* what;
    // Indexed by character id like fate_; only entries 2 to 6 are copied, so the first two are
    // padding.
    FamilyMember fates[7];
    std::string left;  // the list between the passage's two pieces
  };
  const FamilyMember free{CharaPresent, 4};
  // The first two cases list the king alone for different reasons: in the first the queen left
  // too, but character 6 is empty, and in the second she is not away at all.
  const Case cases[] = {
      {"king and queen killed, no second queen",
       {free, free, {CharaAway, 1}, {CharaAway, 1}, free, free, {CharaEmpty, 0}}, "イイ王" + too},
      {"the king killed, the queen ill, the second queen at home",
       {free, free, {CharaAway, 1}, {CharaFated, 10}, free, free, free}, "イイ王" + too},
      {"the king killed, the heirs fallen on their journeys",
       {free, free, {CharaAway, 1}, free, {CharaAway, 12}, {CharaAway, 11}, {CharaEmpty, 0}},
       "イイ王" + too + Piece(StoryPiece::FatesComma) + "エエ姫" + also + Piece(StoryPiece::FatesMoreover) + "オオ姫" +
           also + Piece(StoryPiece::FatesLikewise)},
      {"the elder heir gone her own way",
       {free, free, free, free, {CharaAway, SubCaptive}, free, {CharaEmpty, 0}}, "エエ姫" + too},
      {"nobody left: the king still held", {free, free, {CharaCaptive, 2}, free, free, free, {CharaEmpty, 0}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int id = 2; id <= 6; ++id) fate_[id] = c.fates[id];
    MakeFamily(fate_);
    SeedRandom(4);
    const std::string text = Compose();
    EXPECT_TRUE(Has(text, StoryPiece::ClosingEyes));  // not the reunion
    // Starting the match at the end of the peace piece pins the spacing: a missing or second blank
    // line breaks it. With an empty list, the two pieces must touch.
    const std::string passage = "\r\n\r\n　" + people + c.left + watch + "\r\n";
    EXPECT_NE(text.find(Piece(StoryPiece::PeaceTold) + passage), std::string::npos) << Utf8(text);
    EXPECT_TRUE(IsWholeStoryText(text));
  }
}

TEST_F(EndingTest, MissingShortAndOversizedFiles) {
  {
    // Nothing refers to this folder again; declaring it is what hides the story files written by
    // the fixture.
    TempFolder empty;
    const std::string text = Compose();
    EXPECT_LE(text.size(), 2u);  // the opening space at most: the data ends the text
  }
  {
    TempFolder big;
    // Longer than the 8424 bytes the layout test allows. The filler is no story text, so only the
    // bounds of the result are checked.
    big.Write("Data/Orv1036b", std::string(9000, '\x88') + "");
    std::vector<char> buffer(EndingTextDefaultSize, '\0');
    const int bytes = ComposeEpilogue(buffer.data(), buffer.size());
    EXPECT_GT(bytes, 0);
    EXPECT_LT(static_cast<std::size_t>(bytes), buffer.size());
  }
  {
    TempFolder odd;
    const std::string file = CompiledStoryFile("Orv1036b");
    // Keeps 3581 bytes, which is 1790 characters and half of another. The victory opening ends at
    // 1770 and survives, the closing title at 2772 is gone, and the stray half must not reach the
    // text.
    odd.Write("Data/Orv1036b", file.substr(0, 2 * 1790 + 1));  // short, odd size
    const std::string text = Compose();
    EXPECT_TRUE(IsWholeStoryText(text));
  }
  // A small caller's buffer is never overrun.
  std::vector<char> small(100, 'X');
  // The composer is told 90 of the 100 bytes, so the X at index 90 is the first byte it may not
  // touch. The limit of 88 leaves two bytes of the stated size unused.
  const int bytes = ComposeEpilogue(small.data(), 90);
  EXPECT_LE(bytes, 88);
  EXPECT_EQ(small[90], 'X');
}

// Sweeps 211,680 combinations of fates with a new seed for each, recording the longest result.
// Failures inside the loop are fatal, so the first bad text ends the sweep.
TEST_F(EndingTest, LongestEndingFitsTheDefault) {
  const int states[] = {1, 2, 3, 4, 5, 6};
  const int subs[] = {1, 2, 4, 5, 6, 7, 8};
  std::size_t longest = 0;
  std::uint32_t seed = 1;
  for (int s2 : states)
    for (int s3 : states)
      for (int s4 : {1, 2, 3, 4})
        for (int s5 : {1, 2, 3, 4, 5})
          for (int b2 : subs)
            for (int b3 : subs)
              for (int b45 : {4, 5})
                for (int b6 : {4, 7, 8}) {
                  fate_[2] = {s2, b2};
                  fate_[3] = {s3, b3};
                  fate_[4] = {s4, b45};
                  // Takes the opposite of character 4's sub-state, so exactly one princess has 5
                  // in every pass.
                  fate_[5] = {s5, b45 == 5 ? 4 : 5};
                  // Here 4 stands for having no second queen; 7 and 8 are sub-states of one who is
                  // present.
                  fate_[6] = {b6 == 4 ? CharaEmpty : CharaPresent, b6};
                  MakeFamily(fate_, 9);
                  // The seed also varies the fields outside the loops: odd seeds free character 4
                  // and multiples of 3 free character 5. Both are assigned in every pass because
                  // MakeFamily leaves them alone.
                  GetCharaRecord(4)->freed = static_cast<std::uint8_t>(seed % 2);
                  GetCharaRecord(5)->freed = static_cast<std::uint8_t>(seed % 3 == 0);
                  if (seed % 5 == 0) SetTplU16(GetCharaRecord(4)->unit, tpl::Portrait, 31);
                  GetCharaRecord(12)->subState = static_cast<std::uint8_t>(seed % 4 == 0 ? 12 : 0);
                  // Incremented after use, so the seed printed by a failure below is one higher
                  // than the seed that made the text.
                  SeedRandom(seed++);
                  std::vector<char> buffer(4096, '\0');
                  const int bytes = ComposeEpilogue(buffer.data(), buffer.size());
                  longest = std::max(longest, static_cast<std::size_t>(bytes));
                  ASSERT_TRUE(IsWholeStoryText(buffer.data())) << seed;
                }
  std::printf("longest ending %zu bytes\n", longest);
  EXPECT_LT(longest, static_cast<std::size_t>(EndingTextDefaultSize) - 2);
}

TEST(EndingTextBlock, DefaultAndFree) {
  EndingText t;
  // A negative size selects the default, while a size such as 10 is taken as given.
  ASSERT_EQ(AllocEndingText(&t, -1), 1);
  EXPECT_EQ(t.size, EndingTextDefaultSize);
  EXPECT_EQ(t.text[0], '\0');
  ASSERT_EQ(AllocEndingText(&t, 10), 1);
  EXPECT_EQ(t.size, 10);
  FreeEndingText(&t);
  EXPECT_EQ(t.text, nullptr);
  // Freeing leaves a null text pointer, and a second call on the same block must cope with it.
  FreeEndingText(&t);
}

}  // namespace
