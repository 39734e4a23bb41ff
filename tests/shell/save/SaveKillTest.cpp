// A save interrupted at any instant leaves each slot exactly its previous
// save or its new one: killed at random instants, or failing at each file
// call in turn (a short write among them).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/common/AtomicFile.h"
#include "shell/GameHeader.h"
#include "shell/SeenBits.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "world/state/Party.h"

namespace {

class SaveKillTest : public SaveFixture {
 protected:
  // Two saves of slot 2 that differ in the party's gold; the slot holds A.
  void SetUp() override {
    SaveFixture::SetUp();
    // The saves go to memory where it is there: these tests count file
    // calls, not wait for the disk.
    char shm[] = "/dev/shm/orv-save-XXXXXX";
    if (mkdtemp(shm) != nullptr) {
      saves_ = shm;
      std::filesystem::current_path(saves_);
    }
    MakeScenario(2, 2);
    g_PartyRecord.gold = 111;
    ASSERT_EQ(SaveGame(2, 0), 1);
    b_ = SlotFiles(2);
    g_PartyRecord.gold = 222;
    ASSERT_EQ(SaveGame(2, 0), 1);
    a_ = SlotFiles(2);
    ASSERT_FALSE(a_ == b_);
  }

  void TearDown() override {
    std::filesystem::current_path(folder_.Path());
    if (!saves_.empty()) std::filesystem::remove_all(saves_);
    SaveFixture::TearDown();
  }

  // Recovery and a load give exactly one of the two saves.
  void ExpectOneWholeSave(const char* what) {
    SCOPED_TRACE(what);
    const std::int32_t gold = g_PartyRecord.gold;
    ASSERT_EQ(LoadGame(2), 1);
    const auto now = SlotFiles(2);
    EXPECT_TRUE(now == a_ || now == b_);
    EXPECT_EQ(+g_PartyRecord.gold, now == a_ ? 222 : 111);
    g_PartyRecord.gold = gold;
    for (const auto& entry : std::filesystem::directory_iterator(IsDeluxe ? "save_p" : "save")) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.find(".new"), std::string::npos) << name;
      EXPECT_EQ(name.find(".set"), std::string::npos) << name;
    }
  }

  std::map<std::string, std::string> a_, b_;
  std::filesystem::path saves_;
};

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const char* path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

int g_CallsLeft = -1;
FileFault g_Fault = FileFault::Fail;
int g_Calls = 0;

std::vector<FileCall> g_Kinds;

FileFault FailNth(FileCall call) {
  ++g_Calls;
  g_Kinds.push_back(call);
  if (g_CallsLeft >= 0 && g_CallsLeft-- == 0) return g_Fault;
  return FileFault::None;
}

}  // namespace

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewSave) {
  std::mt19937 random(2024);
  for (int round = 0; round < 16; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        g_PartyRecord.gold = i % 2 ? 222 : 111;
        SaveGame(2, 0);
      }
    }
    usleep(500 + random() % 20000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ExpectOneWholeSave(("round " + std::to_string(round)).c_str());
  }
}

TEST_F(SaveKillTest, AFailureAtAnyFileCallLeavesTheOldOrTheNewSave) {
  g_PartyRecord.gold = 111;
  SetFileFaultHook(FailNth);
  g_Calls = 0;
  g_Kinds.clear();
  ASSERT_EQ(SaveGame(2, 0), 1);
  const int calls = g_Calls;
  ASSERT_GT(calls, 40);
  for (FileFault fault : {FileFault::Fail, FileFault::Short}) {
    for (int n = 0; n < calls; ++n) {
      if (fault == FileFault::Short && g_Kinds[static_cast<std::size_t>(n)] != FileCall::Write) continue;
      g_PartyRecord.gold = n % 2 ? 222 : 111;
      const ScenarioSlot before = g_ScenarioSlots[2];
      g_Fault = fault;
      g_CallsLeft = n;
      const int saved = SaveGame(2, 0);
      g_CallsLeft = -1;
      if (!saved) {
        EXPECT_EQ(std::memcmp(&before, &g_ScenarioSlots[2], sizeof before), 0);
      }
      ExpectOneWholeSave(("call " + std::to_string(n)).c_str());
    }
  }
  SetFileFaultHook(nullptr);
}

TEST_F(SaveKillTest, TheSmallFilesAreOldOrNewAfterAFailureAtAnyCall) {
  WriteFile("save/keep", "");
  WriteFile("Data/keep", "");
  struct Writer {
    const char* path;
    int (*write)();
    void (*change)(int);
  };
  const Writer writers[] = {
      {IsDeluxe ? "save_p/orv10000c" : "save/orv10000c", [] { return WriteSystemFile(); },
       [](int n) { g_ScenarioSlots[0].saveCount = n; }},
      {"save/orv10000e", [] { return WriteClearFlags(); },
       [](int n) {
         g_GameHeader.slotNumber = 0;
         g_ScenarioSlots[0].difficulty = n % 3 + 1;
       }},
      {"Data/ZukanDsb.dat", [] { return WriteCharacterSeenBits(CharacterSeenBits); },
       [](int n) { MarkCharacterSeen(1, n); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.path);
    w.change(1);
    ASSERT_EQ(w.write(), 1);
    SetFileFaultHook(FailNth);
    g_Calls = 0;
    g_CallsLeft = -1;
    w.write();
    const int calls = g_Calls;
    for (FileFault fault : {FileFault::Fail, FileFault::Short}) {
      for (int n = 0; n < calls; ++n) {
        const std::string old = ReadFile(w.path);
        w.change(n + 2);
        g_Fault = fault;
        g_CallsLeft = n;
        const int rc = w.write();
        g_CallsLeft = -1;
        SetFileFaultHook(nullptr);
        const std::string now = ReadFile(w.path);
        ASSERT_EQ(w.write(), 1);
        const std::string next = ReadFile(w.path);
        EXPECT_TRUE(now == old || now == next) << "call " << n;
        if (rc) {
          EXPECT_EQ(now, next);
        }
        SetFileFaultHook(FailNth);
      }
    }
    SetFileFaultHook(nullptr);
  }
}
