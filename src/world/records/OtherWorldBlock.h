#pragma once
// The block of the trip to the second world, saved right behind the game
// header (deluxe edition). The world generator writes the arrival point, the
// far dungeon and the trip level; the trip itself owns the rest.

#include <cstddef>
#include <cstdint>

#include "world/records/CharaRecord.h"

// Trip states (OtherWorldBlock::tripState).
inline constexpr int TripNotYet = 0;
inline constexpr int TripToldOfSage = 1;
inline constexpr int TripOffered = 2;
inline constexpr int TripFailedBack = 3;
inline constexpr int TripUnderWay = 4;
inline constexpr int TripGoalDone = 5;

#pragma pack(push, 1)
struct OtherWorldBlock {
  std::int32_t arrivalX;
  std::int32_t arrivalY;
  std::int32_t arrivalFacing;
  std::int32_t departureDate[3];   // year, month, day of the switch to the second world
  std::int32_t farDungeon;         // index of the second-world dungeon far from the arrival
  std::int32_t farDungeonFloor;    // 5 (0 when there is none)
  std::int32_t companionX;
  std::int32_t companionY;
  std::int32_t tripLevel;
  std::int32_t returnTown;
  std::int32_t returnX;
  std::int32_t returnY;
  std::int32_t returnFacing;
  std::int32_t departureParty[5];
  std::int32_t tripState;
  UnitRecord sage;
};
#pragma pack(pop)

inline constexpr std::size_t OtherWorldBlockSize = 423;
static_assert(sizeof(OtherWorldBlock) == OtherWorldBlockSize);
static_assert(offsetof(OtherWorldBlock, departureDate) == 12);
static_assert(offsetof(OtherWorldBlock, farDungeon) == 24);
static_assert(offsetof(OtherWorldBlock, farDungeonFloor) == 28);
static_assert(offsetof(OtherWorldBlock, tripLevel) == 40);
static_assert(offsetof(OtherWorldBlock, returnTown) == 44);
static_assert(offsetof(OtherWorldBlock, departureParty) == 60);
static_assert(offsetof(OtherWorldBlock, tripState) == 80);
static_assert(offsetof(OtherWorldBlock, sage) == 84);

extern OtherWorldBlock g_OtherWorldBlock;
