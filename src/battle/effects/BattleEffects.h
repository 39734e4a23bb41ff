#pragma once
// The battle's moving effects: damage and recovery numbers, missiles, lines
// shot to the field's edge, thrown weapons, drops, the boomerang's arc, the
// tile pattern, the field shade, sparks and breaths. Each starter runs its
// task with the caller's request; the task frees its sprites and sets the
// request's done flag last.

#include <cstdint>

#include "battle/effects/EffectRequest.h"
#include "ui/common/GridTables.h"

struct SpriteHandle;

inline constexpr std::uint32_t FlyingEffectPriority = 5001;
inline constexpr std::uint32_t FieldShadePriority = 5000;
inline constexpr std::uint32_t NumberShadePriority = 4999;
inline constexpr int NumberCap = 999;
inline constexpr int ShadeCell = 3224;
inline constexpr int DamageDigitCell = 2067;
inline constexpr int DamageBlinkCell = 2068;
inline constexpr int RecoveryDigitCell = 2087;
inline constexpr int RecoveryBlinkCell = 2088;

// --- numbers ---------------------------------------------------------------------------
// Request: cell = the value, target = the unit, parameter 0 (1: the number
// owns the request and frees it when it ends). Return the frames the caller
// waits for the number (16, 10, 8, 4 by the speed option); the number runs
// its whole course (rise, settle, blink, the unit's stand-by roll), at the
// slower speeds past that count, and sets done last.
int StartDamageNumber(EffectRequest* request);
int StartRecoveryNumber(EffectRequest* request);
int NumberFrames();
// A damage (or recovery) number over unit k; the caller waits the count and
// goes on while the number ends its course. In the main context (no frames
// pass there) nothing is shown and the unit's stand-by roll is made at once.
void ShowDamageNumberAndWait(int k, int value);
void ShowRecoveryNumberAndWait(int k, int value);
// The digit cells a number shows (hundreds, tens, units; -1 not shown),
// the value capped at 999.
void NumberDigits(int value, int digitCell, int out[3]);

// --- flying effects ----------------------------------------------------------------------
int StartMissileEffect(EffectRequest* request);
int StartLineEffect(EffectRequest* request);
// Request parameter: the grid cell the picture drops onto.
int StartCellDropEffect(EffectRequest* request);
int StartBoomerangEffect(EffectRequest* request);
int StartBreathEffect(EffectRequest* request);

// The frames of an effect's picture, animated in turn.
inline constexpr int EffectFrames = 4;
int MissileFrames(int source, int target);
int LineEffectFrames(int source);
int HalfOrbitFrames();
int BreathFrames(int attacker, int target);
std::uint32_t LineEffectPriority(int k);
// The point where the line from a through b leaves the picture on the side.
GridPoint ScreenEdgePoint(GridPoint a, GridPoint b, int direction);

// One position of the arc from start toward end at `step` degrees along it
// (90 degrees reach the end); the centre lies to the left of start->end.
GridPoint ArcPoint(GridPoint start, GridPoint end, double degrees);

// --- field effects ------------------------------------------------------------------------
int StartPatternEffect(EffectRequest* request);
// Tiles of frame f (0-6) of the pattern's 9 x 9 mask: 1 when shown.
int PatternTileShown(int frame, int column, int row);
int StartFieldShade(EffectRequest* request);
void ShowFieldShade();
void HideFieldShade();
void EndFieldShade();
int IsFieldShadeUp();
// The field-wide shade is the one effect that outlives its caller's wait:
// the battle hides and restores it with the field and stops it at the end.
void HideEffectSprites();
void RestoreEffectSprites();
void StopEffectAnimations();
int StartSpark(EffectRequest* request);
int StartSparkShower(EffectRequest* request);
// The cue a spark shower plays for its cell (0 none).
int SparkShowerCue(int cell);
