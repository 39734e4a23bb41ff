#pragma once
// The figure and shadow sprites of the sixteen battle slots: the pose toward
// a direction, the screen point of a cell by the unit's size class, the glide
// from cell to cell, the lifted figure of a levitating unit and the shadow
// hidden over an obstacle.

#include <cstdint>

#include "ui/common/GridTables.h"

struct SpriteHandle;

struct UnitSpriteSlot {
  std::uint8_t sizeClass = 0;  // 0, 1 or 2
  SpriteHandle* figure = nullptr;
  SpriteHandle* shadow = nullptr;
};
extern UnitSpriteSlot g_UnitSprites[16];

enum UnitPose : int {
  PoseWalk = 0,
  PoseAttack = 1,
  PoseCast = 2,
  PoseDown = 3,
  PoseBound = 4,
  PoseParalysed = 5,
  PoseStand = 6,
};

inline constexpr std::uint32_t UnitBasePriority = 5999;
inline constexpr int LevitationLift = 20;

// The battle animation speed option, 1 (slow) to 4 (fastest).
int BattleAnimationSpeed();
// Frames of one pose step: 8, 4, 2, 1 by the speed option.
int BattleWaitUnit();

void CreateUnitSprites();
void DestroyUnitSprites();
int SetUnitSpriteClass(int k);
void SetUnitPose(int k, int pose, int direction);
void HideShadowOnObstacle(int k);
// The cell's point in the figure layout table of k's size class; 0 when
// k's class has no table.
int GetUnitEffectAnchor(int k, int cell, GridPoint* out);
// The point lifted by LevitationLift, where a levitating figure stands.
GridPoint RaiseForLevitation(GridPoint p);
// 20 pixels higher (RaiseForLevitation) for a unit that levitates without
// flying.
GridPoint UnitFigurePoint(int k, GridPoint p);
void PlaceUnitSprites(int k, int cell);
// Glide speed in pixels a frame: 4, 16, 32, 32 by the speed option.
int UnitGlideSpeed();
void StartUnitGlide(int k, int cell);
// One glide step of both sprites; 1 when the shadow has arrived.
int StepUnitGlide(int k);

int RefreshUnitSprite(int k);
void RefreshPartySprites();
void RefreshGroupSprites();
void RefreshAllySprites();
void ShowAllUnitSprites();
void HideUnitSprite(int k);
void HidePartySprites();
void HideGroupSprites();
void HideAllySprites();
void HideAllUnitSprites();
std::uint32_t UnitSpritePriority(int k);
void SetUnitSpritePriority(int k, std::uint32_t priority);
