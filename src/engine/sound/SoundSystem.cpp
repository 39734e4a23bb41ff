/*
 * Keeps a list of playing sounds behind one published system pointer and moves them on once a
 * frame. StartSound only appends a record. The next UpdateSounds opens the wave file, makes the
 * stream and plays it, and later calls read one more second whenever the stream reports a half
 * played out. Failure and the end of the data both just set `done`; the sweep in UpdateSounds then
 * frees the record. The tables must be set before a started sound is first updated, or it ends
 * unheard.
 */
#include "engine/sound/SoundSystem.h"

#include <algorithm>

#include "engine/common/TaskScheduler.h"

namespace {

// Not owned: SetSoundSystem stores the caller's pointer, and ReleaseSoundSystem clears it without
// freeing the system.
SoundSystem* g_system = nullptr;

PlayingSound* SoundOf(PtrListNode* node) { return static_cast<PlayingSound*>(node->item); }

// Frees the stream, the list node and the record together, so neither the node nor the sound may
// be used afterwards. A sound not yet opened has no buffer; StopStream then returns 0, which is
// ignored here.
void FreeSound(SoundSystem& system, PtrListNode* node) {
  PlayingSound* sound = SoundOf(node);
  StopStream(sound->stream);
  ReleaseStream(sound->stream);
  PtrListRemove(system.playing, node);
  delete sound;
}

// Also finds a sound that is done but not yet swept, so callers that care must test `done`
// themselves.
PtrListNode* FindById(SoundSystem& system, int id) {
  for (PtrListNode* node = system.playing.head; node != nullptr; node = node->next)
    if (SoundOf(node)->id == id) return node;
  return nullptr;
}

// Fills the staging block with the sound's next second: silence first, then
// as much data as there is. A looping sound wraps at its loop end; one whose
// loop yields no data at all (an empty data chunk, a file cut short after it
// was opened) stops looping instead of reading for ever, and ends like a
// sound that plays once. A sound that plays once counts the refills made
// after its data ran out; the second one ends it.
void ReadNextData(PlayingSound& sound) {
  StreamBuffer& stream = sound.stream;
  WaveReader& reader = sound.reader;
  FillStagingSilence(stream);
  std::uint8_t* staging = stream.staging.data();
  const std::uint32_t half = stream.halfSize;
  if (stream.loop) {
    std::uint32_t filled = 0;
    int emptyReads = 0;
    while (filled < half) {
      // The reader counts in file positions, the loop bounds in bytes from the start of the data.
      std::uint32_t at = reader.readPosition - reader.dataOffset;
      if (at >= stream.loopEnd) {
        SeekWave(reader, stream.loopStart);
        at = stream.loopStart;
      }
      // With half 22050 and a loop of 0 to 30000, the second refill starts at 22050 and takes 7950
      // bytes, wraps, then takes the other 14100 from the loop start.
      const std::uint32_t want = std::min(half - filled, stream.loopEnd > at ? stream.loopEnd - at : 0u);
      std::uint32_t got = 0;
      if (want > 0 && ReadWave(reader, staging + filled, want, &got) == 0) got = 0;
      if (got == 0) {
        if (++emptyReads >= 2) {
          stream.loop = 0;
          break;
        }
        // An empty read can also mean that the loop end lies past the data, so one restart from
        // the loop start is tried before giving up.
        SeekWave(reader, stream.loopStart);
        continue;
      }
      // Only two empty reads in a row stop the loop.
      emptyReads = 0;
      filled += got;
    }
    if (stream.loop) return;
    // The loop broke off after some data was stored. That block is still played and not counted as
    // silent; the next refill takes the path below.
    if (filled > 0) return;
  }
  std::uint32_t got = 0;
  const std::uint32_t left = WaveDataLeft(reader);
  if (left > 0 && ReadWave(reader, staging, std::min(left, half), &got) != 0 && got > 0) return;
  if (++sound.endedCount >= 2) sound.done = 1;
}

void StartPlaying(SoundSystem& system, PlayingSound& sound) {
  const int number = sound.soundNumber;
  // Both tables are taken to have tableCount entries, so the same limit checks the sound number
  // here and the row's file index below.
  if (system.params == nullptr || system.fileNames == nullptr || number < 0 || number >= system.tableCount) {
    sound.done = 1;
    return;
  }
  const SoundParamRow& row = system.params[number];
  if (row.fileIndex < 0 || row.fileIndex >= system.tableCount ||
      OpenWave(sound.reader, system.fileNames[row.fileIndex].data()) == 0 ||
      CreateStreamBuffer(sound.stream, system.device, sound.reader.format, sound.reader.dataLength) == 0) {
    sound.done = 1;
    return;
  }
  SeekWave(sound.reader, 0);
  // Must follow CreateStreamBuffer, which clears the loop flag and stores the data length that an
  // end of 0 stands for. It must precede the first read, which already wraps a sound shorter than
  // a second.
  if (row.loop == 1) SetStreamLoop(sound.stream, 0, 0);
  ReadNextData(sound);
  // Notification 1 precedes the first half.
  if (WriteStreamHalf(sound.stream, 1) == 0 || PlayStream(sound.stream) == 0) sound.done = 1;
}

void ApplyVolume(PlayingSound& sound) {
  // A sound that failed to open may have no buffer. Muting leaves `volume` untouched, so unmuting
  // brings the old level back at the next update.
  if (sound.stream.buffer) SetStreamVolume(sound.stream, sound.mute ? VolumeSilent : sound.volume);
}

}  // namespace

int InitSoundSystem(SoundSystem& system) {
  system.deviceError = SoundError{};
  system.device.Open();
  system.nextId = 0;
  system.musicMuteDefault = 0;
  system.effectsMuteDefault = 0;
  return 1;
}

// Keeps the pointers only: both arrays must hold `count` entries and stay alive until
// ClearSoundTables.
void SetSoundTables(SoundSystem& system, const SoundFileName* fileNames, const SoundParamRow* params, int count) {
  system.fileNames = fileNames;
  system.params = params;
  system.tableCount = count;
}

void ClearSoundTables(SoundSystem& system) {
  system.fileNames = nullptr;
  system.params = nullptr;
  system.tableCount = 0;
}

void SetSoundSystem(SoundSystem* system) { g_system = system; }
SoundSystem* GetSoundSystem() { return g_system; }

void ReleaseSoundSystem() {
  // Has to come first, since StopAllSounds finds the list through g_system.
  StopAllSounds();
  g_system = nullptr;
}

// Works on the system passed in, because g_system may already be null by now. The sounds go before
// the device closes, as their buffers were made by it.
void ShutdownSoundSystem(SoundSystem& system) {
  while (system.playing.tail != nullptr) FreeSound(system, system.playing.tail);
  system.device.Close();
}

// Touches no file, so a return of 1 means the sound is queued, not that it can be played. With key
// 0 and number 3 in the list, asking for 3 again returns the old id, while asking for 5 frees the
// old record and appends a new one. On a return of 0, *id is left unwritten.
int StartSound(int soundNumber, int* id, int key) {
  SoundSystem* system = g_system;
  if (system == nullptr) return 0;
  if (key != -1) {
    for (PtrListNode* node = system->playing.head; node != nullptr; node = node->next) {
      PlayingSound* sound = SoundOf(node);
      if (sound->key != key) continue;
      if (sound->soundNumber == soundNumber) {
        if (id != nullptr) *id = sound->id;
        return 1;
      }
      FreeSound(*system, node);
      // The node is gone, so the walk may not go on to node->next.
      break;
    }
  }
  auto* sound = new PlayingSound;
  sound->id = system->nextId++;
  sound->key = key;
  sound->effect = key == -1 ? 1 : 0;
  sound->soundNumber = soundNumber;
  // New sounds take over the current switch, so muting also holds for those started later.
  sound->mute = sound->effect ? system->effectsMuteDefault : system->musicMuteDefault;
  if (PtrListAppend(system->playing, sound) == 0) {
    delete sound;
    return 0;
  }
  if (id != nullptr) *id = sound->id;
  return 1;
}

void StopSound(int id) {
  if (g_system == nullptr) return;
  if (PtrListNode* node = FindById(*g_system, id)) FreeSound(*g_system, node);
}

void StopAllSounds() {
  if (g_system == nullptr) return;
  while (g_system->playing.tail != nullptr) FreeSound(*g_system, g_system->playing.tail);
}

int GetSoundState(int id) {
  if (g_system == nullptr) return 1;
  PtrListNode* node = FindById(*g_system, id);
  return (node == nullptr || SoundOf(node)->done) ? 1 : 0;
}

int SoundEndWaitFrames(int id) {
  // A stream plays two silent halves of a second each after its data
  // before it counts as ended; one second more covers a late update.
  constexpr int kFramesPerSecond = 60;
  constexpr std::uint32_t kSecondsAfterData = 3;
  constexpr std::uint32_t kLongestWaitSeconds = 24 * 60 * 60;
  // An unopened sound has no byte rate yet and gets these three seconds alone. Once open, 100000
  // bytes at 22050 a second give 4 whole seconds and a rest, so 5 + 3 = 8 seconds or 480 frames.
  std::uint32_t seconds = kSecondsAfterData;
  if (g_system != nullptr)
    if (PtrListNode* node = FindById(*g_system, id)) {
      const WaveReader& reader = SoundOf(node)->reader;
      const std::uint32_t rate = reader.format.avgBytesPerSec;
      if (rate > 0) seconds += reader.dataLength / rate + (reader.dataLength % rate != 0 ? 1 : 0);
    }
  // The limit is applied before multiplying: 86400 * 60 is 5184000 and fits an int, while a
  // damaged header with a tiny byte rate could overflow the product.
  return static_cast<int>(std::min(seconds, kLongestWaitSeconds) * kFramesPerSecond);
}

int WaitSoundEnd(int id) {
  for (int frame = 0; GetSoundState(id) == 0; ++frame) {
    // The limit is worked out anew each frame because it grows once UpdateSounds has opened the
    // file. A looping sound does not end by itself, so waiting for one runs to the limit and
    // returns 0.
    if (!InTask() || frame >= SoundEndWaitFrames(id)) return 0;
    WaitFrames(1);
  }
  return 1;
}

void SetMusicVolume(int percent) {
  if (g_system == nullptr) return;
  percent = std::clamp(percent, 0, 100);
  // Linear in decibels: 100 percent gives 0, 50 gives -5000 and 0 gives -10000. UpdateSounds
  // passes the value to the device.
  for (PtrListNode* node = g_system->playing.head; node != nullptr; node = node->next)
    if (!SoundOf(node)->effect) SoundOf(node)->volume = percent * 100 - 10000;
}

void MuteMusic(int mute) {
  if (g_system == nullptr) return;
  for (PtrListNode* node = g_system->playing.head; node != nullptr; node = node->next)
    if (!SoundOf(node)->effect) SoundOf(node)->mute = mute;
  g_system->musicMuteDefault = mute;
}

void MuteEffects(int mute) {
  if (g_system == nullptr) return;
  for (PtrListNode* node = g_system->playing.head; node != nullptr; node = node->next)
    if (SoundOf(node)->effect) SoundOf(node)->mute = mute;
  g_system->effectsMuteDefault = mute;
}

void UpdateSounds() {
  SoundSystem* system = g_system;
  if (system == nullptr) return;
  // Refills come first, so a sound whose second silent refill falls in this call is swept just
  // below.
  for (PtrListNode* node = system->playing.head; node != nullptr; node = node->next) {
    PlayingSound& sound = *SoundOf(node);
    if (!sound.started || sound.done) continue;
    ApplyVolume(sound);
    int refill = 0;
    int eventIndex = 0;
    PollStream(sound.stream, &refill, &eventIndex);
    if (refill) {
      ReadNextData(sound);
      // The same index that PollStream reported picks the half to overwrite; the other half is
      // being played.
      WriteStreamHalf(sound.stream, eventIndex);
    }
  }
  for (PtrListNode* node = system->playing.tail; node != nullptr;) {
    // Read before FreeSound, which removes the node.
    PtrListNode* previous = node->previous;
    if (SoundOf(node)->done) FreeSound(*system, node);
    node = previous;
  }
  // New sounds start last, so they are first polled on the next call. One that fails here is
  // already done and stays in the list until that call's sweep.
  for (PtrListNode* node = system->playing.head; node != nullptr; node = node->next) {
    PlayingSound& sound = *SoundOf(node);
    if (sound.started) continue;
    StartPlaying(*system, sound);
    ApplyVolume(sound);
    sound.started = 1;
  }
}
