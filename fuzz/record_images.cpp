// Every record image codec that reads a byte buffer: the scenario's fixed
// records, the save parts' images, the story and prologue files, and a save
// slot's commit record and summary file. The first
// byte picks the reader, the rest is the image. A scenario made once at start
// gives the readers that check against it something to check against; the
// state a reader replaces is put back after every input, so that each input
// meets the same state.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/records/GameHeader.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SystemFileSize.h"
#include "shell/save/SlotSet.h"
#include "engine/common/AtomicFile.h"
#include "shell/save/SlotSummary.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "world/items/ItemImages.h"
#include "world/letters/Letters.h"
#include "world/records/DungeonRecord.h"
#include "world/records/FloorRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/story/Prologue.h"
#include "world/story/StoryFiles.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {

// The input, cut or padded with zeros to a fixed image's size.
std::vector<std::uint8_t> Fixed(const std::uint8_t* data, std::size_t size, std::size_t want) {
  std::vector<std::uint8_t> image(want, 0);
  for (std::size_t i = 0; i < want && i < size; ++i) image[i] = data[i];
  return image;
}

// Reads an image into the live state and puts the state back.
template <typename Write, typename Read>
void ReadAndRestore(const std::uint8_t* data, std::size_t size, Write&& write, Read&& read) {
  const std::vector<std::uint8_t> saved = write();
  if (read(data, size) == 1) read(saved.data(), saved.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetGameHeader();
  LoadGameTables();  // no data folder: the tables stay empty, as with orv-scenario --allow-missing
  ResetCurrentWorldIndex();
  InitPartyState();
  for (int i = 0; i < 5; ++i) g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(10 + i);
  ResetRandomDrawCount();
  RollScenarioDice();
  StartNewGame(2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t total) {
  if (total < 1) return 0;
  const std::uint8_t* data = bytes + 1;
  const std::size_t size = total - 1;
  switch (bytes[0] % 20) {
    case 0: {
      TownRecord town{};
      ReadTownRecordImage(town, Fixed(data, size, TownRecordSize).data());
      break;
    }
    case 1: {
      DungeonRecord dungeon{};
      ReadDungeonRecordImage(dungeon, Fixed(data, size, DungeonRecordSize).data());
      break;
    }
    case 2: {
      WorldRecord world{};
      ReadWorldRecordImage(world, Fixed(data, size, WorldRecordSize).data());
      break;
    }
    case 3: {
      FloorRecord floor{};
      ReadFloorRecordImage(floor, Fixed(data, size, FloorRecordSize).data());
      break;
    }
    case 4: {
      ScenarioHeader header{};
      ReadScenarioHeaderImage(header, Fixed(data, size, ScenarioHeaderSize).data());
      break;
    }
    case 5: {
      FollowerEntry entry{};
      ReadFollowerEntryImage(entry, Fixed(data, size, FollowerEntryImageSize).data());
      break;
    }
    case 6: {
      GameHeader header{};
      ReadGameHeaderImage(header, Fixed(data, size, GameHeaderSize).data());
      break;
    }
    case 7: {
      std::vector<std::uint8_t> before(CharaTableImageSize);
      WriteCharaTableImage(before.data());
      if (ReadCharaTableImage(Fixed(data, size, CharaTableImageSize).data()) == 1) ReadCharaTableImage(before.data());
      break;
    }
    case 8:
      ReadAndRestore(data, size, [] { return PartyImage(); }, ReadPartyImage);
      break;
    case 9: {
      // The event bitset is read by its save part into a stage that is dropped.
      auto stage = std::make_unique<LoadStage>();
      SavePart15.decode(data, size, *stage);
      break;
    }
    case 10:
      ReadAndRestore(data, size, [] { return LettersImage(); }, ReadLettersImage);
      break;
    case 11:
      ReadAndRestore(data, size, [] { return ItemRegistryImage(); }, ReadItemRegistryImage);
      break;
    case 12:
      ReadAndRestore(data, size, [] { return TreasureListsImage(); }, ReadTreasureListsImage);
      break;
    case 13:
      ReadAndRestore(data, size, [] { return LooseListsImage(); }, ReadLooseListsImage);
      break;
    case 14:
      ReadAndRestore(data, size, [] { return TownStockImage(); }, ReadTownStockImage);
      break;
    case 15:
      ReadAndRestore(data, size, [] { return PartyItemsImage(); }, ReadPartyItemsImage);
      ReadAndRestore(data, size, [] { return StoredItemsImage(); }, ReadStoredItemsImage);
      break;
    case 16:
      ReadAndRestore(
          data, size,
          [] {
            std::vector<std::uint8_t> image(SystemFileSize);
            WriteSystemFileImage(image.data());
            return image;
          },
          ReadSystemFileImage);
      break;
    case 17: {
      std::vector<std::uint8_t> buffer(FragmentBufferSize, 0);
      if (ParseStoryFile(data, size, buffer.data(), buffer.size()) > buffer.size()) __builtin_trap();
      PrologueFile prologue;
      if (ParsePrologueFile(data, size, &prologue) == 1 &&
          (prologue.text.size() != static_cast<std::size_t>(prologue.length) || prologue.text.back() != 0))
        __builtin_trap();
      break;
    }
    case 18: {
      // A record read is one the writer could have written.
      ParseProcessStartTicks(reinterpret_cast<const char*>(data), size);
      SlotSetRecord record, again;
      if (ParseSlotSetRecord(data, size, record) == 1 && record.files.front().writer != 0) {
        const std::string text = SlotSetRecordText(record);
        if (ParseSlotSetRecord(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), again) != 1 ||
            again.files.size() != record.files.size() || again.removals.size() != record.removals.size() ||
            again.hashBasis != record.hashBasis)
          __builtin_trap();
      }
      break;
    }
    case 19: {
      // A summary file read (with or without its parts' list) is one the
      // writer could have written.
      SlotSummaryFile file;
      if (ParseSlotSummaryFile(data, size, &file) == 1 && SlotSummaryImage(file) != std::vector(data, data + size))
        __builtin_trap();
      break;
    }
  }
  return 0;
}
