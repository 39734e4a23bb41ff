// A save that cannot be made says why: each failed step of a slot's save
// with its file and the system's own reason (the slot keeps its previous
// save) and to the player the cause on the caption's second line, a failed
// write of the system or clear-flags file, and a save folder the game
// cannot use, named at start and by saves and loads.

#include "shell/save/SaveGame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "shell/PersistentData.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveFolderName.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSet.h"
#include "shell/title/ScenarioSelect.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioSlot.h"
#include "world/story/Prologue.h"

namespace {

using SaveFailureTest = SaveFixture;

using savetest::kSave;

// Fails the n-th call (from 1) of one kind; a short write stands for a full
// disk, any other fault for an I/O error.
struct NthCall {
  FileCall call;
  int nth;
  FileFault fault;
};
NthCall g_FailedCall{};
int g_CallsOfKind = 0;

FileFault FailTheNthCall(FileCall call) {
  if (call != g_FailedCall.call || ++g_CallsOfKind != g_FailedCall.nth) return FileFault::None;
  return g_FailedCall.fault;
}

}  // namespace

// Every step of a save that fails is said with its file and the system's
// own reason, and the slot keeps its previous save. The commit record is
// written after every file of the set (each part and the summary).
TEST_F(SaveFailureTest, AFailedSaveIsSaidOnStandardErrorWithItsFileAndReason) {
  MakeScenario(1, 2);
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto before = SlotFiles(1, true);
  const std::string io = std::strerror(EIO);
  struct Case {
    const char* name;
    NthCall failed;
    std::string said;
    std::string cause;  // the caption's second line; none when the set writer gives no system error
  };
  const std::string ioCause = SystemReasonText(EIO);
  for (const int newScenario : {0, 1}) {
    // A new scenario's set holds its prologue too.
    const int setFiles = SlotPartCount + 1 + (newScenario == 1 && !NewGamePrologueImage().empty() ? 1 : 0);
    const Case cases[] = {
        {"a full disk", {FileCall::Write, 1, FileFault::Short},
         "writing " + SlotPartPath(1, "01c") + " failed: " + std::strerror(ENOSPC), "ディスクの空き容量が足りません。"},
        {"the commit record's temporary", {FileCall::Open, setFiles + 1, FileFault::Fail},
         "writing " + SaveFolderPath(SlotPartName(1, "")) + SlotCommitSuffix + " failed: " + io, ioCause},
        {"the commit record's rename", {FileCall::Rename, 1, FileFault::Fail},
         "writing " + SaveFolderPath(SlotPartName(1, "")) + SlotCommitSuffix + " failed: " + io, ioCause},
        {"the first part's rename", {FileCall::Rename, 2, FileFault::Fail},
         "its files could not be put in the place of the previous ones: putting " + SlotPartPath(1, "01c") +
             " in place failed: " + io,
         ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (newScenario ? ", a new scenario" : ""));
      g_FailedCall = c.failed;
      g_CallsOfKind = 0;
      SetFileFaultHook(FailTheNthCall);
      testing::internal::CaptureStderr();
      SaveFailure failure;
      const int saved = SaveGame(1, newScenario, &failure);
      const std::string said = testing::internal::GetCapturedStderr();
      SetFileFaultHook(nullptr);
      EXPECT_EQ(saved, 0);
      // The player is told the cause on the caption's second line.
      EXPECT_EQ(SaveFailedCaption(failure), std::string(SaveFailedText) + (c.cause.empty() ? "" : "\r\n" + c.cause));
      EXPECT_NE(said.find("slot 1 could not be saved: " + c.said + "; the slot keeps its previous save"),
                std::string::npos)
          << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_TRUE(SlotFiles(1, true) == before);
    }
  }
}

// The files written beside the slots say a failed write with the file and
// the system's reason too.
TEST_F(SaveFailureTest, AFailedWriteOfTheSystemOrClearFlagsFileIsSaid) {
  MakeScenario(1, 2);
  ASSERT_EQ(SaveGame(1, 1), 1);
  g_GameHeader.slotNumber = 1;
  struct Case {
    const char* name;
    int (*write)();
    std::string path;
  };
  const Case cases[] = {{"the system file", WriteSystemFile, SaveFolderPath(SystemFileName)},
                        {"the clear flags", WriteClearFlags, std::string(ClearFlagsFolder) + ClearFlagsFileName}};
  for (const Case& c : cases) {
    for (const FileCall call : {FileCall::Open, FileCall::Write, FileCall::Rename}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(call)));
      g_FailedCall = {call, 1, FileFault::Fail};
      g_CallsOfKind = 0;
      SetFileFaultHook(FailTheNthCall);
      testing::internal::CaptureStderr();
      const int written = c.write();
      const std::string said = testing::internal::GetCapturedStderr();
      SetFileFaultHook(nullptr);
      EXPECT_EQ(written, 0);
      EXPECT_NE(said.find("writing " + c.path + " failed: " + std::strerror(EIO) + "; "), std::string::npos) << said;
    }
  }
}

// A save folder the game cannot use is named with what is wrong: at start
// (the slots then show empty) and by a save that fails for it. A file in
// the folder's place holds for any user; the folders without permissions
// need a user whom they stop (root reads and writes them all).
TEST_F(SaveFailureTest, ASaveFolderTheGameCannotUseIsNamedAtStartAndBySaves) {
  MakeScenario(1, 2);
  ASSERT_EQ(SaveGame(1, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  EXPECT_EQ(CheckSaveFolder().fault, SaveFolderFault::None);
  const std::string name = kSave.substr(0, kSave.size() - 1);
  const auto folder = folder_.Path() / name;
  const auto kept = folder_.Path() / "kept";
  std::filesystem::rename(folder, kept);
  EXPECT_EQ(CheckSaveFolder().fault, SaveFolderFault::None);  // the first save makes it
  struct Case {
    const char* name;
    std::filesystem::perms perms;  // of the folder; none: a file in its place
    SaveFolderFault fault;
    const char* said;
  };
  const Case cases[] = {
      {"a file", std::filesystem::perms::none, SaveFolderFault::NotAFolder, "is a file, not a folder"},
      {"no permissions", std::filesystem::perms::none, SaveFolderFault::Unreadable, "cannot be read: "},
      {"read only", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
       SaveFolderFault::Unwritable, "cannot be written: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool file = c.fault == SaveFolderFault::NotAFolder;
    if (!file && ::geteuid() == 0) {
      std::printf("skipped as root, whom permissions do not stop: %s\n", c.name);
      continue;
    }
    if (file) {
      folder_.Write(name, "x");
    } else {
      std::filesystem::rename(kept, folder);
      std::filesystem::permissions(folder, c.perms);
    }
    const SaveFolderState state = CheckSaveFolder();
    EXPECT_EQ(state.fault, c.fault);
    const std::string problem = "the save folder " + std::string(SaveFolder) + " " + c.said;
    EXPECT_EQ(SaveFolderProblem(state).rfind(problem, 0), 0u) << SaveFolderProblem(state);
    testing::internal::CaptureStderr();
    StartPersistentData();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(problem), std::string::npos) << said;
    if (c.fault != SaveFolderFault::Unwritable) {
      for (int slot = 0; slot < ScenarioSlotCount; ++slot) EXPECT_EQ(SlotExists(slot), 0) << slot;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveGame(1, 0), 0);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 1 could not be saved: " + problem), std::string::npos) << said;
    if (c.fault != SaveFolderFault::Unwritable) {
      // The load names the folder, not the first part it hides.
      testing::internal::CaptureStderr();
      EXPECT_EQ(LoadGame(1), 0);
      said = testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find("slot 1 cannot be loaded: " + problem), std::string::npos) << said;
      EXPECT_EQ(said.find("part "), std::string::npos) << said;
    }
    if (file) {
      std::filesystem::remove(folder);
    } else {
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
      std::filesystem::rename(folder, kept);
    }
  }
  std::filesystem::rename(kept, folder);
  EXPECT_EQ(CheckSaveFolder().fault, SaveFolderFault::None);
}
