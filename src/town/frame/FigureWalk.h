#pragma once
// A figure walking across a facility's room along a path of the room's
// grid, one cell at a time, in a task of its own; the caller waits on the
// request's running flag.

#include <cstdint>

struct SpriteHandle;
class GridPath;

inline constexpr int WalkSlotCount = 8;
inline constexpr int WalkKindMember = 0;
inline constexpr int WalkKindCandidate = 1;
inline constexpr int WalkGlideSpeed = 2;

struct WalkFigureRequest {
  int slot = 0;          // 0-7: the path finder it uses
  int kind = WalkKindMember;
  int chara = 0;
  int startCell = 0;
  int targetCell = 0;
  int bitIndex = 0;      // party slot or candidate index
  SpriteHandle** picture = nullptr;
  SpriteHandle** base = nullptr;
  const std::uint8_t* walkLayer = nullptr;  // the room's walk layer (null: every cell is floor)
  std::int32_t* running = nullptr;
};

// The path finders, one a walking slot; they live as long as the program.
GridPath& WalkPathFinder(int slot);

// Sets *running to 1 and starts the walk (when no task slot is free the
// figure is placed on its target at once and *running is 0 again). The
// request is copied.
void StartWalkFigure(const WalkFigureRequest& request);
// StartWalkFigure in the tavern: the request built from its parts, on the
// tavern's walk layer.
void StartTavernWalk(int slot, int kind, int chara, int startCell, int targetCell, int bitIndex,
                     SpriteHandle** picture, SpriteHandle** base, std::int32_t* running);
// The walk itself: the task of the walking slot, over its request.
void WalkFigureTask(std::uintptr_t slot);
