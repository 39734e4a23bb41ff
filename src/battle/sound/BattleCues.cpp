/*
 * Turns battle events into sound numbers and plays them. The functions that take a unit look up
 * its fighter, let one of the SoundOf functions choose a number from the main weapon, and hand the
 * result to PlayBattleSound, where -1 means silence. EditionSoundId translates the number just
 * before it is played, so everything ahead of that step works in deluxe ids. Fixed cues go
 * straight to PlayBattleSound or to the variant that waits for the end. Nothing is remembered
 * between calls; the battle music is chosen from g_BattleRunFlags at the moment of the call.
 */
#include "battle/sound/BattleCues.h"

#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/sound/SoundSystem.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Unit.h"
#include "world/tables/WeaponClasses.h"
#include "world/tables/WeaponTable.h"

namespace {
// Passed as the third argument of StartSound: music uses slot 0, effects pass -1 instead.
constexpr int MusicSlot = 0;
constexpr int EffectOnce = -1;
constexpr int SoundCritical = 34;
constexpr int SoundUnarmed = 26;
constexpr int MusicBattle = 5;
constexpr int MusicStoryBattle = 6;
constexpr int MusicMeeting = 14;
constexpr int SoundFallen = 36;
constexpr int MagicMissileByte30 = 8;
constexpr int SoundMagicMissile = 54;

// Hand-to-hand hit sounds by weapon class 0-19.
constexpr int HitSoundByClass[20] = {26, 27, 27, 28, 28, 32, 28, 29, 30, 31,
                                     31, 32, 32, 26, 29, 29, 26, 29, 29, 33};

// Goes from equip slot 0 to the weapon row of the instance held there. A null unit, a negative
// serial and a serial without a weapon row all give null, so callers have one case to test.
const WeaponRecord* MainWeaponOf(const UnitRecord* unit) {
  if (unit == nullptr) return nullptr;
  const std::int32_t serial = GetEquipSlot(unit, 0);
  const WeaponRecord* w = nullptr;
  if (serial < 0 || !GetInstanceWeapon(serial, &w)) return nullptr;
  return w;
}

}  // namespace

int WeaponHitSoundOf(const UnitRecord* attacker, int critical) {
  const WeaponRecord* w = MainWeaponOf(attacker);
  // Tested before critical, so a critical blow without a weapon still gives 26, not 34.
  if (w == nullptr) return SoundUnarmed;
  if (critical) return SoundCritical;
  // The bound guards the table index: HitSoundByClass needs an entry for each class below
  // ClassArmour. Class 8 gives 30; from ClassArmour upwards there is no sound.
  return w->Class < ClassArmour ? HitSoundByClass[w->Class] : -1;
}

int MissileSoundOf(const UnitRecord* shooter) {
  const WeaponRecord* w = MainWeaponOf(shooter);
  if (w == nullptr) return -1;
  switch (w->Class) {
    case ClassBoomerang: return 37;
    case ClassNeedle:
    case ClassSling: return 38;
    case ClassBlowpipe: return 39;
    case ClassBow: return 40;
    case ClassCrossbow: return 41;
    // Weapons outside the launcher classes are silent unless their attribute code is 8, which
    // gives 54.
    default: return w->AttributeCode == MagicMissileByte30 ? SoundMagicMissile : -1;
  }
}

int LineHitSoundOf(const UnitRecord* attacker, int critical) {
  const WeaponRecord* w = MainWeaponOf(attacker);
  if (w == nullptr) return -1;
  // Comes before the class switch, so even a weapon whose class has no line sound gives 34 on a
  // critical.
  if (critical) return SoundCritical;
  switch (w->Class) {
    case ClassBoomerang:
    case ClassSling: return 26;
    case ClassNeedle:
    case ClassBlowpipe:
    case ClassBow:
    case ClassCrossbow: return 29;
    default: return -1;
  }
}

int BreathSoundOf(int kind) {
  switch (kind) {
    case 0: return 51;
    case 1: return 52;
    case 4: return 53;
    default: return -1;
  }
}

int BattleMusicOf(int battleKind) { return battleKind == BattleKindStory48 ? MusicStoryBattle : MusicBattle; }

void PlayBattleSound(int deluxeId) {
  // Stops the -1 of the SoundOf functions before translation. The later test drops ids that the
  // translation itself turns negative.
  if (deluxeId < 0) return;
  const int id = EditionSoundId(deluxeId);
  if (id >= 0) StartSound(id, nullptr, EffectOnce);
}

void PlayBattleMusicId(int deluxeId) {
  const int id = EditionSoundId(deluxeId);
  if (id >= 0) StartSound(id, nullptr, MusicSlot);
}

// Hands StartSound the address of id, then waits on the value left there, so the caller is held up
// until the sound ends. If the translation gives no sound, it returns at once.
void PlayBattleSoundAndWait(int deluxeId) {
  const int n = EditionSoundId(deluxeId);
  if (n < 0) return;
  int id = -1;
  StartSound(n, &id, EffectOnce);
  WaitSoundEnd(id);
}

void PlayBattleMusic() { PlayBattleMusicId(BattleMusicOf(g_BattleRunFlags.battleKind)); }
void PlayMeetingMusic() { PlayBattleMusicId(MusicMeeting); }
// A null fighter still sounds unarmed (26) here, while the missile and line versions stay silent
// for it.
void PlayWeaponHitSound(int unit, int critical) { PlayBattleSound(WeaponHitSoundOf(SlotFighter(unit), critical)); }
void PlayMissileSound(int unit) { PlayBattleSound(MissileSoundOf(SlotFighter(unit))); }
void PlayLineHitSound(int unit, int critical) { PlayBattleSound(LineHitSoundOf(SlotFighter(unit), critical)); }
void PlayBreathSound(int kind) { PlayBattleSound(BreathSoundOf(kind)); }

void PlayCue35() { PlayBattleSound(35); }
void PlayCue36() { PlayBattleSound(SoundFallen); }
void PlayStrengthenCue() { PlayBattleSound(54); }
void PlayAbilityStrikeCue() { PlayBattleSound(55); }
void PlayCue58() { PlayBattleSound(58); }
void PlayCue61() { PlayBattleSound(61); }
void PlayCue62() { PlayBattleSound(62); }
void PlayCue63() { PlayBattleSound(63); }
void PlayCue64() { PlayBattleSound(64); }
void PlayCue65() { PlayBattleSound(65); }
void PlayCue66() { PlayBattleSound(66); }
void PlayChangeCue() { PlayBattleSound(67); }
void PlayCue68() { PlayBattleSound(68); }
void PlayCue69() { PlayBattleSound(69); }
void PlayCue70() { PlayBattleSound(70); }
void PlayCue71() { PlayBattleSound(71); }
void PlayCue72() { PlayBattleSound(72); }
void PlayCue73() { PlayBattleSound(73); }
void PlayCue74() { PlayBattleSound(74); }
void PlayCue75() { PlayBattleSound(75); }
void PlayCue76() { PlayBattleSound(76); }
void PlayCue77() { PlayBattleSound(77); }
// A critical replaces the cue's own number; the two are not played together.
void PlayCue56OrCritical(int critical) { PlayBattleSound(critical ? SoundCritical : 56); }
void PlayCue57OrCritical(int critical) { PlayBattleSound(critical ? SoundCritical : 57); }
void PlayCue59OrCritical(int critical) { PlayBattleSound(critical ? SoundCritical : 59); }
void PlayCue60OrCritical(int critical) { PlayBattleSound(critical ? SoundCritical : 60); }
void PlayCue26OrCritical(int critical) { PlayBattleSound(critical ? SoundCritical : 26); }
void PlayCue42AndWait() { PlayBattleSoundAndWait(42); }
void PlayCue43AndWait() { PlayBattleSoundAndWait(43); }
void PlayCue44AndWait() { PlayBattleSoundAndWait(44); }
void PlayCue45AndWait() { PlayBattleSoundAndWait(45); }
void PlayCue46AndWait() { PlayBattleSoundAndWait(46); }
void PlayCue47AndWait() { PlayBattleSoundAndWait(47); }
void PlayCue48AndWait() { PlayBattleSoundAndWait(48); }
void PlayCue49AndWait() { PlayBattleSoundAndWait(49); }
void PlayCue50AndWait() { PlayBattleSoundAndWait(50); }
