/*
 * Walks the sound system's linked list of playing sounds from its head and prints those not yet
 * done, telling effects from music.
 */
#include "shell/dump/SoundDump.h"

#include <cstdio>

#include "engine/sound/SoundSystem.h"

void PrintSounds() {
  std::printf("[sounds]\n");
  const SoundSystem* system = GetSoundSystem();
  if (system == nullptr) return;
  for (const PtrListNode* node = system->playing.head; node != nullptr; node = node->next) {
    const auto* sound = static_cast<const PlayingSound*>(node->item);
    if (sound->done) continue;
    std::printf("sound %d key %d %s\n", sound->soundNumber, sound->key, sound->effect ? "effect" : "music");
  }
}
