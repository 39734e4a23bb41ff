/*
 * Chooses the music for the party's place and plays short sounds for field events. Both start from
 * deluxe numbers, which EditionSoundId turns into the edition's own before StartSound gets them,
 * and a negative number plays nothing. Music names its channel, while the cues leave the channel
 * to the default.
 */
#include "field/music/FieldMusic.h"

#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "field/nav/Navigation.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"

namespace {
constexpr int kMusicChannel = 0;
constexpr int kDungeonTypeLabyrinth = 1;

void Cue(int deluxeSound) {
  const int n = EditionSoundId(deluxeSound);
  if (n >= 0) StartSound(n);
}
}  // namespace

int FieldMusicNumber() {
  switch (LocationKind) {
    case LocationWorldMap:
      // Asked before the option, so the choice of world map tune has no effect in the second
      // world.
      if (WorkingWorldIsNotMain()) return MusicSecondWorld;
      return OptionWorldMapMusic() != 0 ? MusicWorldMapSecondTune : MusicWorldMap;
    case LocationDungeon: {
      if (WorkingWorldIsNotMain()) return MusicSecondWorldDungeon;
      const DungeonRecord* d = CurrentDungeon();
      // A missing dungeon record counts as type 0 and gets the ordinary dungeon music.
      const int type = d != nullptr ? d->type : 0;
      if (type == kDungeonTypeLabyrinth) return MusicLabyrinth;
      if (type == DungeonTypeTower) return MusicTower;
      return MusicDungeon;
    }
    case LocationTown:
      return MusicTown;
    default:
      return -1;
  }
}

void FieldMusic() {
  const int deluxe = FieldMusicNumber();
  // The -1 for a place without music is kept away from EditionSoundId.
  const int n = deluxe >= 0 ? EditionSoundId(deluxe) : -1;
  if (n >= 0) StartSound(n, nullptr, kMusicChannel);
}

void PlayDiscoverySound() { Cue(SoundDiscovery); }
void PlayUnlockSound() { Cue(SoundUnlock); }
void PlayPitFallSound() { Cue(SoundPitFall); }
void PlayAlarmTrapSound() { Cue(SoundAlarmTrap); }
void PlayArrowTrapSound() { Cue(SoundArrowTrap); }
void PlayExplosiveTrapSound() { Cue(SoundExplosiveTrap); }
void PlayPoisonGasSound() { Cue(SoundPoisonGasTrap); }
void PlayWarpSound() { Cue(SoundWarp); }
void PlayWallCrumbleSound() { Cue(SoundWallCrumbles); }
void PlayPathOpensSound() { Cue(SoundPathOpens); }
void PlayStepSound() { Cue(SoundStep); }
