#pragma once
// The lines party members say about what the step checks and the map units
// find: one of the variants at random, in the speaker's speech style (a
// symbol for a member who does not talk). A speaker of -1 says nothing.

namespace lifelines {
void PlaceFound(int slot, int kind);  // 0 town, 1 labyrinth, 2 cave, 3 ruins, 4 tower
void UnitNearby(int slot, int direction);
void Pit(int slot);
void Trap(int slot);
void LabyrinthEntrance(int slot);
void Chest(int slot);
void PitFall(int slot);
void HoleDescent(int slot, int calm);
void TrapSprung(int slot);
void TrapKind(int slot, int kind);
void NoHarm(int slot);
void WarpEntered(int slot);
// Warp-table kinds: 1 the right warp, 16 onward, 17 or 32 back, 255 wrong.
void WarpKind(int slot, int kind);
void ChestEnemy(int slot);
void CampAmbush(int slot);
void Ambush(int slot);
void Enemy(int slot);
void EnemyAgain(int slot, int memberCount);
void Chaser(int slot);
void Meeting(int slot);
void WakeUp(int slot);
void Leaving(int slot);
void LeavingBecause(int slot, const char* name);
void Invite(int slot, const char* name);
void Agree(int slot);
void Refuse(int slot);
}  // namespace lifelines

inline constexpr const char* BirdLetterLine = "ファルコンから手紙を受け取った。";
