#include "program/ProgramRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "SampleData.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "shell/PersistentData.h"
#include "support/SampleTargetIn.h"
#include "support/TempFolder.h"
#include "world/state/Party.h"
#include "world/state/SeenBits.h"
#include "world/tables/ItemTable.h"

namespace {

// What a screen's release saw of the records when the program ended under it.
struct AtRelease {
  bool ran = false;
  bool killed = false;
  int member = -1;
  std::string itemName;
};
AtRelease g_atRelease;

constexpr int kTemplate = 1;
constexpr int kBookEntry = 5;

// A screen that gives back what it shows when it ends: it reads the party and
// the item table and marks the character it showed as seen.
void ReleaseScreen(std::uintptr_t, bool killed) {
  g_atRelease.ran = true;
  g_atRelease.killed = killed;
  g_atRelease.member = PartyMember(0);
  const ItemRecord* row = nullptr;
  if (GetItem(&row, 1) == 1 && row != nullptr) g_atRelease.itemName = row->Name;
  MarkCharacterSeen(kTemplate, kBookEntry);
}

void ScreenUntilTheEnd(std::uintptr_t) {
  ReleaseWhenTaskEnds(ReleaseScreen, 0);
  for (;;) WaitFrames(1);
}

TEST(ProgramRecords, TasksEndAtExitBeforeTheRecordsTheyReadAreFreed) {
  TempFolder folder;
  SampleTarget target = SampleTargetIn(folder.Path());
  ASSERT_TRUE(WriteSampleTables(target));
  std::filesystem::create_directories(folder.Path() / "Data");
  g_atRelease = AtRelease{};

  OpenProgramRecords();
  g_PartyRecord.slots[0] = 7;
  const ItemRecord* item = nullptr;
  ASSERT_EQ(GetItem(&item, 1), 1);
  const std::string itemName = item->Name;
  ASSERT_FALSE(itemName.empty());
  ASSERT_EQ(StartTask(ScreenUntilTheEnd, 0), 1);
  RunTasks();
  ASSERT_FALSE(g_atRelease.ran);
  ASSERT_EQ(IsCharacterSeen(kTemplate, kBookEntry), 0);

  CloseProgramRecords();
  EXPECT_EQ(TaskCount(), 0);
  ASSERT_TRUE(g_atRelease.ran);
  EXPECT_TRUE(g_atRelease.killed);
  EXPECT_EQ(g_atRelease.member, 7);
  EXPECT_EQ(g_atRelease.itemName, itemName);
  // What the release marked was written with the persistent data.
  StartPersistentData();
  EXPECT_EQ(IsCharacterSeen(kTemplate, kBookEntry), 1);
  StopPersistentData();
}

}  // namespace
