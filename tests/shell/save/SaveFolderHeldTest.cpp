// A copy of the game writes its saves only into the save folder it holds:
// a folder or a link put in the save folder's place since is refused (and
// told why: another copy plays it, or it is not the folder held), whether
// the name changed before the save or during it; a held folder that was
// removed gives its lock to the one the save makes in its place.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "engine/common/AtomicFile.h"
#include "platform/Platform.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveFolderName.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using savetest::kSave;

// The save folder held as the program holds it, let go however the test ends.
class SaveFolderHeldTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    MakeScenario(1, 2);
    ASSERT_EQ(SaveGame(1, 1), 1);
    ASSERT_TRUE(plat::AcquireSaveFolderLock(SaveFolder));
  }
  void TearDown() override {
    plat::ReleaseSaveFolderLock();
    SaveFixture::TearDown();
  }

  fs::path Own() const { return folder_.Path() / kSave.substr(0, kSave.size() - 1); }
};

// A process's lock on a folder, as another running copy holds it.
class HeldFolderLock {
 public:
  explicit HeldFolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~HeldFolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldFolderLock(const HeldFolderLock&) = delete;
  HeldFolderLock& operator=(const HeldFolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The second line of a failed save's caption.
std::string FailedSaveCauseLine(const SaveFailure& failure) {
  const std::string caption = SaveFailedCaption(failure);
  const std::size_t end = caption.find("\r\n");
  return end == std::string::npos ? std::string() : caption.substr(end + 2);
}

// The save folder renamed and something else put under its name: nothing is
// written there (neither the slot nor the system file), the folder held
// keeps its game, and the failure names both folders and its cause.
TEST_F(SaveFolderHeldTest, AFolderPutInTheSaveFoldersPlaceIsNeverWritten) {
  const fs::path own = Own(), kept = folder_.Path() / "kept", other = folder_.Path() / "other";
  struct Case {
    const char* name;
    bool link;     // a link to `other`; else a new folder under the name
    bool another;  // another copy holds what the name leads to
  };
  const Case cases[] = {{"a link to a folder another copy plays", true, true},
                        {"a link to a folder no copy plays", true, false},
                        {"a new folder under the name", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::map<std::string, std::string> ownBefore = FilesUnder(own);
    fs::rename(own, kept);
    fs::create_directory(other);
    std::ofstream(other / "orv10001c") << "another game";
    if (c.link) {
      fs::create_directory_symlink(other, own);
    } else {
      fs::create_directory(own);
    }
    const fs::path reached = c.link ? other : own;
    const std::map<std::string, std::string> reachedBefore = FilesUnder(reached);
    {
      std::optional<HeldFolderLock> copy;
      if (c.another) {
        ASSERT_TRUE(copy.emplace(reached).Held());
      }
      SaveFailure failure;
      testing::internal::CaptureStderr();
      const int saved = SaveGame(1, 0, &failure);
      const int system = WriteSystemFile();
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_EQ(saved, 0);
      EXPECT_EQ(system, 0);
      EXPECT_EQ(failure.cause, c.another ? SaveFailureCause::FolderTaken : SaveFailureCause::FolderMoved);
      EXPECT_EQ(FailedSaveCauseLine(failure), c.another ? "セーブフォルダを別のコピーが使用中です。"
                                              : "セーブフォルダが差し替えられています。");
      const std::string why = "the save folder " + std::string(SaveFolder) + " leads to " +
                              fs::canonical(reached).string() +
                              (c.another ? ", which another copy of the game plays," : "") +
                              " no longer to the folder this game plays (" + fs::canonical(kept).string() + ")";
      EXPECT_NE(said.find("slot 1 could not be saved: " + why + "; the slot keeps its previous save"),
                std::string::npos)
          << said;
    }
    EXPECT_TRUE(FilesUnder(reached) == reachedBefore);
    EXPECT_TRUE(FilesUnder(kept) == ownBefore);
    // Its own folder back under the name, the game saves again.
    if (c.link) {
      fs::remove(own);
    } else {
      fs::remove_all(own);
    }
    fs::remove_all(other);
    fs::rename(kept, own);
    EXPECT_EQ(SaveGame(1, 0), 1);
    EXPECT_FALSE(FilesUnder(own) == ownBefore);
  }
}

// The folder held removed while the game plays: the save makes the folder
// anew, takes its lock as a first save does, and saves there.
TEST_F(SaveFolderHeldTest, AHeldFolderThatWasRemovedGivesItsLockToTheOneMadeInItsPlace) {
  const fs::path own = Own();
  fs::remove_all(own);
  EXPECT_EQ(SaveGame(1, 0), 1);
  EXPECT_EQ(SlotFiles(1).size(), static_cast<std::size_t>(SlotPartCount));
  EXPECT_FALSE(HeldFolderLock(own).Held());  // this copy holds the new folder
}

// Puts a link to another folder in the save folder's place at the first
// file the save writes, after the save has found its folder to be the one
// held.
fs::path g_SwapOwn, g_SwapKept, g_SwapOther;
bool g_SwapDone = false;

FileFault SwapAtTheFirstWrite(FileCall call) {
  if (call == FileCall::Open && !g_SwapDone) {
    g_SwapDone = true;
    fs::rename(g_SwapOwn, g_SwapKept);
    fs::create_directory_symlink(g_SwapOther, g_SwapOwn);
  }
  return FileFault::None;
}

// The name swapped between the save's check and its writes: the files still
// go into the folder held, which is whole with the new save, and the folder
// the name leads to now is untouched.
TEST_F(SaveFolderHeldTest, ANameSwappedDuringASaveLeadsNoFileElsewhere) {
  g_SwapOwn = Own();
  g_SwapKept = folder_.Path() / "kept";
  g_SwapOther = folder_.Path() / "other";
  g_SwapDone = false;
  fs::create_directory(g_SwapOther);
  std::ofstream(g_SwapOther / "orv10001c") << "another game";
  const std::map<std::string, std::string> before = FilesUnder(g_SwapOwn), other = FilesUnder(g_SwapOther);
  g_ScenarioSlots[1].saveCount = 5;
  SetFileFaultHook(SwapAtTheFirstWrite);
  const int saved = SaveGame(1, 0);
  SetFileFaultHook(nullptr);
  ASSERT_TRUE(g_SwapDone);
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(FilesUnder(g_SwapOther) == other);
  const std::map<std::string, std::string> after = FilesUnder(g_SwapKept);
  EXPECT_EQ(after.size(), before.size());
  EXPECT_FALSE(after == before);
  // The held folder, back under its name, loads the game just saved.
  fs::remove(g_SwapOwn);
  fs::rename(g_SwapKept, g_SwapOwn);
  EXPECT_EQ(LoadGame(1), 1);
  EXPECT_EQ(g_ScenarioSlots[1].saveCount, 6);
}

}  // namespace
