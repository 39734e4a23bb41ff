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

// The frames a number may still take: it rises, settles and blinks within
// the count StartDamageNumber gives its callers, cut short where its steps
// would run past it.
struct NumberClock {
  int left;
  void Wait(int frames) {
    const int n = frames < left ? frames : left;
    if (n > 0) WaitFrames(n);
    left -= n;
  }
};

void ShowDamageNumber(EffectRequest* r, int a, int b) {
  const int unit = r->target;
  NumberClock clock{NumberFrames() - 1};  // the frame it starts in is its first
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
  const int limit = Rise / speed + 1;
  for (int f = 0; f < limit && clock.left > 0; ++f) {
    for (SpriteHandle* s : sprites) StepSpriteGlide(s);
    if (sprites[2] == nullptr) break;
    int x = 0, y = 0;
    GetSpritePos(sprites[2], &x, &y);
    if (y <= p.y - Rise) break;
    clock.Wait(1);
  }
  const int o = BattleAnimationSpeed();
  const int settle = o == 4 ? 1 : 4;
  const int passes = o <= 2 ? 2 : 1;
  const int wait = o == 1 ? 4 : o == 4 ? 1 : 2;
  clock.Wait(settle);
  for (int pass = 0; pass < passes && clock.left > 0; ++pass) {
    SetDigits(sprites, digits, b);
    clock.Wait(wait);
    SetDigits(sprites, digits, a);
    clock.Wait(wait);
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

void ShowNumberAndWait(int (*start)(EffectRequest*), int k, int value) {
  if (!InTask()) {
    RollStandBy(k);
    return;
  }
  EffectRequest request;
  request.cell = value;
  request.target = k;
  request.source = k;
  if (!start(&request)) {
    RollStandBy(k);
    return;
  }
  // The task reads the request until it is done.
  WaitUntilSet(request.done);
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

int StartDamageNumber(EffectRequest* request) {
  effects::Start(DamageNumberTask, request);
  return NumberFrames();
}

int StartRecoveryNumber(EffectRequest* request) {
  effects::Start(RecoveryNumberTask, request);
  return NumberFrames();
}

void ShowDamageNumberAndWait(int k, int value) { ShowNumberAndWait(StartDamageNumber, k, value); }
void ShowRecoveryNumberAndWait(int k, int value) { ShowNumberAndWait(StartRecoveryNumber, k, value); }
