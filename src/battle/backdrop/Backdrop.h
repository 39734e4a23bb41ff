#pragma once
// The picture of the battle field: seven backdrop pieces chosen from the
// terrain around the party, one sprite per obstacle with a picture drawn
// from the field's own random sequence, and the ward sprite.

#include <cstdint>

inline constexpr int BackdropPieces = 7;
inline constexpr int ObstaclePictureSlots = 7;  // 0-3 small, 4-5 big, 6 animated small
inline constexpr int WardCell = 3474;
inline constexpr std::uint32_t WardPriority = 6000;

struct BackdropChoice {
  int cells[BackdropPieces] = {};               // deluxe cell ids by piece
  int obstacles[ObstaclePictureSlots] = {};     // deluxe cell ids, 0 none
};

// The pieces and obstacle pictures for the field's kind and place.
BackdropChoice SelectBackdrop();
BackdropChoice SelectWorldBackdrop(int x, int y, int set);
BackdropChoice SelectTownBackdrop(int x, int y, int look, int night);
BackdropChoice SelectDungeonBackdrop(int dungeon, int floor, int x, int y, int dungeonClass);
// The world-map backdrop set: the night flag, plus 2 in the second world.
int WorldBackdropSet();

void CreateBattlefieldSprites();
void CreateBackdropSprites(const BackdropChoice& choice);
void CreateObstacleSprites(const BackdropChoice& choice);
void CreateWardSprite();
void ShowWardSprite();
void RedrawBattlefield();
void HideBattlefield();
void DestroyBattlefieldSprites();

