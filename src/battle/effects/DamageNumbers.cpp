#include "battle/effects/BattleEffects.h"
#include "battle/effects/EffectTasks.h"
#include "battle/effects/UnitEffects.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/common/GameRandom.h"
#include "engine/common/WorkingState.h"

namespace {
constexpr int DigitGap = 11;
constexpr int Rise = 40;
constexpr int NumberFramesBySpeed[5] = {16, 16, 10, 8, 4};
constexpr int StandByChance = 20;
// A request's parameter when the number owns it (made by the battle's
// callers, which do not wait for its end).
constexpr std::int32_t NumberOwnsRequest = 1;


// A unit that has just taken damage or been healed drops its order one
// time in five.
void RollStandBy(int unit) {
  if (Random() % 100 < StandByChance) {
    if (BattleUnit* u = Unit(unit)) {
      u->command = CommandStandBy;
      u->commandInForce = CommandStandBy;
    }
  }
}

void SetDigits(SpriteHandle* const sprites[3], const int digits[3], int base) {
  for (int i = 0; i < 3; ++i)
    if (sprites[i] != nullptr && digits[i] >= 0) SetSpriteCell(sprites[i], EditionCell(base + 2 * digits[i]));
}

// The number's course: it rises, settles, blinks, may make its unit stand
// by, and is gone. Its caller waits only the count StartDamageNumber gives;
// at the slower speeds the number runs on past that wait.
void ShowDamageNumber(EffectRequest* r, int a, int b) {
  const int unit = r->target;
  const GridPoint p = DamageNumberPoint(unit);
  const std::uint32_t priority = IsFieldShadeUp() ? NumberShadePriority : UnitSpritePriority(unit);
  int cells[3];
  NumberDigits(r->cell, a, cells);
  int digits[3];
  SpriteHandle* sprites[3] = {};
  const ScopeExit drop{[&] {
    for (SpriteHandle*& s : sprites) DestroySprite(&s);
  }};
  for (int i = 0; i < 3; ++i) {
    digits[i] = cells[i] < 0 ? -1 : (cells[i] - a) / 2;
    if (cells[i] >= 0) sprites[i] = effects::Show(cells[i], {p.x + DigitGap * i, p.y}, priority);
  }
  const int speed = NumberGlideSpeed();
  for (int i = 0; i < 3; ++i)
    if (sprites[i] != nullptr) StartSpriteGlide(sprites[i], p.x + DigitGap * i, p.y - Rise, speed);
  // One glide step a frame; the digits arrive with the last, and the course
  // takes as many frames whether or not a picture could be made.
  const int steps = (Rise + speed - 1) / speed;
  const int o = BattleAnimationSpeed();
  const int settle = o == 4 ? 1 : 4;
  const int passes = o <= 2 ? 2 : 1;
  const int wait = o == 1 ? 4 : o == 4 ? 1 : 2;
  if (sprites[0] == nullptr && sprites[1] == nullptr && sprites[2] == nullptr) {
    // Nothing to move or blink: the same frames pass in one wait.
    WaitFrames(steps - 1 + settle + passes * 2 * wait);
  } else {
    for (int step = 1; step <= steps; ++step) {
      for (SpriteHandle* s : sprites) StepSpriteGlide(s);
      if (step < steps) WaitFrames(1);
    }
    WaitFrames(settle);
    for (int pass = 0; pass < passes; ++pass) {
      SetDigits(sprites, digits, b);
      WaitFrames(wait);
      SetDigits(sprites, digits, a);
      WaitFrames(wait);
    }
  }
  RollStandBy(unit);
  for (SpriteHandle*& s : sprites) DestroySprite(&s);
  r->done = 1;
}

void DamageNumberTask(std::uintptr_t arg) {
  ShowDamageNumber(reinterpret_cast<EffectRequest*>(arg), DamageDigitCell, DamageBlinkCell);
}
void RecoveryNumberTask(std::uintptr_t arg) {
  ShowDamageNumber(reinterpret_cast<EffectRequest*>(arg), RecoveryDigitCell, RecoveryBlinkCell);
}

// A number whose request it owns frees it when it ends, however it ends:
// the battle's callers go on before their numbers end.
void EndNumber(std::uintptr_t arg) {
  auto* r = reinterpret_cast<EffectRequest*>(arg);
  if (r->parameter == NumberOwnsRequest) delete r;
}

int StartNumber(TaskBody body, EffectRequest* r) {
  if (r == nullptr) return NumberFrames();
  r->done = 0;
  const auto arg = reinterpret_cast<std::uintptr_t>(r);
  if (!StartTask(body, arg, EndNumber, arg)) {
    // No task slot: nothing is shown, the roll is still made.
    RollStandBy(r->target);
    r->done = 1;
    EndNumber(arg);
  }
  return NumberFrames();
}

// The battle's numbers: the caller waits the starter's count and goes on
// while the number runs its course.
void ShowNumberAndWait(int (*start)(EffectRequest*), int k, int value) {
  if (!InTask()) {
    RollStandBy(k);
    return;
  }
  auto* request = new EffectRequest;
  request->cell = value;
  request->parameter = NumberOwnsRequest;
  request->target = k;
  request->source = k;
  WaitFrames(start(request));
}
}  // namespace

void NumberDigits(int value, int digitCell, int out[3]) {
  // Larger amounts are applied in full; the number shows 999.
  if (value > NumberCap) value = NumberCap;
  if (value < 0) value = 0;
  const int d[3] = {value / 100, value / 10 % 10, value % 10};
  bool shown = false;
  for (int i = 0; i < 3; ++i) {
    shown = shown || d[i] != 0 || i == 2;
    out[i] = shown ? digitCell + 2 * d[i] : -1;
  }
}

int NumberFrames() { return NumberFramesBySpeed[BattleAnimationSpeed()]; }

int StartDamageNumber(EffectRequest* request) { return StartNumber(DamageNumberTask, request); }
int StartRecoveryNumber(EffectRequest* request) { return StartNumber(RecoveryNumberTask, request); }

void ShowDamageNumberAndWait(int k, int value) { ShowNumberAndWait(StartDamageNumber, k, value); }
void ShowRecoveryNumberAndWait(int k, int value) { ShowNumberAndWait(StartRecoveryNumber, k, value); }
