// A load that the parts' decoders or the parts' fit to each other refuse
// leaves every record as it was: counts and lengths out of bounds, a slot
// mixed from two scenarios, a missing part, or something other than a plain
// file in a part's place (named for what it is, the slot's files kept).

#include "shell/save/SaveGame.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/save/SaveFixture.h"
#include "shell/save/SaveFolderName.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "world/state/Party.h"
#include "world/state/SceneWords.h"
#include "world/tables/CharaTable.h"

namespace {

using SlotLoadRefusalTest = SaveFixture;

using savetest::kSave;

}  // namespace

TEST_F(SlotLoadRefusalTest, AFailedLoadLeavesEveryRecordAsItWas) {
  MakeScenario(1, 3, 21);
  AddFollower(3);
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto good = SlotFiles(1);
  MakeScenario(4, 1, 33);  // other live records
  const std::string live = RecordsImage();

  auto put32 = [](std::string s, std::size_t at, std::int32_t v) {
    std::memcpy(s.data() + at, &v, 4);
    return s;
  };
  struct Damage {
    std::string name;
    std::string part;
    std::string bytes;
  };
  std::vector<Damage> cases;
  for (const auto& [suffix, bytes] : good) {
    cases.push_back({suffix + " one byte short", suffix, bytes.substr(0, bytes.size() - 1)});
    cases.push_back({suffix + " one byte long", suffix, bytes + '\0'});
  }
  const std::string& party = good.at("06c");
  cases.push_back({"follower count negative", "06c", put32(party, 57, -1)});
  cases.push_back({"follower count INT32_MAX", "06c", put32(party, 57, INT_MAX)});
  cases.push_back({"follower of no character", "06c", put32(party, 61 + 5, CharaCount)});
  cases.push_back({"letter count negative", "07c", put32(good.at("07c"), 4, -1)});
  cases.push_back({"registry count INT32_MAX", "09c", put32(good.at("09c"), 0, INT_MAX)});
  cases.push_back({"belongings count negative", "13c", put32(good.at("13c"), 0, -1)});
  cases.push_back({"serial past the registry", "13c", put32(put32(std::string(8, '\0'), 0, 1), 4, 1 << 20)});
  cases.push_back({"cell bytes off the world's size", "03c", put32(good.at("03c"), 49, 16)});
  cases.push_back({"negative key count", "08c", std::string("\xff\xff\0\0\0\0", 6)});
#if defined(ORV_EDITION_DELUXE)
  std::string note = put32(put32(std::string(8, '\0'), 0, 1), 4, 0);
  note += std::string(12, '\0') + std::string("\x03\0abc", 5);  // length 3, no NUL
  cases.push_back({"note text without its NUL", "20c", note});
  cases.push_back({"note count INT32_MAX", "20c", put32(good.at("20c"), 0, INT_MAX)});
#endif
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    for (const auto& [suffix, bytes] : good) folder_.Write(kSave + "orv101" + suffix, suffix == d.part ? d.bytes : bytes);
    EXPECT_EQ(LoadGame(1), 0);
    EXPECT_TRUE(RecordsImage() == live);
  }
  for (const auto& [suffix, bytes] : good) folder_.Write(kSave + "orv101" + suffix, bytes);
  EXPECT_EQ(LoadGame(1), 1);
  EXPECT_FALSE(RecordsImage() == live);
  // The follower's unit is the loaded table's.
  ASSERT_NE(g_Followers.list.head, nullptr);
  const auto* follower = static_cast<const FollowerEntry*>(g_Followers.list.head->item);
  EXPECT_EQ(follower->unit, GetCharaUnit(follower->value1));
}

TEST_F(SlotLoadRefusalTest, SlotExistsNeedsEveryPartTheLoadReads) {
  MakeScenario(5, 2);
  ASSERT_EQ(SaveGame(5, 1), 1);
  EXPECT_EQ(SlotExists(5), 0);  // no system file yet
  ASSERT_EQ(WriteSystemFile(), 1);
  EXPECT_EQ(SlotExists(5), 1);
  const char* last = IsDeluxe ? "orv10520c" : "orv10518c";
  std::filesystem::remove(folder_.Path() / kSave / last);
  EXPECT_EQ(SlotExists(5), 0);
  EXPECT_EQ(LoadGame(5), 0);
}

TEST_F(SlotLoadRefusalTest, ASlotMixedFromTwoScenariosIsRefusedWithTheReason) {
  // Sixteen dungeons, the party on the last one's first floor.
  MakeScenario(1, 3, 21);
  LocationKind = LocationDungeon;
  g_SceneBlock.dungeonIndex = 15;
  g_SceneBlock.dungeonFloor = 0;
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto one = SlotFiles(1);
  // Fourteen dungeons.
  MakeScenario(2, 2, 33);
  LocationKind = LocationWorldMap;
  ASSERT_EQ(SaveGame(2, 1), 1);
  const auto two = SlotFiles(2);
  // Without their summary files (as an earlier build saved them) the parts
  // go unchecked: what is left is how they fit each other.
  std::filesystem::remove(folder_.Path() / kSave / "orv101.sum");
  std::filesystem::remove(folder_.Path() / kSave / "orv102.sum");
  const std::string live = RecordsImage();
  std::string party = one.at("06c");
  const std::int32_t stranger = CharaCount;
  std::memcpy(party.data() + 29 + 4, &stranger, 4);  // party slot 1
  struct Case {
    const char* part;
    std::string bytes;
    const char* said;
  };
  const Case cases[] = {
      {"04c", two.at("04c"), "part 10c"}, {"10c", two.at("10c"), "part 10c"}, {"11c", two.at("11c"), "part 11c"},
      {"17c", two.at("17c"), ""},         {"06c", party, "part 06c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    for (const auto& [suffix, bytes] : one)
      folder_.Write(kSave + "orv101" + suffix, suffix == c.part ? c.bytes : bytes);
    testing::internal::CaptureStderr();
    const int loaded = LoadGame(1);
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.said == '\0') {
      // A world-map position fits any scenario.
      EXPECT_EQ(loaded, 1);
      ASSERT_EQ(LoadGame(2), 1);
      continue;
    }
    EXPECT_EQ(loaded, 0);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_TRUE(RecordsImage() == live);
  }
  // The party in a dungeon the other scenario lacks.
  for (const auto& [suffix, bytes] : two)
    folder_.Write(kSave + "orv102" + suffix, suffix == "17c" ? one.at("17c") : bytes);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(2), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("part 17c"), std::string::npos);
  EXPECT_TRUE(RecordsImage() == live);
}

// A part that is not a plain file hides the slot, and both the title's
// line and the load name what stands in its place: never "missing" for a
// file that is there, and never a wait on a pipe.
TEST_F(SlotLoadRefusalTest, ASlotHiddenForAPartIsNamedForWhatStandsInItsPlaceAndItsFilesKept) {
  MakeScenario(2, 2);
  ASSERT_EQ(SaveGame(2, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  EXPECT_EQ(SlotHiddenReason(2), "");
  EXPECT_EQ(SlotHiddenReason(5), "");  // an empty slot holds nothing to name
  const auto files = SlotFiles(2, true);
  const auto part = folder_.Path() / kSave / "orv10206c";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* said;
  };
  const Case cases[] = {
      {"a missing part", [] {}, "is missing"},
      {"a folder in the part's place", [&] { std::filesystem::create_directory(part); }, "is a folder, not a file"},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/null", part); },
       "is a link to a device, not a file"},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(part.c_str(), 0600), 0); }, "is a pipe, not a file"},
      {"a link to nothing", [&] { std::filesystem::create_symlink(folder_.Path() / "gone", part); },
       "is a link to nothing that exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(part);
    c.make();
    EXPECT_EQ(SlotExists(2), 0);
    testing::internal::CaptureStderr();
    ReportHiddenSlot(2);
    ReportHiddenSlot(2);  // said once
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 2 is shown empty: its file " + SlotPartPath(2, "06c") + " " + c.said),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("slot 2", said.find("slot 2") + 1), std::string::npos) << said;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(2), 0);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 2 cannot be loaded: part 06c " + std::string(c.said)), std::string::npos) << said;
    auto now = SlotFiles(2, true);
    auto before = files;
    before.erase("06c");
    now.erase("06c");
    EXPECT_TRUE(now == before);
    std::filesystem::remove_all(part);
    folder_.Write(kSave + "orv10206c", files.at("06c"));
    EXPECT_EQ(SlotHiddenReason(2), "");
  }
}
