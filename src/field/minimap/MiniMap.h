#pragma once
// The mini-map: on the first world's map, option "3" (the digit key 3, or a
// click on the top-left strip in the mouse modes) toggles a small map of the
// whole world, two pixels a cell, with a blinking marker at the party.

#include <cstdint>

inline constexpr int MiniMapX = 50;
inline constexpr int MiniMapY = 32;
inline constexpr int MiniMapCellPixels = 2;
inline constexpr std::uint32_t MiniMapPriority = 1000;
inline constexpr int MiniMapMarkerCell = 51;
// Colour cells.
inline constexpr int MiniMapSea = 42;
inline constexpr int MiniMapMountains = 43;
inline constexpr int MiniMapPlain = 44;
inline constexpr int MiniMapForest = 45;
inline constexpr int MiniMapPatches = 46;
inline constexpr int MiniMapHills = 47;
inline constexpr int MiniMapDesert = 48;
inline constexpr int MiniMapMarkedTown = 49;
inline constexpr int MiniMapMarkedDungeon = 50;
// The mouse strip that toggles it: x 30-225, y 0-31.
inline constexpr int MiniMapStripLeft = 30, MiniMapStripRight = 225, MiniMapStripBottom = 31;

struct SpriteHandle;

// The task's working state, made as it starts; its sprites go with it.
struct MiniMapState {
  SpriteHandle* overlay = nullptr;
  SpriteHandle* marker = nullptr;
  int markerX = -1, markerY = -1;
  int wanted = 0;  // the player's wish to see it
  int shown = 0;
  MiniMapState() = default;
  MiniMapState(const MiniMapState&) = delete;
  MiniMapState& operator=(const MiniMapState&) = delete;
  ~MiniMapState();
};

// The field's companion task; ends (destroying both sprites) once *stop is
// not 0.
void StartMiniMapTask(std::int32_t* stop);
void MiniMapTask(std::uintptr_t stop);
// One frame of the task (nothing while none runs).
void MiniMapFrame();
// The running task's state; null while none runs.
const MiniMapState* OpenMiniMapState();
// The colour cell (deluxe id) of world cell (x, y) of the working world.
int MiniMapColour(int x, int y);
// 3 while option "3" is hovered by a held key or the mouse strip, else 255.
int MiniMapHover();
