#pragma once
// What a quest script hands to the battle field's map-scene task, and what
// the interpreter keeps between the scripts of one staged scene.

#include <cstddef>
#include <cstdint>

#include "world/records/CharaRecord.h"

inline constexpr int SceneActorCount = 5;

// Request codes the map-scene task serves (the interpreter writes the code
// of every command it runs; only these make the task act).
enum SceneRequestCode : std::int32_t {
  SceneCodeNone = -1,
  SceneCodeBattle = 3,
  SceneCodeMemberAway = 6,
  SceneCodeMemberLeaves = 7,
  SceneCodeComeBack = 8,
};

enum SceneRequestStatus : std::int32_t {
  SceneStatusPending = 0,
  SceneStatusDone = 1,
  SceneStatusWon = 2,
  SceneStatusFled = 3,
  SceneStatusLost = 4,
};

#pragma pack(push, 1)
struct SceneActor {
  std::int32_t Mode;    // the entry's level byte
  std::int32_t Member;  // index in the scene's encounter group, -1 absent
  std::int32_t Cell;
  std::int32_t Kind;    // the page entry kind
};

struct SceneRequest {
  SceneActor Actors[SceneActorCount];
  std::int32_t Code;
  std::int32_t Status;
  std::int32_t UnitIndex;  // party slot (codes 6, 7) or battle slot (8)
  std::int32_t Sums[3];
  std::int32_t Reserved;
};

// The unit a script message is spoken by, its speaker number and whether
// its profile panel hides the numbers.
struct ScriptMessageBlock {
  UnitRecord Unit;
  std::int32_t Speaker;
  std::uint8_t PanelFlag;
};
#pragma pack(pop)

static_assert(sizeof(SceneActor) == 16);
static_assert(sizeof(SceneRequest) == 108);
static_assert(offsetof(SceneRequest, Code) == 80);
static_assert(offsetof(SceneRequest, Status) == 84);
static_assert(offsetof(SceneRequest, UnitIndex) == 88);
static_assert(sizeof(ScriptMessageBlock) == 344);

// The request of a map scene that goes on into an immediate page.
struct ScriptStateBlock {
  SceneRequest Request;
};
extern ScriptStateBlock ScriptState;
