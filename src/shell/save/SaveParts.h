#pragma once
// The part table of a saved game: one file per group of records, each a raw
// little-endian image of its records in a fixed field order. Every part has
// an encoder into a byte buffer and a decoder from one; decoders fill a
// LoadStage and check everything, and CommitLoadStage then replaces the live
// records in one step that cannot fail.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/PtrList.h"
#include "battle/groups/EncounterGroups.h"
#include "battle/notes/MapNotes.h"
#include "shell/GameHeader.h"
#include "world/records/CharaRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/SavePartImage.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"

struct LoadStage;

struct SavePartCodec {
  int number;
  const char* suffix;  // "01c" ...
  // Appends the part's image; false when a record cannot be written whole.
  bool (*encode)(std::vector<std::uint8_t>& out);
  // Checks the image and stages its records; false when it is not a valid part.
  bool (*decode)(const std::uint8_t* image, std::size_t size, LoadStage& stage);
};

extern const SavePartCodec SavePart01, SavePart02, SavePart03, SavePart04, SavePart05, SavePart06, SavePart07,
    SavePart08, SavePart09, SavePart10, SavePart11, SavePart12, SavePart13, SavePart14, SavePart15, SavePart16,
    SavePart17, SavePart18;
#if defined(ORV_EDITION_DELUXE)
extern const SavePartCodec SavePart20;
#endif

// The parts SaveGame writes and LoadGame reads, in their order.
inline constexpr int SlotPartCount = IsDeluxe ? 19 : 18;
static_assert(SlotPartCount == SavePartCount);
extern const SavePartCodec* const SlotParts[SlotPartCount];

// The suffixes no save writes: the prologue and the preset priority events.
inline constexpr const char* ProloguePartSuffix = "19c";
inline constexpr const char* PriorityEventPartSuffix = "99c";
inline constexpr std::size_t PriorityEventPartSize = 32;

// The met-character bitset of part 16c.
inline constexpr std::int32_t MetCharaBitBytes = 51;

// A part file larger than this is refused unread.
inline constexpr std::size_t MaxSavePartSize = 64u << 20;

// The trip state of the other-world block while the party is on the trip.
inline constexpr std::int32_t TripStateOnTrip = 4;

// Everything a load decodes before it replaces the live records.
struct LoadStage {
  LoadStage();
  ~LoadStage();
  LoadStage(const LoadStage&) = delete;
  LoadStage& operator=(const LoadStage&) = delete;

  PartImageContext context;
  std::vector<std::uint8_t> eventSlots;            // 01c
  GameHeader header{};                             // 02c
#if defined(ORV_EDITION_DELUXE)
  OtherWorldBlock otherWorld{};
#endif
  WorldRecord worlds[WorldCount];                  // 03c
  WorldRecord liveWorld;                           // world 0, made current
  ScenarioHeader scenario;                         // 04c
  CharaRecord* charas = nullptr;                   // 05c
  std::int32_t nextUnitSerial = 0;
  PartyRecord party{};                             // 06c
  std::int32_t nextFollowerId = 0;
  PtrList followers;                               // of FollowerEntry
  UnitRecord allies[6]{};
  EncounterGroupImage groups;                      // the met group's index and the groups
  // 07c-14c; [2] holds the live items set aside while 09c-14c are read.
  std::unique_ptr<StagedPartImage> external[8];
  std::uint8_t* eventBits = nullptr;               // 15c
  std::uint8_t* metBits = nullptr;                 // 16c
  std::uint8_t sceneBlock[93]{};                   // 17c
  std::vector<std::uint8_t> specialQuest;          // 18c
  MapNoteList notes;                               // 20c
};

// Moves the staged records in (the replaced ones go into the stage, which
// frees them), then binds what points at them: the event slots' events and
// the followers' units.
void CommitLoadStage(LoadStage& stage) noexcept;

// Empty when the staged parts agree with each other (every count or index
// one part takes from another); else what disagrees, for the player.
std::string StagedPartsDisagree(const LoadStage& stage);

// A whole slot in one buffer, for fuzzing and replay: per part in the
// table's order a uint32 length and the part's bytes. Decodes every part
// into a stage that is then dropped (nothing live changes); 1 when all of
// them are valid parts.
int CheckSlotImage(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> MakeSlotImage(const std::vector<std::vector<std::uint8_t>>& parts);
