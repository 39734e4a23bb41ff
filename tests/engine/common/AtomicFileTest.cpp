/*
 * Checks that replacing a file leaves either the whole old image or the whole new one, first by
 * failing its file calls one after another, then by killing a child process while it writes. A
 * hook counts the calls and fires one fault when its countdown runs out. The hook and its counters
 * are globals, so a test that installs the hook sets the counters before measuring and removes the
 * hook at its end. The remaining tests cover bounded reads, setting files aside and skipping
 * needless writes.
 */
#include "engine/common/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/TempFolder.h"

namespace {

// Negative means no fault is armed. With 2, two calls pass, the third gets g_Fault, and the count
// is then -1, so later calls pass again.
int g_CallsLeft = -1;
FileFault g_Fault = FileFault::Fail;
int g_CallsSeen = 0;

// Lets g_CallsLeft calls through, then answers g_Fault once.
FileFault CountingHook(FileCall) {
  ++g_CallsSeen;
  if (g_CallsLeft < 0) return FileFault::None;
  if (g_CallsLeft-- == 0) return g_Fault;
  return FileFault::None;
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

}  // namespace

TEST(AtomicFile, AFaultAtEveryCallLeavesTheOldFileWhole) {
  TempFolder folder;
  folder.Write("save/f", "old contents");
  const std::string next = "the new contents, longer";
  SetFileFaultHook(CountingHook);
  g_CallsLeft = -1;
  g_CallsSeen = 0;
  // A run without faults measures how many calls one replacement makes, which bounds the loop over
  // n. It overwrites the file, hence the restore after it.
  ASSERT_EQ(AtomicReplaceFile("save\\f", "x", 1), 1);
  const int calls = g_CallsSeen;
  folder.Write("save/f", "old contents");
  for (FileFault fault : {FileFault::Fail, FileFault::Short}) {
    for (int n = 0; n < calls; ++n) {
      g_Fault = fault;
      g_CallsLeft = n;
      const int rc = AtomicReplaceFile("save\\f", next.data(), next.size());
      const std::string now = folder.Read("save/f");
      // Only the last call (the folder flush) fails after the rename.
      if (rc == 1 || now == next) {
        // A return of 1 alone also leads here, so claiming success while the old bytes remain
        // fails the check.
        EXPECT_EQ(now, next);
        folder.Write("save/f", "old contents");
      } else {
        EXPECT_EQ(now, "old contents") << "fault at call " << n;
      }
      EXPECT_EQ(ListGameFolder("save"), std::vector<std::string>{"f"});  // no temporary left
    }
  }
  SetFileFaultHook(nullptr);
}

TEST(AtomicFile, AKilledWriterLeavesOneWholeImage) {
  TempFolder folder;
  // Different letters and lengths make a mixed or cut-off image equal to neither string.
  const std::string a(3000, 'a');
  const std::string b(5000, 'b');
  folder.Write("f", a);
  std::mt19937 random(17);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child must not fall out of this loop into the test runner; only the signal ends it.
      for (int i = 0;; ++i) {
        const std::string& s = i % 2 ? a : b;
        AtomicReplaceFile("f", s.data(), s.size());
      }
    }
    usleep(200 + random() % 3000);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone ensures that nothing still writes when the file is read.
    waitpid(child, &status, 0);
    const std::string now = folder.Read("f");
    EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
  }
}

TEST(AtomicFile, ReadIsBoundedAndAsideNeverReplacesAKeptCopy) {
  TempFolder folder;
  folder.Write("Save/SYS", "0123456789");
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(ReadGameFile("save\\sys", bytes, 4), 1);
  EXPECT_EQ(Bytes(bytes), "0123");
  ASSERT_EQ(ReadGameFile("save\\sys", bytes, 100), 1);
  EXPECT_EQ(Bytes(bytes), "0123456789");
  EXPECT_EQ(ReadGameFile("save\\none", bytes, 100), 0);

  ASSERT_EQ(SetGameFileAside("save\\sys"), 1);
  folder.Write("Save/SYS", "second");
  // The first copy already holds the .bad name, so this one must land in .bad1.
  ASSERT_EQ(SetGameFileAside("save\\sys"), 1);
  EXPECT_FALSE(folder.Exists("Save/SYS"));
  EXPECT_EQ(folder.Read("Save/SYS.bad"), "0123456789");
  EXPECT_EQ(folder.Read("Save/SYS.bad1"), "second");
}

// A file that already holds the bytes is left as it is, with no file call
// and no flush; any other (different, longer, shorter, missing) is replaced.
TEST(AtomicFile, AnUnchangedFileIsNotWrittenAgain) {
  TempFolder folder;
  const std::string image = "the records as they stand";
  struct Case {
    const char* what;
    const char* before;  // null: no file
    bool written;
  } cases[] = {
      {"the same bytes", "the records as they stand", false},
      {"other bytes of the same length", "THE records as they stand", true},
      {"a longer file", "the records as they stand, and more", true},
      {"a shorter file", "the records", true},
      {"an empty file", "", true},
      {"no file", nullptr, true},
  };
  SetFileFaultHook(CountingHook);
  g_CallsLeft = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    std::filesystem::remove("data/f", ec);
    if (c.before != nullptr) folder.Write("data/f", c.before);
    else std::filesystem::create_directories("data");
    // Both counters restart after the set-up so that they cover only the call below.
    g_CallsSeen = 0;
    ResetFileFlushCount();
    ASSERT_EQ(ReplaceFileIfChanged("data\\f", image.data(), image.size()), 1);
    EXPECT_EQ(folder.Read("data/f"), image);
    EXPECT_EQ(g_CallsSeen > 0, c.written);
    EXPECT_EQ(FileFlushCount() > 0, c.written);
  }
  SetFileFaultHook(nullptr);
}
