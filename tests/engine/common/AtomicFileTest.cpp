#include "engine/common/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace {

int FilesIn(const std::filesystem::path& folder) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(AtomicReplaceFile, ReplacesWholeFileAndLeavesNoTemporary) {
  TempFolder folder;
  folder.Write("Save_P/orv0119c", "old content that is longer");
  // The existing spelling of folder and file is kept, as with FileObject.
  ASSERT_EQ(AtomicReplaceFile("save_p\\ORV0119C", "new", 3), 1);
  EXPECT_EQ(folder.Read("Save_P/orv0119c"), "new");
  EXPECT_EQ(FilesIn(folder.Path() / "Save_P"), 1);

  ASSERT_EQ(AtomicReplaceFile("save_p\\fresh", "", 0), 1);  // an empty file is a file
  EXPECT_TRUE(folder.Exists("Save_P/fresh"));
  EXPECT_EQ(FilesIn(folder.Path() / "Save_P"), 2);
}

TEST(AtomicReplaceFile, FailuresLeaveTheOldFile) {
  TempFolder folder;
  // No folder: nothing is created.
  EXPECT_EQ(AtomicReplaceFile("missing\\file", "x", 1), 0);
  EXPECT_FALSE(folder.Exists("missing"));
  // A folder in the file's place is never replaced.
  folder.Write("save/dir/inner", "keep");
  EXPECT_EQ(AtomicReplaceFile("save\\dir", "x", 1), 0);
  EXPECT_EQ(folder.Read("save/dir/inner"), "keep");
  EXPECT_EQ(AtomicReplaceFile("", "x", 1), 0);
  EXPECT_EQ(AtomicReplaceFile("save\\..\\x", "x", 1), 0);

  // A folder that cannot be written: the old file stays whole.
  if (::geteuid() != 0) {
    folder.Write("ro/file", "old");
    const auto ro = folder.Path() / "ro";
    ::chmod(ro.c_str(), 0555);
    EXPECT_EQ(AtomicReplaceFile("ro\\file", "new", 3), 0);
    ::chmod(ro.c_str(), 0755);
    EXPECT_EQ(folder.Read("ro/file"), "old");
    EXPECT_EQ(FilesIn(ro), 1);
  }
}

}  // namespace
