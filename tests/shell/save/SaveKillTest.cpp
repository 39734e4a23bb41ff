// A save interrupted at any instant leaves each slot exactly its previous
// save or its new one, with the menu's summary agreeing: killed at random
// instants, killed at each file call in turn (and halfway through each
// write) of a save and of scenario making, or failing at each file call in
// turn (a short write among them).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "engine/common/TaskScheduler.h"
#include "shell/making/NewScenarioRequest.h"
#include "world/records/GameHeader.h"
#include "shell/PersistentData.h"
#include "shell/SeenFiles.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotSummary.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "support/WaitChild.h"

namespace {

namespace fs = std::filesystem;

// What a slot may hold after a kill: its files (the prologue, notes, preset
// events and summary with its parts) and its checkpoint's, its summary, and
// what a load of it plays.
struct SlotVersion {
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> checkpoint;
  ScenarioSlot summary{};
  int difficulty = 0;
  std::int32_t gold = 0;
};

// Every file of the save folders (the game's and the clear flags').
using SavesImage = std::map<fs::path, std::string>;

SavesImage ImageOfSaves() {
  SavesImage image;
  for (const char* folder : {"save_p", "save"}) {
    if (!fs::exists(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary | std::ios::ate);
      std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
      in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      image[entry.path()] = std::move(bytes);
    }
  }
  return image;
}

void RestoreSaves(const SavesImage& image) {
  for (const char* folder : {"save_p", "save"}) fs::remove_all(folder);
  for (const auto& [path, bytes] : image) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
}

// Kills the process before file call g_KillAt; with g_ShortWrite the write
// at that call stops halfway and the kill comes with the next call.
int g_KillAt = -1;
bool g_ShortWrite = false;
int g_KillCalls = 0;

FileFault KillAtCall(FileCall) {
  const int n = g_KillCalls++;
  if (n == g_KillAt && g_ShortWrite) return FileFault::Short;
  if (n == g_KillAt || (g_ShortWrite && n == g_KillAt + 1)) raise(SIGKILL);
  return FileFault::None;
}

// The file calls a child makes, one byte each, into g_CallsPipe.
int g_CallsPipe = -1;

FileFault TellCall(FileCall call) {
  const auto kind = static_cast<std::uint8_t>(call);
  if (write(g_CallsPipe, &kind, 1) != 1) _exit(2);
  return FileFault::None;
}

// What the program's start reads again: kept and put back around a check,
// so that the records of the game under test stay as they are.
struct PersistentRecords {
  GameHeader header = g_GameHeader;
  std::vector<std::uint8_t> priority{g_PriorityEventBuffer, g_PriorityEventBuffer + PriorityEventBufferSize};
  std::vector<ScenarioSlot> slots{g_ScenarioSlots, g_ScenarioSlots + ScenarioSlotCount};
  SeenBits characters = CharacterSeenBits, events = EventSeenBits;
  std::vector<std::uint8_t> clearFlags{g_ClearFlags, g_ClearFlags + ClearFlagsSize};

  void PutBack() const {
    g_GameHeader = header;
    std::copy(priority.begin(), priority.end(), g_PriorityEventBuffer);
    std::copy(slots.begin(), slots.end(), g_ScenarioSlots);
    CharacterSeenBits = characters;
    EventSeenBits = events;
    std::copy(clearFlags.begin(), clearFlags.end(), g_ClearFlags);
  }
};

using childproc::WaitFor;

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
      // The tables stay where they are; a full reset reads them again.
      for (const auto& entry : fs::directory_iterator(folder_.Path()))
        fs::create_directory_symlink(entry.path(), saves_ / entry.path().filename());
      fs::current_path(saves_);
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
    KillAllTasks();
    NewScenarioRequest = {};
    fs::current_path(folder_.Path());
    if (!saves_.empty()) fs::remove_all(saves_);
    SaveFixture::TearDown();
  }

  // Recovery and a load give exactly one of the two saves; the slot's own
  // summary is the menu's and counts the saves that one had (save A's gold
  // goes with an even count).
  void ExpectOneWholeSave(const char* what) {
    SCOPED_TRACE(what);
    const std::int32_t gold = g_PartyRecord.gold;
    ASSERT_EQ(CheckSlot(2), 1);
    SlotSummaryFile file;
    ASSERT_EQ(ReadSlotSummaryList(2, &file), 1);
    const ScenarioSlot& own = file.summary;
    EXPECT_EQ(std::memcmp(&own, &g_ScenarioSlots[2], sizeof own), 0);
    ASSERT_EQ(LoadGame(2), 1);
    const auto now = SlotFiles(2);
    EXPECT_TRUE(now == a_ || now == b_);
    EXPECT_EQ(+g_PartyRecord.gold, now == a_ ? 222 : 111);
    EXPECT_EQ(own.saveCount % 2, now == a_ ? 0 : 1);
    g_PartyRecord.gold = gold;
    EXPECT_EQ(Temporaries(), "");
  }

  // The gold of the next save by its count: save A's or save B's.
  static std::int32_t NextSavesGold() { return (g_ScenarioSlots[2].saveCount + 1) % 2 ? 111 : 222; }

  // The names of the temporaries and commit records left in the folders.
  static std::string Temporaries() {
    std::string found;
    for (const char* folder : {"save_p", "save", "Data"}) {
      if (!fs::exists(folder)) continue;
      for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        for (const char* mark : {".new", ".set", ".tmp"})
          if (name.find(mark) != std::string::npos) found += name + " ";
      }
    }
    return found;
  }

  // The slot as the folder holds it now, with what its load plays (loaded
  // in a child: the records here stay as they are).
  SlotVersion VersionOnDisk(int slot) const {
    SlotVersion v;
    v.files = SlotFiles(slot, true);
    if constexpr (IsDeluxe) v.checkpoint = SlotFiles(slot + CheckpointSlotOffset, true);
    if (SlotSummaryFile file; ReadSlotSummaryList(slot, &file)) v.summary = file.summary;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return v;
    const pid_t child = fork();
    if (child == 0) {
      std::int32_t played[2] = {0, 0};
      if (LoadGame(slot)) {
        played[0] = ScenarioDifficulty();
        played[1] = g_PartyRecord.gold;
      }
      _exit(write(pipeFds[1], played, sizeof played) == sizeof played ? 0 : 1);
    }
    std::int32_t played[2] = {0, 0};
    if (read(pipeFds[0], played, sizeof played) == sizeof played) {
      v.difficulty = played[0];
      v.gold = played[1];
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
    WaitFor(child);
    return v;
  }

  // The program's start after a kill: the records that outlive a game and
  // the slots the main menu offers. Empty when the slot's files are one of
  // the two versions byte for byte (so a load plays that version, as
  // VersionOnDisk saw) with the menu's summary agreeing; else what is wrong.
  std::string CheckAfterKill(int slot, const SlotVersion& before, const SlotVersion& after) const {
    StartPersistentData();
    ReadClearFlags();
    for (int s = 0; s < ScenarioSlotCount; ++s)
      if (!SlotExists(s)) ResetScenarioSlot(s);
    const auto files = SlotFiles(slot, true);
    const SlotVersion* v = files == before.files ? &before : files == after.files ? &after : nullptr;
    if (v == nullptr) return "the slot's files are neither save";
    const char* which = v == &before ? "old save: " : "new save: ";
    if constexpr (IsDeluxe)
      if (SlotFiles(slot + CheckpointSlotOffset, true) != v->checkpoint) return std::string(which) + "the other's checkpoint";
    if (std::memcmp(&g_ScenarioSlots[slot], &v->summary, sizeof v->summary) != 0)
      return std::string(which) + "the menu's summary is the other's";
    if (const std::string left = Temporaries(); !left.empty()) return std::string(which) + "left behind: " + left;
    return {};
  }

  // Under the sanitizers, which look for memory faults rather than for a
  // window a kill could fall into, one kill point in five is taken, with
  // every point where the kind of call changes and the last one.
#if defined(ORV_SANITIZE)
  static constexpr std::size_t KillStride = 5;
#else
  static constexpr std::size_t KillStride = 1;
#endif

  // Runs `act` in a child killed at each of its file calls in turn (then
  // halfway through each write) and after each kill checks the slot. The
  // folders are put back after each run.
  void KillAtEveryCall(const std::function<void()>& act, int slot, const SlotVersion& before,
                       const SlotVersion& after) {
    const SavesImage saves = ImageOfSaves();
    const std::vector<FileCall> calls = CallsOf(act);
    ASSERT_FALSE(calls.empty());
    for (bool shortWrite : {false, true}) {
      for (std::size_t n = 0; n < calls.size(); ++n) {
        if (shortWrite && calls[n] != FileCall::Write) continue;
        if (n % KillStride != 0 && n + 1 != calls.size() && calls[n] == calls[n - 1]) continue;
        RestoreSaves(saves);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          g_KillAt = static_cast<int>(n);
          g_ShortWrite = shortWrite;
          SetFileFaultHook(KillAtCall);
          act();
          _exit(0);
        }
        const std::string where = (shortWrite ? "halfway through the write of call " : "before call ") +
                                  std::to_string(n) + " of " + std::to_string(calls.size());
        ASSERT_TRUE(WIFSIGNALED(WaitFor(child))) << where;
        const PersistentRecords kept;
        EXPECT_EQ(CheckAfterKill(slot, before, after), "") << where;
        kept.PutBack();
      }
    }
    RestoreSaves(saves);
  }

  // The kinds of the file calls `act` makes, in order (run in a child; the
  // folders are put back).
  std::vector<FileCall> CallsOf(const std::function<void()>& act) {
    const SavesImage saves = ImageOfSaves();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      g_CallsPipe = pipeFds[1];
      SetFileFaultHook(TellCall);
      act();
      _exit(0);
    }
    close(pipeFds[1]);
    std::vector<FileCall> calls;
    std::uint8_t kind;
    while (read(pipeFds[0], &kind, 1) == 1) calls.push_back(static_cast<FileCall>(kind));
    close(pipeFds[0]);
    const int status = WaitFor(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    RestoreSaves(saves);
    return calls;
  }

  // The version `act` leaves when nothing stops it (run in a child).
  SlotVersion VersionAfter(const std::function<void()>& act, int slot) {
    const SavesImage saves = ImageOfSaves();
    const pid_t child = fork();
    if (child == 0) {
      act();
      _exit(0);
    }
    const int status = WaitFor(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const SlotVersion v = VersionOnDisk(slot);
    RestoreSaves(saves);
    return v;
  }

  std::map<std::string, std::string> a_, b_;
  fs::path saves_;
};

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const char* path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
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

int g_MakeResult = -1;
const std::uint8_t kNewCode[5] = {41, 42, 43, 44, 45};

void MakeNewCodeTask(std::uintptr_t) { g_MakeResult = MakeScenarioWithCode(kNewCode, false); }

// Frames of the title while the making task runs: the dispatcher serves the
// new-scenario request, then the tasks run.
void RunMaking(bool untilGenerated) {
  for (int frame = 0; frame < 1000 && g_MakeResult < 0; ++frame) {
    const bool served = NewScenarioRequest.request != 0;
    ServeNewScenarioRequest();
    if (untilGenerated && served) return;
    RunTasks();
  }
}

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewSave) {
  std::mt19937 random(2024);
  for (int round = 0; round < 16; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        g_PartyRecord.gold = NextSavesGold();
        SaveGame(2, 0);
      }
    }
    usleep(500 + random() % 20000);
    kill(child, SIGKILL);
    WaitFor(child);
    StartPersistentData();
    ExpectOneWholeSave(("round " + std::to_string(round)).c_str());
  }
}

TEST_F(SaveKillTest, AKillAtEveryFileCallOfASaveLeavesSlotAndMenuAgreeing) {
  ASSERT_EQ(WriteSystemFile(), 1);
  const SlotVersion before = VersionOnDisk(2);
  ASSERT_EQ(before.gold, 222);
  const auto save = [] {
    g_PartyRecord.gold = 333;
    SaveGame(2, 0);
  };
  const SlotVersion after = VersionAfter(save, 2);
  ASSERT_EQ(after.gold, 333);
  ASSERT_EQ(after.summary.saveCount, before.summary.saveCount + 1);
  KillAtEveryCall(save, 2, before, after);
}

TEST_F(SaveKillTest, AKillAtEveryFileCallOfScenarioMakingLeavesSlotAndMenuAgreeing) {
  // The old game: difficulty 1, saved once in play; deluxe also with a
  // checkpoint and a preset-event file the new game takes and removes.
  MakeScenario(2, 1, 19);
  ASSERT_EQ(SaveGame(2, 1), 1);
  g_PartyRecord.gold = 77;
  ASSERT_EQ(SaveGame(2, 0), 1);
  if constexpr (IsDeluxe) {
    ASSERT_EQ(SaveGame(52, 0), 1);
    WriteFile("save_p/orv10299c", std::string(32, '\x07'));
  }
  ASSERT_EQ(WriteSystemFile(), 1);
  const SlotVersion before = VersionOnDisk(2);
  ASSERT_EQ(before.difficulty, 1);

  // The new game: difficulty 3 made from the wizard's settings, after the
  // slot screen's full reset.
  ChosenSlot = 2;
  ChosenDifficulty = 3;
  WizardOptions = ScenarioOptionExplorationScrolls;
  ChosenLegacyIndex = -1;
  std::strcpy(HeroNameBuffer, "Bran");
  const auto reset = [] {
    FullReset();
    g_GameHeader.slotNumber = ChosenSlot;
  };
  const auto make = [] {
    g_MakeResult = -1;
    StartTask(MakeNewCodeTask, 0);
    RunMaking(false);
  };
  const SlotVersion after = VersionAfter([&] {
    reset();
    make();
  }, 2);
  ASSERT_EQ(after.difficulty, 3);
  ASSERT_EQ(after.summary.optionBits, ScenarioOptionExplorationScrolls);
  ASSERT_EQ(after.files.count("19c"), 1u);
  ASSERT_NE(after.files.at("19c"), before.files.at("19c"));
  ASSERT_EQ(after.files.count("99c"), 0u);
  if constexpr (IsDeluxe) {
    ASSERT_FALSE(before.checkpoint.empty());
    ASSERT_TRUE(after.checkpoint.empty());  // the old game's checkpoint went with it
  }

  // A reset writes back only what changed since the records were written:
  // here another slot's summary that the system file does not hold yet (as
  // after a write of it that failed).
  g_ScenarioSlots[5].heroLevel = 9;
  KillAtEveryCall(reset, 2, before, after);
  // The rest runs from a parent in which the new game is made already: the
  // generator writes nothing, so every file call of the making comes after.
  reset();
  g_MakeResult = -1;
  ASSERT_TRUE(StartTask(MakeNewCodeTask, 0));
  SetFileFaultHook([](FileCall) -> FileFault { ADD_FAILURE() << "a file call while the game is made"; return FileFault::None; });
  RunMaking(true);
  SetFileFaultHook(nullptr);
  ASSERT_EQ(g_MakeResult, -1);
  KillAtEveryCall([] { RunMaking(false); }, 2, before, after);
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
      g_PartyRecord.gold = NextSavesGold();
      const ScenarioSlot before = g_ScenarioSlots[2];
      const auto files = SlotFiles(2);
      g_Fault = fault;
      g_CallsLeft = n;
      const int saved = SaveGame(2, 0);
      g_CallsLeft = -1;
      if (!saved) {
        // Nothing changed: the summary, and the slot once recovered.
        EXPECT_EQ(std::memcmp(&before, &g_ScenarioSlots[2], sizeof before), 0);
        EXPECT_EQ(LoadGame(2), 1);
        EXPECT_TRUE(SlotFiles(2) == files) << "call " << n;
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

}  // namespace
