#pragma once
// Every sound the battle makes, one function per battle event, so the rest
// of the battle never names a sound number. Numbers written here are deluxe
// ids; the standard edition's own come through its id translation.

struct UnitRecord;

// The sound a cue plays, or -1 for none (deluxe ids).
int WeaponHitSoundOf(const UnitRecord* attacker, int critical);
int MissileSoundOf(const UnitRecord* shooter);
int LineHitSoundOf(const UnitRecord* attacker, int critical);
int BreathSoundOf(int kind);
int BattleMusicOf(int battleKind);

// Plays a deluxe effect id (music 0-25 through PlayBattleMusicId).
void PlayBattleSound(int deluxeId);
void PlayBattleMusicId(int deluxeId);
// Plays the effect and waits frame by frame until it has finished.
void PlayBattleSoundAndWait(int deluxeId);

void PlayBattleMusic();
void PlayMeetingMusic();
void PlayWeaponHitSound(int unit, int critical);
void PlayMissileSound(int unit);
void PlayLineHitSound(int unit, int critical);
void PlayBreathSound(int kind);

void PlayCue35();
void PlayCue36();
void PlayStrengthenCue();     // a strengthening effect, the ward
void PlayAbilityStrikeCue();  // a special-ability strike
void PlayCue58();
void PlayCue61();
void PlayCue62();
void PlayCue63();
void PlayCue64();
void PlayCue65();
void PlayCue66();
void PlayChangeCue();         // a change: of looks, a double, a transformation, a status inflicted
void PlayCue68();
void PlayCue69();
void PlayCue70();
void PlayCue71();
void PlayCue72();
void PlayCue73();
void PlayCue74();
void PlayCue75();
void PlayCue76();
void PlayCue77();
void PlayCue56OrCritical(int critical);
void PlayCue57OrCritical(int critical);
void PlayCue59OrCritical(int critical);
void PlayCue60OrCritical(int critical);
void PlayCue26OrCritical(int critical);
void PlayCue42AndWait();
void PlayCue43AndWait();
void PlayCue44AndWait();
void PlayCue45AndWait();
void PlayCue46AndWait();
void PlayCue47AndWait();
void PlayCue48AndWait();
void PlayCue49AndWait();
void PlayCue50AndWait();
