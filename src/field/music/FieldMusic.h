#pragma once
// The field's music and the sound cues of what happens on the field.

// Sound numbers (deluxe numbering; EditionSoundId gives the edition's own).
inline constexpr int MusicWorldMap = 3;
inline constexpr int MusicWorldMapSecondTune = 4;
inline constexpr int MusicTown = 8;
inline constexpr int MusicDungeon = 15;
inline constexpr int MusicLabyrinth = 16;  // dungeon type 1
inline constexpr int MusicTower = 17;      // dungeon type 4
inline constexpr int MusicSecondWorld = 23;
inline constexpr int MusicSecondWorldDungeon = 24;

inline constexpr int SoundDiscovery = 81;
inline constexpr int SoundUnlock = 82;
inline constexpr int SoundPitFall = 83;
inline constexpr int SoundAlarmTrap = 84;
inline constexpr int SoundArrowTrap = 85;
inline constexpr int SoundExplosiveTrap = 86;
inline constexpr int SoundPoisonGasTrap = 87;
inline constexpr int SoundWarp = 88;
inline constexpr int SoundWallCrumbles = 89;
inline constexpr int SoundPathOpens = 90;
inline constexpr int SoundStep = 94;

// The music of the party's place (deluxe numbering), -1 outside the field.
int FieldMusicNumber();
// Starts the place's music in the music channel; a piece already playing
// there simply continues.
void FieldMusic();

// The cues, each played once.
void PlayDiscoverySound();
void PlayUnlockSound();
void PlayPitFallSound();
void PlayAlarmTrapSound();
void PlayArrowTrapSound();
void PlayExplosiveTrapSound();
void PlayPoisonGasSound();
void PlayWarpSound();
void PlayWallCrumbleSound();
void PlayPathOpensSound();
void PlayStepSound();
