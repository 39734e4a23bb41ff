// A slot's set of files: the commit record names each new file with its
// length and checksum, recovery checks them all before anything is
// replaced, temporaries left by a killed process go, and processes saving
// in one folder never take each other's temporaries.

#include "shell/save/SlotSet.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "engine/common/AtomicFile.h"
#include "engine/common/Fnv1a.h"
#include "shell/PersistentData.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveParts.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotHashBasis.h"
#include "shell/save/SlotSummary.h"
#include "world/state/Party.h"
#include "world/state/SceneWords.h"
#include "support/WaitChild.h"
#include "shell/save/SaveFolderName.h"

namespace {

namespace fs = std::filesystem;

using savetest::kSave;

using childproc::WaitFor;

// A process id that no process has any more.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  WaitFor(child);
  return child;
}

int g_RenamesLeft = 0;

FileFault KillAtRename(FileCall call) {
  if (call == FileCall::Rename && g_RenamesLeft-- == 0) raise(SIGKILL);
  return FileFault::None;
}

// Kills the process at file call g_RecoveryKillAt (every call kept in
// g_RecoveryCalls).
int g_RecoveryKillAt = -1;
std::vector<FileCall> g_RecoveryCalls;

FileFault KillRecoveryAtCall(FileCall call) {
  if (static_cast<int>(g_RecoveryCalls.size()) == g_RecoveryKillAt) raise(SIGKILL);
  g_RecoveryCalls.push_back(call);
  return FileFault::None;
}

// Every file of a folder, by name.
using FolderImage = std::map<std::string, std::string>;

class SlotSetTest : public SaveFixture {
 protected:
  // Slot 2 holds save A (gold 111); save B (gold 222) is killed after its
  // commit record was written, when `renamed` of its files have replaced
  // old ones.
  // The saves differ in parts 06c (the gold) and 17c (the party's column
  // on the world map) and in the summary (the save count).
  void CutSaveB(int renamed) {
    MakeScenario(2, 2);
    LocationKind = LocationWorldMap;
    g_SceneBlock.worldX = 1;
    g_PartyRecord.gold = 111;
    ASSERT_EQ(SaveGame(2, 1), 1);
    a_ = SlotFiles(2, true);
    g_SceneBlock.worldX = 2;
    g_PartyRecord.gold = 222;
    KillSaveAtRename(2, renamed);
    g_PartyRecord.gold = 0;
  }
  // Saves the game into the slot in a process killed when `renamed` of the
  // set's files are in place.
  static void KillSaveAtRename(int slot, int renamed, int newScenario = 0) {
    const pid_t child = fork();
    if (child == 0) {
      g_RenamesLeft = 1 + renamed;  // the record's own rename comes first
      SetFileFaultHook(KillAtRename);
      SaveGame(slot, newScenario);
      _exit(0);
    }
    ASSERT_TRUE(WIFSIGNALED(WaitFor(child)));
  }

  FolderImage Image() const {
    FolderImage image;
    for (const auto& entry : fs::directory_iterator(folder_.Path() / kSave))
      image[entry.path().filename().string()] = folder_.Read(kSave + entry.path().filename().string());
    return image;
  }
  void Restore(const FolderImage& image) const {
    fs::remove_all(folder_.Path() / kSave);
    for (const auto& [name, bytes] : image) folder_.Write(kSave + name, bytes);
  }
  // Each file of `before` is still in the folder, under its name or set
  // aside.
  void ExpectNothingDeleted(const FolderImage& before) const {
    const FolderImage after = Image();
    for (const auto& [name, bytes] : before) {
      bool found = false;
      for (const auto& [afterName, afterBytes] : after)
        found = found || (afterName.rfind(name, 0) == 0 && afterBytes == bytes);
      EXPECT_TRUE(found) << name << " is gone";
    }
  }

  // The new files waiting for their renames.
  std::vector<fs::path> Waiting() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_.Path() / kSave))
      if (entry.path().extension() == SlotTempSuffix) found.push_back(entry.path());
    return found;
  }
  // The one of a part.
  fs::path WaitingPart(const char* suffix) const {
    for (const fs::path& path : Waiting())
      if (path.filename().string().rfind(SlotPartName(2, suffix) + ".", 0) == 0) return path;
    return {};
  }

  std::map<std::string, std::string> a_;
};

TEST(SlotSetRecord, OnlyAWholeRecordOfTheSlotsFilesIsRead) {
  const auto parse = [](const std::string& text, SlotSetRecord& record) {
    return ParseSlotSetRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), record);
  };
  SlotSetRecord record;
  record.files = {{"01c", 4242, true, 62972, 0x0123456789abcdefull}, {SlotSummarySuffix, 4242, true, 72, 5}};
  record.removals = {PriorityEventPartSuffix, SlotCheckpointRemoval};
  const std::string text = SlotSetRecordText(record);
  EXPECT_EQ(text,
            "orv-slot-set 3\n01c 4242 62972 0123456789abcdef\n.sum 4242 72 0000000000000005\nremove 99c\n"
            "remove checkpoint\n");
  SlotSetRecord back;
  ASSERT_EQ(parse(text, back), 1);
  EXPECT_EQ(back.hashBasis, Fnv1aBasis);
  ASSERT_EQ(back.files.size(), 2u);
  EXPECT_STREQ(back.files[1].suffix, ".sum");
  EXPECT_EQ(back.files[0].hash, 0x0123456789abcdefull);
  EXPECT_EQ(back.files[0].length, 62972u);
  ASSERT_EQ(back.removals.size(), 2u);
  EXPECT_STREQ(back.removals[1], SlotCheckpointRemoval);

  // The older form: part suffixes alone, nothing to check them by.
  ASSERT_EQ(parse("01c\n02c\n", back), 1);
  EXPECT_EQ(back.files.size(), 2u);
  EXPECT_FALSE(back.files[0].checked);
  EXPECT_EQ(back.files[0].writer, 0);

  for (const char* text : {"", "01c\n99c\n"}) {  // the older form never held 99c
    SCOPED_TRACE(text);
    EXPECT_EQ(parse(text, back), 0);
  }
  // After the head of either form with hashes.
  const char* refused[] = {
      "",                                              // names no file
      "01c 4242 10 0123456789abcdef",                  // cut short
      "../01c 4242 10 0123456789abcdef\n",             // not a file of the slot
      "01c 4242 10 0123456789abcde\n",                 // hash one digit short
      "01c 4242 10 0123456789ABCDEF\n",                // not the written hex
      "01c 0 10 0123456789abcdef\n",                   // no writer
      "01c 4242 99999999999 0123456789abcdef\n",       // longer than any part
      "01c  4242 10 0123456789abcdef\n",               // two spaces
      "01c 4242 10 0123456789abcdef x\n",              // a field too many
      "01c 4242 10 0123456789abcdef\nremove 01d\n",    // removes a stranger
      "01c 4242 10 0123456789abcdef\n\n",              // an empty line
      "checkpoint 4242 10 0123456789abcdef\n",         // the checkpoint is only removed
  };
  for (const std::string head : {"orv-slot-set 2\n", "orv-slot-set 3\n", "orv-slot-set 4\n"})
    for (const char* text : refused) {
      SCOPED_TRACE(head + text);
      EXPECT_EQ(parse(head + text, back), 0);
    }
}

// A record of the form before the hashes took FNV-1a's own offset basis
// reads with the earlier basis and is written back in its own form.
TEST(SlotSetRecord, TheEarlierFormReadsWithItsOwnHashBasis) {
  const std::string early = "orv-slot-set 2\nstarted 9\n01c 4242 10 0123456789abcdef\nremove 99c\n";
  SlotSetRecord record;
  ASSERT_EQ(ParseSlotSetRecord(reinterpret_cast<const std::uint8_t*>(early.data()), early.size(), record), 1);
  EXPECT_EQ(record.hashBasis, EarlySlotHashBasis);
  EXPECT_EQ(SlotSetRecordText(record), early);
  record.hashBasis = Fnv1aBasis;
  EXPECT_EQ(SlotSetRecordText(record), "orv-slot-set 3\nstarted 9\n01c 4242 10 0123456789abcdef\nremove 99c\n");
}

// A set whose new file is damaged or lost (a kill, then a disk that broke
// the order of the writes) is never taken whole, and never blocks the slot:
// a damaged summary or prologue alone leaves the new game, unchecked; else
// the slot keeps the save before when it is whole, and when nothing whole
// is left its files are kept aside and it is empty for a new game. Either
// is the player's to hear once.
TEST_F(SlotSetTest, RecoveryChecksEveryNewFileBeforeItReplacesAnything) {
  struct Case {
    const char* name;
    int renamed;
    const char* file;                              // the new file damaged
    std::function<void(const fs::path&)> damage;
    std::int32_t gold;  // what the slot then loads (0: nothing)
    bool unchecked;     // loaded without the checks of a summary file
    SlotRecovery word;  // what the player is told
  };
  const auto cut = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); };
  const auto flip = [](const fs::path& file) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(40);
    f.put('\x5a');
  };
  const auto lose = [](const fs::path& file) { fs::remove(file); };
  const auto none = [](const fs::path&) {};
  // Part 06c holds the gold: renamed in place, the slot no longer holds save A.
  const Case cases[] = {
      {"untouched", 0, "06c", none, 222, false, SlotRecovery::None},
      {"a new file cut short", 0, "06c", cut, 111, false, SlotRecovery::LastSaveLost},
      {"a new file with a byte changed", 0, "06c", flip, 111, false, SlotRecovery::LastSaveLost},
      {"a new file lost", 0, "06c", lose, 111, false, SlotRecovery::LastSaveLost},
      {"untouched, one file in place", 1, "06c", none, 222, false, SlotRecovery::None},
      // Part 01c is the same in both saves: what stands is save A whole.
      {"a new file cut short, one file in place", 1, "06c", cut, 111, false, SlotRecovery::LastSaveLost},
      {"a new file cut short, the gold's part in place", 6, "17c", cut, 0, false, SlotRecovery::NothingWhole},
      {"the new summary cut short, the gold's part in place", 6, ".sum", cut, 222, true, SlotRecovery::None},
      {"the new summary lost", 0, ".sum", lose, 222, true, SlotRecovery::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path() / kSave);
    ForgetSlotRecoveries();
    CutSaveB(c.renamed);
    ASSERT_EQ(Waiting().size(), static_cast<std::size_t>(SlotPartCount + 1 - c.renamed));
    ASSERT_FALSE(WaitingPart(c.file).empty());
    c.damage(WaitingPart(c.file));
    testing::internal::CaptureStderr();
    EXPECT_EQ(RecoverSlotSet(2), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("slot 2") != std::string::npos, c.word != SlotRecovery::None || c.unchecked) << said;
    EXPECT_EQ(TakeSlotRecovery(2), c.word);
    EXPECT_EQ(TakeSlotRecovery(2), SlotRecovery::None);  // told once
    EXPECT_TRUE(Waiting().empty());
    EXPECT_FALSE(folder_.Exists(kSave + "orv102.set"));
    EXPECT_EQ(SlotFilesSetAside(2), c.word == SlotRecovery::NothingWhole ? 1 : 0);
    SlotLoadNotice notice;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(2, &notice), c.gold != 0 ? 1 : 0);
    testing::internal::GetCapturedStderr();
    if (c.gold == 0) {
      // Nothing of the slot stands; what stood is kept aside.
      EXPECT_EQ(SlotExists(2), 0);
      EXPECT_TRUE(folder_.Exists(kSave + "orv10206c.bad"));
      EXPECT_TRUE(folder_.Exists(kSave + "orv102.sum.bad"));
      EXPECT_TRUE(SlotFiles(2, true).empty());
      continue;
    }
    EXPECT_EQ(g_PartyRecord.gold, c.gold);
    EXPECT_EQ(!notice.unchecked.empty(), c.unchecked);
    if (c.gold == 111) {
      EXPECT_TRUE(SlotFiles(2, true) == a_);
    }
    // The summary of the save before is not taken for the new game's.
    EXPECT_EQ(folder_.Exists(kSave + "orv102.sum.bad"), c.unchecked);
  }
}

// What a commit record may suffer once its save was killed: lost, cut
// short, or a byte changed (in its head, which then reads as the earlier
// form whose hashes none of the files fit; in the summary's writer, which
// then names no file that waits).
enum class RecordDamage { Gone, Cut, FlippedHead, FlippedWriter };

void DamageRecord(const fs::path& record, RecordDamage damage) {
  std::string text;
  {
    std::ifstream in(record, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_FALSE(text.empty());
  switch (damage) {
    case RecordDamage::Gone: fs::remove(record); return;
    case RecordDamage::Cut: text.resize(text.size() / 2); break;
    case RecordDamage::FlippedHead: text[text.find('3')] ^= 1; break;
    case RecordDamage::FlippedWriter: text[text.find("\n.sum ") + 6] ^= 1; break;
  }
  std::ofstream(record, std::ios::binary | std::ios::trunc) << text;
}

const char* DamageName(RecordDamage damage) {
  switch (damage) {
    case RecordDamage::Gone: return "the record gone";
    case RecordDamage::Cut: return "the record cut short";
    case RecordDamage::FlippedHead: return "a byte of the record's head changed";
    case RecordDamage::FlippedWriter: return "a byte of the record's writer changed";
  }
  return "";
}

// A set killed at its first, a middle and its last rename (the summary's),
// whose commit record is then lost or damaged, is judged by its files:
// those its summary lists whole (waiting or in place) are finished, the
// newer game; else the game in place when it is whole, the new files kept
// aside; else every file is kept aside and the slot is empty. Files are
// only ever removed when superseded: the old ones a finished set replaces,
// or a set's that was never committed (its summary never written) beside a
// whole game.
struct LostRecordCase {
  std::string name;
  RecordDamage record;
  int renamed;
  const char* file;   // a new file damaged besides (null: none)
  bool lose;          // the file lost, else cut short
  std::int32_t gold;  // what the slot then loads (0: nothing)
  SlotRecovery word;  // what the player is told
};

std::vector<LostRecordCase> LostRecordCases() {
  const int middle = SlotPartCount / 2, last = SlotPartCount;
  std::vector<LostRecordCase> cases;
  for (RecordDamage record :
       {RecordDamage::Gone, RecordDamage::Cut, RecordDamage::FlippedHead, RecordDamage::FlippedWriter})
    for (const auto& [at, renamed] : {std::pair{"first", 0}, {"middle", middle}, {"last", last}})
      cases.push_back({std::string(DamageName(record)) + ", killed at the " + at + " rename", record, renamed, nullptr,
                       false, 222, SlotRecovery::None});
  const std::vector<LostRecordCase> more = {
      // Part 06c holds the gold: in place from the middle on.
      {"the record gone, the gold's new part cut, at the first rename", RecordDamage::Gone, 0, "06c", false, 111,
       SlotRecovery::LastSaveLost},
      {"the record gone, a new part cut, at a middle rename", RecordDamage::Gone, middle, "17c", false, 0,
       SlotRecovery::NothingWhole},
      {"a byte of the writer changed, a new part cut, at a middle rename", RecordDamage::FlippedWriter, middle, "17c",
       false, 0, SlotRecovery::NothingWhole},
      {"the record gone, the new summary lost, at a middle rename", RecordDamage::Gone, middle, ".sum", true, 0,
       SlotRecovery::NothingWhole},
      {"the record cut, the new summary cut, at the last rename", RecordDamage::Cut, last, ".sum", false, 0,
       SlotRecovery::NothingWhole},
      // As a save killed before its record: never committed, never said.
      {"the record gone, the new summary lost, at the first rename", RecordDamage::Gone, 0, ".sum", true, 111,
       SlotRecovery::None},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

TEST_F(SlotSetTest, WithoutARecordToFollowTheNewerWholeSetIsFinishedFromItsFiles) {
  for (const LostRecordCase& c : LostRecordCases()) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path() / kSave);
    ForgetSlotRecoveries();
    CutSaveB(c.renamed);
    // B as its writer wrote it: each file waiting, or in place already.
    std::map<std::string, std::string> b = SlotFiles(2, true);
    for (const auto& [suffix, bytes] : a_)
      if (const fs::path waiting = WaitingPart(suffix.c_str()); !waiting.empty())
        b[suffix] = folder_.Read(kSave + waiting.filename().string());
    ASSERT_NE(b, a_);
    DamageRecord(folder_.Path() / kSave / "orv102.set", c.record);
    if (c.file != nullptr) {
      const fs::path waiting = WaitingPart(c.file);
      ASSERT_FALSE(waiting.empty());
      if (c.lose) fs::remove(waiting);
      else fs::resize_file(waiting, fs::file_size(waiting) / 2);
    }
    const FolderImage before = Image();
    testing::internal::CaptureStderr();
    EXPECT_EQ(RecoverSlotSet(2), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    const bool silent = c.gold == 111 && c.word == SlotRecovery::None;
    EXPECT_EQ(said.find("the interrupted save of slot 2") != std::string::npos, !silent) << said;
    EXPECT_EQ(TakeSlotRecovery(2), c.word);
    EXPECT_TRUE(Waiting().empty());
    EXPECT_FALSE(folder_.Exists(kSave + "orv102.set"));
    EXPECT_EQ(SlotFilesSetAside(2), c.word == SlotRecovery::NothingWhole ? 1 : 0);
    // Nothing but the files a finished set replaces, or those of a save
    // never committed beside a whole game, is removed.
    if (c.gold != 222 && !silent) ExpectNothingDeleted(before);
    SlotLoadNotice notice;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(2, &notice), c.gold != 0 ? 1 : 0);
    testing::internal::GetCapturedStderr();
    if (c.gold == 0) {
      EXPECT_EQ(SlotExists(2), 0);
      EXPECT_TRUE(SlotFiles(2, true).empty());
      continue;
    }
    EXPECT_EQ(g_PartyRecord.gold, c.gold);
    EXPECT_TRUE(notice.unchecked.empty()) << notice.unchecked;
    EXPECT_TRUE(SlotFiles(2, true) == (c.gold == 222 ? b : a_));
  }
}

// The same recovery killed at each of its file calls (renames, removals,
// files set aside, folder flushes) leaves what the next one finishes alike:
// the same files in the folder, and the same word to the player, unless
// the kill came after its last change to the folder (the folder's last
// flush): there is nothing left to find then.
TEST_F(SlotSetTest, ARecoveryWithoutARecordKilledAtAnyFileCallIsFinishedAlikeByTheNext) {
  const int middle = SlotPartCount / 2;
  const LostRecordCase cases[] = {
      {"the record cut short, at a middle rename", RecordDamage::Cut, middle, nullptr, false, 222, SlotRecovery::None},
      {"the record gone, the gold's new part cut, at the first rename", RecordDamage::Gone, 0, "06c", false, 111,
       SlotRecovery::LastSaveLost},
      {"the record gone, a new part cut, at a middle rename", RecordDamage::Gone, middle, "17c", false, 0,
       SlotRecovery::NothingWhole},
      {"the record cut, the new summary lost, at a middle rename", RecordDamage::Cut, middle, ".sum", true, 0,
       SlotRecovery::NothingWhole},
  };
  for (const LostRecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path() / kSave);
    CutSaveB(c.renamed);
    DamageRecord(folder_.Path() / kSave / "orv102.set", c.record);
    if (c.file != nullptr) {
      const fs::path waiting = WaitingPart(c.file);
      if (c.lose) fs::remove(waiting);
      else fs::resize_file(waiting, fs::file_size(waiting) / 2);
    }
    const FolderImage damaged = Image();
    // The recovery's file calls, kept in a run to the end.
    g_RecoveryCalls.clear();
    g_RecoveryKillAt = -1;
    SetFileFaultHook(KillRecoveryAtCall);
    testing::internal::CaptureStderr();
    RecoverSlotSet(2);
    testing::internal::GetCapturedStderr();
    SetFileFaultHook(nullptr);
    const std::vector<FileCall> calls = g_RecoveryCalls;
    ASSERT_GT(calls.size(), 1u);
    ASSERT_EQ(TakeSlotRecovery(2), c.word);
    const FolderImage recovered = Image();
    ASSERT_TRUE(Waiting().empty());
    ASSERT_FALSE(folder_.Exists(kSave + "orv102.set"));
    if (c.gold != 222) ExpectNothingDeleted(damaged);
    g_PartyRecord.gold = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(2), c.gold != 0 ? 1 : 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_PartyRecord.gold, c.gold);
    int lastChange = static_cast<int>(calls.size()) - 1;
    while (lastChange > 0 && calls[static_cast<std::size_t>(lastChange)] == FileCall::FolderFlush) --lastChange;
    for (int n = 0; n < static_cast<int>(calls.size()); ++n) {
      SCOPED_TRACE("killed at file call " + std::to_string(n));
      Restore(damaged);
      const pid_t child = fork();
      if (child == 0) {
        g_RecoveryCalls.clear();
        g_RecoveryKillAt = n;
        SetFileFaultHook(KillRecoveryAtCall);
        RecoverSlotSet(2);
        _exit(0);
      }
      ASSERT_TRUE(WIFSIGNALED(WaitFor(child)));
      ForgetSlotRecoveries();
      testing::internal::CaptureStderr();
      EXPECT_EQ(RecoverSlotSet(2), 1);
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(TakeSlotRecovery(2), n <= lastChange ? c.word : SlotRecovery::None);
      EXPECT_TRUE(Image() == recovered);
    }
  }
}

// A checkpoint's save is a set as a slot's is, finished from its files when
// its record is lost. A new game's first save finished so sets aside what
// that save removes: the slot's preset events, and the checkpoint of the
// game before, which a wipe-out on a trip would otherwise load.
TEST_F(SlotSetTest, CheckpointsAndWhatANewGameRemovesGoTheWayOfTheirSetWithoutARecord) {
  if constexpr (!HasCheckpoints) GTEST_SKIP() << "this edition has no checkpoints";
  const int checkpoint = 2 + CheckpointSlotOffset;
  const std::string record = kSave + SlotPartName(checkpoint, SlotCommitSuffix);
  MakeScenario(2, 2);
  g_PartyRecord.gold = 111;
  ASSERT_EQ(SaveGame(2, 1), 1);
  ASSERT_EQ(SaveGame(checkpoint, 0), 1);
  g_PartyRecord.gold = 333;
  KillSaveAtRename(checkpoint, SlotPartCount / 2);
  ASSERT_TRUE(folder_.Exists(record));
  fs::remove(folder_.Path() / record);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RecoverSlotSet(checkpoint), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("slot " + std::to_string(checkpoint)), std::string::npos);
  g_PartyRecord.gold = 0;
  ASSERT_EQ(LoadGame(checkpoint), 1);
  EXPECT_EQ(g_PartyRecord.gold, 333);

  // Another game made in the slot, its first save killed, its record lost.
  folder_.Write(kSave + SlotPartName(2, PriorityEventPartSuffix), std::string(PriorityEventPartSize, '\1'));
  MakeScenario(2, 2, 9);
  g_PartyRecord.gold = 444;
  KillSaveAtRename(2, SlotPartCount / 2, 1);
  fs::remove(folder_.Path() / kSave / "orv102.set");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RecoverSlotSet(2), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(TakeSlotRecovery(2), SlotRecovery::None);
  g_PartyRecord.gold = 0;
  ASSERT_EQ(LoadGame(2), 1);
  EXPECT_EQ(g_PartyRecord.gold, 444);
  EXPECT_EQ(SlotExists(checkpoint), 0);
  EXPECT_TRUE(SlotFiles(checkpoint, true).empty());
  EXPECT_TRUE(folder_.Exists(kSave + SlotPartName(checkpoint, "06c") + ".bad"));
  EXPECT_TRUE(folder_.Exists(kSave + SlotPartName(2, PriorityEventPartSuffix) + ".bad"));
  EXPECT_FALSE(folder_.Exists(kSave + SlotPartName(2, PriorityEventPartSuffix)));
}

// A save an earlier build left interrupted names its files by hashes from
// the earlier offset basis: recovery finishes it, and still catches a file
// that is not what the record names (the slot then keeps the save before).
TEST_F(SlotSetTest, AnInterruptedSaveOfTheEarlierFormIsCheckedWithItsOwnBasis) {
  struct Case {
    const char* name;
    int renamed;
    bool damaged;       // a byte of the new party part changed
    std::int32_t gold;  // what the slot then loads
    SlotRecovery word;  // what the player is told
  };
  const Case cases[] = {
      {"untouched", 0, false, 222, SlotRecovery::None},
      {"untouched, one file in place", 1, false, 222, SlotRecovery::None},
      {"damaged", 0, true, 111, SlotRecovery::LastSaveLost},
      {"damaged, one file in place", 1, true, 111, SlotRecovery::LastSaveLost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path() / kSave);
    ForgetSlotRecoveries();
    CutSaveB(c.renamed);
    // The record as the earlier build wrote it: each file's hash from the
    // earlier basis, over the file as it waits or already stands.
    const std::string text = folder_.Read(kSave + "orv102.set");
    SlotSetRecord record;
    ASSERT_EQ(ParseSlotSetRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), record), 1);
    record.hashBasis = EarlySlotHashBasis;
    for (SlotSetEntry& e : record.files) {
      const std::string part = SlotPartName(2, e.suffix);
      const std::string waiting = kSave + part + "." + std::to_string(e.writer) + SlotTempSuffix;
      const std::string bytes = folder_.Read(folder_.Exists(waiting) ? waiting : kSave + part);
      e.hash = Fnv1a(bytes.data(), bytes.size(), EarlySlotHashBasis);
    }
    folder_.Write(kSave + "orv102.set", SlotSetRecordText(record));
    ASSERT_EQ(folder_.Read(kSave + "orv102.set").rfind("orv-slot-set 2\n", 0), 0u);
    if (c.damaged) {
      std::fstream f(WaitingPart("06c"), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(100);
      f.put('\x5a');
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(RecoverSlotSet(2), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TakeSlotRecovery(2), c.word);
    ASSERT_EQ(LoadGame(2), 1);
    EXPECT_EQ(g_PartyRecord.gold, c.gold);
  }
}

TEST_F(SlotSetTest, TemporariesOfEndedProcessesGoAndThoseOfRunningOnesStay) {
  const std::string ended = std::to_string(EndedProcess());
  const pid_t runner = fork();
  if (runner == 0) {
    pause();
    _exit(0);
  }
  const std::string running = std::to_string(runner);
  const std::string stray[] = {kSave + "orv10201c." + ended + ".new", kSave + "orv10201c.new",
                               kSave + "orv102.sum." + ended + ".new", kSave + "orv102.set." + ended + ".tmp",
                               kSave + "orv10000c." + ended + ".tmp", kSave + "orv10000c.tmp",
                               "save/orv10000e." + ended + ".tmp", "Data/ZukanDsb.dat." + ended + ".tmp"};
  const std::string kept[] = {kSave + "orv10201c." + running + ".new", kSave + "orv10000c." + running + ".tmp",
                              kSave + "notes.tmp", kSave + "orv10201c.x1.new", kSave + "orv10201d.new"};
  for (const std::string& name : stray) folder_.Write(name, "x");
  for (const std::string& name : kept) folder_.Write(name, "x");
  StartPersistentData();
  ReadClearFlags();
  for (const std::string& name : stray) EXPECT_FALSE(folder_.Exists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(folder_.Exists(name)) << name;
  kill(runner, SIGKILL);
  WaitFor(runner);
}

TEST_F(SlotSetTest, ProcessesSavingInOneFolderNeverTakeEachOthersFiles) {
  MakeScenario(0, 2);
  ASSERT_EQ(SaveGame(0, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  constexpr int kWriters = 4;
  pid_t writers[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    writers[w] = fork();
    if (writers[w] == 0) {
      // Each its own slot; the system file is everyone's.
      const int slot = w + 1;
      g_ScenarioSlots[slot] = g_ScenarioSlots[0];
      for (int i = 0; i < 12; ++i) {
        g_PartyRecord.gold = 1000 * slot + i;
        if (!SaveGame(slot, 0) || !WriteSystemFile()) _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t writer : writers) {
    const int status = WaitFor(writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Whichever system file came last, each slot's own summary stands.
  StartPersistentData();
  for (int slot = 1; slot <= kWriters; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(g_ScenarioSlots[slot].saveCount, 12);
    ASSERT_EQ(LoadGame(slot), 1);
    EXPECT_EQ(g_PartyRecord.gold, 1000 * slot + 11);
  }
}


TEST(SlotSetRecord, TheWritersStartTimeIsRecordedAndReadBack) {
  const auto parse = [](const std::string& text, SlotSetRecord& record) {
    return ParseSlotSetRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), record);
  };
  SlotSetRecord record;
  record.writerStart = 123456789;
  record.files = {{"01c", 4242, true, 10, 0x0123456789abcdefull}};
  const std::string text = SlotSetRecordText(record);
  EXPECT_EQ(text, "orv-slot-set 3\nstarted 123456789\n01c 4242 10 0123456789abcdef\n");
  SlotSetRecord back;
  ASSERT_EQ(parse(text, back), 1);
  EXPECT_EQ(back.writerStart, 123456789u);
  for (const char* refused : {"orv-slot-set 3\n01c 4242 10 0123456789abcdef\nstarted 5\n",  // not first
                              "orv-slot-set 3\nstarted 0\n01c 4242 10 0123456789abcdef\n",
                              "orv-slot-set 3\nstarted 5\nstarted 5\n01c 4242 10 0123456789abcdef\n",
                              "orv-slot-set 3\nstarted 12345678901234567890\n01c 4242 10 0123456789abcdef\n"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(parse(refused, back), 0);
  }
  // The start time of /proc/<pid>/stat: the 22nd field, counted after the
  // last ')' of the name, which may hold spaces and parentheses.
  std::string stat = "77 (a (b) c) S";
  for (int field = 4; field <= 21; ++field) stat += " " + std::to_string(field);
  const std::string whole = stat + " 987654 23 24\n";
  EXPECT_EQ(ParseProcessStartTicks(whole.data(), whole.size()), 987654u);
  EXPECT_EQ(ParseProcessStartTicks(stat.data(), stat.size()), 0u);  // cut short
  EXPECT_EQ(ParseProcessStartTicks("77 a b c", 8), 0u);
  EXPECT_NE(ProcessStartTicks(getpid()), 0u);
}

TEST_F(SlotSetTest, AFinishedSaveIsNotRefusedForALiveProcessThatTookTheWritersPid) {
  const pid_t stranger = fork();
  if (stranger == 0) {
    pause();
    _exit(0);
  }
  const std::uint64_t strangerStart = ProcessStartTicks(stranger);
  ASSERT_NE(strangerStart, 0u);
  struct Case {
    const char* name;
    std::uint64_t writerStart;  // what the record says of its writer
    int recovered;
  };
  const Case cases[] = {{"another process under the writer's pid", strangerStart + 1, 1},
                        {"the writer itself still runs", strangerStart, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_.Path() / kSave);
    CutSaveB(0);
    const fs::path commit = folder_.Path() / kSave / "orv102.set";
    const std::string text = folder_.Read(kSave + "orv102.set");
    SlotSetRecord record;
    ASSERT_EQ(ParseSlotSetRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), record), 1);
    ASSERT_NE(record.writerStart, 0u);
    // The killed writer's pid now belongs to the stranger.
    for (SlotSetEntry& e : record.files) {
      const std::string part = SlotPartName(2, e.suffix);
      fs::rename(folder_.Path() / kSave / (part + "." + std::to_string(e.writer) + SlotTempSuffix),
                 folder_.Path() / kSave / (part + "." + std::to_string(stranger) + SlotTempSuffix));
      e.writer = stranger;
    }
    record.writerStart = c.writerStart;
    folder_.Write(kSave + "orv102.set", SlotSetRecordText(record));
    EXPECT_EQ(RecoverSlotSet(2), c.recovered);
    EXPECT_EQ(fs::exists(commit), c.recovered == 0);
    if (c.recovered == 0) continue;
    ASSERT_EQ(LoadGame(2), 1);
    EXPECT_EQ(g_PartyRecord.gold, 222);
    EXPECT_TRUE(Waiting().empty());
  }
  kill(stranger, SIGKILL);
  WaitFor(stranger);
}


TEST_F(SlotSetTest, AReaderBesideAWriterNeverTakesPartsOfTwoSets) {
  MakeScenario(2, 2);
  LocationKind = LocationWorldMap;
  g_PartyRecord.gold = 0;
  g_SceneBlock.worldX = 0;
  ASSERT_EQ(SaveGame(2, 1), 1);
  // Save k holds gold k in part 06c and the party's column k in part 17c.
  constexpr int kSaves = 40;
  const pid_t writer = fork();
  if (writer == 0) {
    for (int k = 1; k <= kSaves; ++k) {
      g_PartyRecord.gold = k;
      g_SceneBlock.worldX = k;
      if (!SaveGame(2, 0)) _exit(1);
    }
    _exit(0);
  }
  int loads = 0, status = 0;
  for (bool writing = true; writing;) {
    writing = waitpid(writer, &status, WNOHANG) == 0;
    testing::internal::CaptureStderr();
    const int loaded = LoadGame(2);
    const std::string said = testing::internal::GetCapturedStderr();
    ++loads;
    ASSERT_EQ(loaded, 1) << said;
    const std::int32_t gold = g_PartyRecord.gold, column = g_SceneBlock.worldX;
    ASSERT_EQ(gold, column) << "load " << loads;
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::int32_t gold = g_PartyRecord.gold;
  EXPECT_EQ(gold, kSaves);
}

}  // namespace
