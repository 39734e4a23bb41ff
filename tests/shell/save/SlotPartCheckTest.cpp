// The load's checks of a slot's parts against its summary file's list: a
// part cut short, flipped or taken from another slot is refused by name, and
// so is a summary file of another slot; one of the older form, missing,
// damaged or of a later version lets the parts load unchecked and says so; a
// slot an earlier build saved with the earlier hash basis loads checked; a
// prologue that is not the save's leaves the game loadable.

#include "shell/save/SaveGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/Fnv1a.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveFolderName.h"
#include "shell/save/SaveParts.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSummary.h"
#include "support/StateDump.h"
#include "world/story/Prologue.h"

namespace {

using SlotPartCheckTest = SaveFixture;

using savetest::kSave;

}  // namespace

// A slot an earlier build saved: its summary file of version 3 hashes from
// the earlier offset basis. The slot loads with its checks, a part that is
// not the save's is still refused, and the next save writes the current
// version, listing the prologue anew when it is the one the earlier list
// named (one that is not stays caught).
TEST_F(SlotPartCheckTest, ASlotOfTheEarlierHashBasisLoadsCheckedAndIsSavedInTheCurrentVersion) {
  MakeScenario(1, 2, 61);
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto files = SlotFiles(1, true);
  ASSERT_TRUE(files.count(ProloguePartSuffix));
  WriteEarlierSummary(1);
  SlotLoadNotice notice;
  notice.unchecked = "stale";
  ASSERT_EQ(LoadGame(1, &notice), 1);
  EXPECT_EQ(notice.unchecked, "");
  std::string damaged = files.at("06c");
  damaged[10] = static_cast<char>(damaged[10] ^ 1);
  folder_.Write(kSave + SlotPartName(1, "06c"), damaged);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(1), 0);
  const std::string refused = testing::internal::GetCapturedStderr();
  EXPECT_NE(refused.find("part 06c is damaged or comes from another save"), std::string::npos) << refused;
  folder_.Write(kSave + SlotPartName(1, "06c"), files.at("06c"));

  for (const bool prologueDamaged : {false, true}) {
    SCOPED_TRACE(prologueDamaged);
    ASSERT_EQ(LoadGame(1), 1);
    WriteEarlierSummary(1);
    std::string prologue = files.at(ProloguePartSuffix);
    if (prologueDamaged) prologue[prologue.size() - 1] = static_cast<char>(prologue.back() ^ 1);
    folder_.Write(kSave + SlotPartName(1, ProloguePartSuffix), prologue);
    ASSERT_EQ(SaveGame(1, 0), 1);
    SlotSummaryFile own;
    ASSERT_EQ(ReadSlotSummaryList(1, &own), 1);
    EXPECT_EQ(own.version, SlotSummaryFormatVersion);
    const SlotPartCheck* check = own.Find(ProloguePartSuffix);
    ASSERT_NE(check, nullptr);
    const std::vector<std::uint8_t> bytes(prologue.begin(), prologue.end());
    EXPECT_EQ(check->hash == CheckOfPart(ProloguePartSuffix, bytes).hash, !prologueDamaged);
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadGame(1), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("slot 1's prologue") != std::string::npos, prologueDamaged) << said;
    std::filesystem::remove(folder_.Path() / kSave / (SlotPartName(1, ProloguePartSuffix) + ".bad"));
  }
}

TEST_F(SlotPartCheckTest, EveryPartCutShortFlippedOrTakenFromAnotherSlotIsRefusedByName) {
  MakeScenario(2, 2, 33);
  ASSERT_EQ(SaveGame(2, 1), 1);
  const auto other = SlotFiles(2, true);
  MakeScenario(1, 3, 21);
  ASSERT_EQ(SaveGame(1, 1), 1);
  // A later save keeps the prologue's check.
  ASSERT_EQ(SaveGame(1, 0), 1);
  const auto one = SlotFiles(1, true);
  ASSERT_EQ(one.count("19c"), 1u);
  const std::string live = RecordsImage();
  std::vector<std::string> suffixes;
  for (const SavePartCodec* part : SlotParts) suffixes.push_back(part->suffix);
  struct Damage {
    const char* name;
    std::function<std::string(const std::string& part, const std::string& suffix)> make;
  };
  const Damage damages[] = {
      {"cut short", [](const std::string& b, const std::string&) { return b.substr(0, b.size() - 1); }},
      {"a bit flipped",
       [](const std::string& b, const std::string&) {
         std::string d = b;
         d[d.size() / 2] = static_cast<char>(d[d.size() / 2] ^ 0x10);
         return d;
       }},
      {"from another slot", [&](const std::string&, const std::string& suffix) { return other.at(suffix); }},
  };
  int swapped = 0;
  for (const std::string& suffix : suffixes) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(suffix + " " + damage.name);
      const std::string bad = damage.make(one.at(suffix), suffix);
      if (bad == one.at(suffix)) continue;  // the two games have the same part
      if (std::string(damage.name) == "from another slot") ++swapped;
      folder_.Write(kSave + "orv101" + suffix, bad);
      testing::internal::CaptureStderr();
      EXPECT_EQ(LoadGame(1), 0);
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find("slot 1 cannot be loaded: part " + suffix), std::string::npos) << said;
      EXPECT_TRUE(RecordsImage() == live);
      folder_.Write(kSave + "orv101" + suffix, one.at(suffix));
    }
  }
  EXPECT_GT(swapped, 10);
  // The summary file of another slot: the parts are not at fault, it is.
  folder_.Write(kSave + "orv101.sum", other.at(SlotSummarySuffix));
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(1), 0);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("slot 1 cannot be loaded: its summary file " + SlotPartPath(1, SlotSummarySuffix) +
                      " does not describe its parts"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("part "), std::string::npos) << said;
  EXPECT_TRUE(RecordsImage() == live);
  folder_.Write(kSave + "orv101.sum", one.at(SlotSummarySuffix));
  SlotLoadNotice notice;
  notice.unchecked = "stale";
  ASSERT_EQ(LoadGame(1, &notice), 1);
  EXPECT_EQ(notice.unchecked, "");
  // A summary file that lists no checks: the slot loads, unchecked, and says
  // so (a part of the other game that fits this one goes unnoticed).
  SlotSummaryFile summary;
  ASSERT_EQ(ReadSlotSummaryList(1, &summary), 1);
  const std::vector<std::uint8_t> olderImage = SlotSummaryImage(summary.summary);
  const std::string older(olderImage.begin(), olderImage.end());
  // One written by a later build, of a format this one does not read.
  EXPECT_EQ(summary.version, SlotSummaryFormatVersion);
  std::vector<std::uint8_t> laterImage = SlotSummaryImage(summary);
  const std::uint16_t laterVersion = SlotSummaryFormatVersion + 1;
  std::memcpy(laterImage.data() + SlotSummaryFileSize + 4, &laterVersion, sizeof laterVersion);
  const std::uint64_t laterHash =
      Fnv1a(laterImage.data() + SlotSummaryFileSize, laterImage.size() - SlotSummaryFileSize - sizeof laterHash);
  std::memcpy(laterImage.data() + laterImage.size() - sizeof laterHash, &laterHash, sizeof laterHash);
  const std::string later(laterImage.begin(), laterImage.end());
  const std::string laterSaid = "is of format version " + std::to_string(laterVersion) +
                                ", which this build does not read (it reads 1 to " +
                                std::to_string(SlotSummaryFormatVersion) + ")";
  folder_.Write(kSave + "orv10117c", other.at("17c"));  // a world-map place fits both
  struct Unchecked {
    const char* name;
    std::string summaryFile;  // empty: none
    const char* said;
  };
  const Unchecked uncheckedCases[] = {{"the older form", older, "is of the older form, which lists no checks"},
                                      {"missing", "", "is missing"},
                                      {"damaged", older.substr(0, older.size() - 1), "is damaged"},
                                      {"of a later version", later, laterSaid.c_str()}};
  for (const Unchecked& c : uncheckedCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.Path() / kSave / "orv101.sum");
    if (!c.summaryFile.empty()) folder_.Write(kSave + "orv101.sum", c.summaryFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(1, &notice), 1);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 1's summary file " + SlotPartPath(1, SlotSummarySuffix) + " " + c.said +
                        ": the slot's parts are loaded without their checks"),
              std::string::npos)
        << said;
    // The title tells the player from this.
    EXPECT_EQ(notice.unchecked, c.said);
  }
}

// The prologue is read by the introduction, not by the load: a missing one,
// or one that is not the save's, leaves the game loadable. A strange one is
// set aside, so that the introduction never shows another game's text; the
// introduction then goes without a prologue.
TEST_F(SlotPartCheckTest, APrologueThatIsNotTheSavesLeavesTheGameLoadable) {
  MakeScenario(2, 2, 33);
  ASSERT_EQ(SaveGame(2, 1), 1);
  const auto other = SlotFiles(2, true);
  MakeScenario(1, 3, 21);
  ASSERT_EQ(SaveGame(1, 1), 1);
  ASSERT_EQ(SaveGame(1, 0), 1);  // a later save keeps the prologue's check
  const auto one = SlotFiles(1, true);
  const std::string live = RecordsImage();
  const std::string good = one.at(ProloguePartSuffix);
  const std::string path = SlotPartPath(1, ProloguePartSuffix);
  const auto file = folder_.Path() / kSave / SlotPartName(1, ProloguePartSuffix);
  const auto aside = folder_.Path() / kSave / (SlotPartName(1, ProloguePartSuffix) + ".bad");
  std::string flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
    const char* said;
  };
  const Case cases[] = {
      {"missing", "", "is missing; the game is loaded and its introduction goes without it"},
      {"cut short", good.substr(0, good.size() - 1), "is damaged: it holds"},
      {"a bit flipped", flipped, "is damaged or comes from another save"},
      {"from another slot", other.at(ProloguePartSuffix), "is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    if (!c.bytes.empty()) folder_.Write(kSave + SlotPartName(1, ProloguePartSuffix), c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(1), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 1's prologue " + path + " " + c.said), std::string::npos) << said;
    EXPECT_TRUE(RecordsImage() == live);
    int length = 0;
    EXPECT_EQ(ReadPrologueLength(&length), 0);  // the introduction finds none
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::exists(aside), !c.bytes.empty());
    if (!c.bytes.empty()) {
      EXPECT_NE(said.find("it is kept aside as .bad"), std::string::npos) << said;
      EXPECT_EQ(ReadAll(aside), c.bytes);
    }
    std::filesystem::remove(aside);
    folder_.Write(kSave + SlotPartName(1, ProloguePartSuffix), good);
    ASSERT_EQ(LoadGame(1), 1);
    ASSERT_EQ(ReadPrologueLength(&length), 1);
  }
  // A prologue copied into a slot whose save wrote none (saved over a
  // summary of the older form while it had no prologue).
  SlotSummaryFile two;
  ASSERT_EQ(ReadSlotSummaryList(2, &two), 1);
  const std::vector<std::uint8_t> olderTwo = SlotSummaryImage(two.summary);
  folder_.Write(kSave + "orv102.sum", std::string(olderTwo.begin(), olderTwo.end()));
  std::filesystem::remove(folder_.Path() / kSave / SlotPartName(2, ProloguePartSuffix));
  ASSERT_EQ(LoadGame(2), 1);
  ASSERT_EQ(SaveGame(2, 0), 1);
  folder_.Write(kSave + SlotPartName(2, ProloguePartSuffix), good);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(2), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("slot 2's prologue " + SlotPartPath(2, ProloguePartSuffix) +
                      " comes from another save: this one wrote none; it is kept aside as .bad"),
            std::string::npos)
      << said;
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / kSave / SlotPartName(2, ProloguePartSuffix)));
}
