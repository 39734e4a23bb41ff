#pragma once
// Picture ids: every character and monster is drawn from one of 368 picture
// kinds (its template's portrait id): a portrait, a walking figure of 39
// cells and a kind picture, the first two possibly in a variant for the
// class of the weapon the unit holds. The tables are generated per edition
// from tools/sample-data/cells/PictureKinds.txt; cells are deluxe ids.
//
// A kind of 368 or more has no entry: every lookup answers 0 and leaves its
// output unchanged.

#include <cstdint>

struct SpriteHandle;
struct UnitRecord;

inline constexpr int PictureKindCount = 368;
inline constexpr int PictureListSize = 21;  // default, then weapon classes 0-19

struct PictureEntry {
  const std::int32_t* portraits;  // null: the kind has no portrait
  const std::int32_t* figures;    // first cells of the figure sets
  std::uint8_t sizeClass;         // 0, 1 or 2
};
extern const PictureEntry CharacterPictureIds[PictureKindCount];
// The kind picture of each kind, -1 none.
extern const std::int32_t KindPictures[PictureKindCount];
// The shadow figure under a walking figure, by size class.
inline constexpr int ShadowCells[3] = {3477, 3516, 3555};

// The entry of the unit's kind; null for a kind without one.
const PictureEntry* GetPictureEntry(const UnitRecord* unit);
// 1 + the class (0-19) of the weapon in the unit's first equipment slot; 0
// without one or for classes 20 and above.
int WeaponClassOfUnit(const UnitRecord* unit);
// The portrait or the first figure cell; byWeapon picks the variant for the
// unit's weapon class when there is one. 0 when the kind has no such list.
int GetPortraitId(const UnitRecord* unit, int* cell, int byWeapon);
int GetUnitPictureId(const UnitRecord* unit, int* cell, int byWeapon);
int GetKindPortraitId(int kind, int* cell);
int GetKindPictureId(int kind, int* cell);
int GetUnitKindPicture(const UnitRecord* unit, int* cell);
int GetPictureClass(const UnitRecord* unit);
inline int IsByteZero(int value) { return value == 0 ? 1 : 0; }

// Poses of a figure set: three groups of four directions of three frames,
// then three single cells.
inline int AddPoseOffset(int cell, int direction) { return cell + 3 * direction; }
inline int AddPoseOffset2(int cell, int direction) { return cell + 12 + 3 * direction; }
inline int AddPoseOffset3(int cell, int direction) { return cell + 24 + 3 * direction; }
inline int PictureIdNextRow(int cell) { return cell + 36; }
inline int PictureIdCell37(int cell) { return cell + 37; }
inline int PictureIdCell38(int cell) { return cell + 38; }

// The figure shows the cell (deluxe id) walking: 3 frames, 8 frames apart;
// the shadow of its size class walks with it.
void StartFigureAnimation(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass);
// The same at the animation-speed option: 16 >> option frames apart (the
// option is read as 4 above 4).
void StartFigureAnimationTimed(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass);
inline void StartFigureAnimationTimed2(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass) {
  StartFigureAnimationTimed(figure, cell, shadow, sizeClass);
}
// The figure shows the cell standing, the shadow its cell; the shadow stops.
void StopFigureAnimation(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass);
inline void StopFigureAnimation2(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass) {
  StopFigureAnimation(figure, cell, shadow, sizeClass);
}
inline void StopFigureAnimation3(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass) {
  StopFigureAnimation(figure, cell, shadow, sizeClass);
}
// The frames between two frames of a timed walk for an option value.
int FigureFrameDelay(int animationSpeed);
