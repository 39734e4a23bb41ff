#include "shell/save/SaveFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "SampleData.h"
#include "engine/common/Fnv1a.h"
#include "shell/PersistentData.h"
#include "shell/save/SaveGame.h"
#include "shell/save/SaveFolderName.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotHashBasis.h"
#include "shell/save/SlotSummary.h"
#include "support/CurrentWorld.h"
#include "support/SampleTargetIn.h"
#include "world/gen/NewGame.h"
#include "world/gen/ScenarioServices.h"
#include "world/records/GameHeader.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

void SaveFixture::SetUp() {
  SampleTarget target = SampleTargetIn(folder_.Path());
  ASSERT_TRUE(WriteSampleTables(target));
  StartPersistentData();
  LoadGameTables();
  SetCurrentWorld(0);
  InitPartyState();
}

void SaveFixture::TearDown() {
  ReleasePartyState();
  FreeGameTables();
  // The made world and site records outlive the game tables in the program
  // (a new game or a load replaces them): tests after this one start
  // without them.
  ClearWorldAndScenarioHeaderHook();
  // A game saved or loaded on the trip leaves the second world current.
  g_OtherWorldBlock = {};
  SetCurrentWorld(0);
  StopPersistentData();
  // The summaries of the games made and saved (their difficulty and options
  // are the running game's rules) go with them: the slots as a new
  // program's empty system file has them.
  for (int slot = 0; slot < ScenarioSlotCount; ++slot) ResetScenarioSlot(slot);
}

void SaveFixture::MakeScenario(int slot, int difficulty, int codeSeed) {
  ResetScenarioSlot(slot);
  ScenarioSlot& s = g_ScenarioSlots[slot];
  for (int i = 0; i < 5; ++i) s.scenarioCode[i] = static_cast<std::uint8_t>((codeSeed * (i + 3)) % 100);
  s.difficulty = difficulty;
  s.heroLevel = 1;
  std::strcpy(s.heroName, "Arn");
  std::strcpy(s.title, "Test");
  g_GameHeader.slotNumber = slot;
  std::memcpy(g_GameHeader.scenarioCode, s.scenarioCode, 5);
  RollScenarioDice();
  ASSERT_EQ(StartNewGame(difficulty), 1);
}

std::map<std::string, std::string> SaveFixture::SlotFiles(int slot, bool withOthers) const {
  std::vector<const char*> suffixes;
  for (const SavePartCodec* part : SlotParts) suffixes.push_back(part->suffix);
  if (withOthers) suffixes.insert(suffixes.end(), {ProloguePartSuffix, "20c", PriorityEventPartSuffix, SlotSummarySuffix});
  std::map<std::string, std::string> files;
  for (const char* suffix : suffixes) {
    const auto path = std::filesystem::current_path() / (IsDeluxe ? "save_p" : "save") / SlotPartName(slot, suffix);
    if (!std::filesystem::is_regular_file(path)) continue;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    files[suffix] = std::move(bytes);
  }
  return files;
}

std::string SaveFixture::RecordsImage() {
  std::string all;
  for (const SlotPartImage& part : EncodeSlotParts()) all.append(part.bytes.begin(), part.bytes.end());
  return all;
}

void SaveFixture::WriteEarlierSummary(int slot) const {
  SlotSummaryFile own;
  ASSERT_EQ(ReadSlotSummaryList(slot, &own), 1);
  own.version = 3;
  for (SlotPartCheck& check : own.parts) {
    const std::string bytes = folder_.Read(savetest::kSave + SlotPartName(slot, check.suffix));
    check.hash = Fnv1a(bytes.data(), bytes.size(), EarlySlotHashBasis);
  }
  const std::vector<std::uint8_t> image = SlotSummaryImage(own);
  folder_.Write(savetest::kSave + SlotPartName(slot, SlotSummarySuffix), std::string(image.begin(), image.end()));
}
