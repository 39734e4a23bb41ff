// The deluxe edition's autosave (only with its option, into exactly one
// slot, never at a game over) and a slot's checkpoint, which the first save
// of a new game in that slot ends.

#include "shell/save/SaveGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/save/SaveFixture.h"
#include "shell/save/SaveFolderName.h"
#include "world/records/GameHeader.h"
#include "world/state/SceneWords.h"

#if defined(ORV_EDITION_DELUXE)

namespace {

using AutoSaveCheckpointTest = SaveFixture;

using savetest::kSave;

}  // namespace

TEST_F(AutoSaveCheckpointTest, AutoSaveOnlyWithTheOptionExactlyOneAndNoGameOver) {
  MakeScenario(2, 1);
  struct Case {
    int option, gameOver, saves;
  };
  for (const Case c : {Case{0, 0, 0}, Case{2, 0, 0}, Case{1, 1, 0}, Case{1, 0, 1}}) {
    SCOPED_TRACE(c.option * 10 + c.gameOver);
    std::filesystem::remove_all(folder_.Path() / kSave);
    g_GameHeader.autoSave = c.option;
    GameOverPending = c.gameOver;
    EXPECT_EQ(AutoSave(), c.saves);
    EXPECT_EQ(SlotFiles(2).size(), c.saves ? 19u : 0u);
  }
  GameOverPending = 0;
}

TEST_F(AutoSaveCheckpointTest, TheNewGamesFirstSaveDeletesTheSlotsCheckpointAndDeleteSkipsMissingFiles) {
  MakeScenario(1, 1);
  ASSERT_EQ(SaveGame(1, 1), 1);
  ASSERT_EQ(SaveGame(51, 0), 1);  // the game's checkpoint
  folder_.Write(kSave + "orv15199c", std::string(32, '\x01'));
  ASSERT_EQ(ReadPriorityEventPart(51), 1);
  EXPECT_EQ(g_PriorityEventBuffer[0], 1);
  // A new game in the slot changes nothing on disk until its first save,
  // which ends the old game's checkpoint.
  MakeScenario(1, 1);
  EXPECT_EQ(SlotFiles(51).size(), 19u);
  ASSERT_EQ(SaveGame(1, 1), 1);
  EXPECT_TRUE(SlotFiles(51, true).empty());
  EXPECT_EQ(SlotFiles(1).size(), 19u);
  EXPECT_EQ(DeleteSlot(1), 1);
  EXPECT_TRUE(SlotFiles(1, true).empty());
}
#endif
