#pragma once
// A sound of any length played through a two-second ring that is refilled
// half by half: each half holds one second of the sound's own format. The
// notifications at the start of each half tell when the other half has been
// played and may be refilled.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/SoundDevice.h"

// A device wrapper's failure: flag, result code and the step that failed.
struct SoundError {
  int flag = 0;
  int result = 0;
  int step = 0;
};

// Step codes of the stream buffers.
inline constexpr int StreamStepCreate = 300;
inline constexpr int StreamStepNotify = 302;
inline constexpr int StreamStepPlay = 304;
inline constexpr int StreamStepStop = 305;
inline constexpr int StreamStepVolume = 308;
inline constexpr int StreamStepLock = 315;
inline constexpr int StreamStepUnlock = 316;

struct StreamBuffer {
  std::unique_ptr<SoundBuffer> buffer;
  std::uint32_t notifyOffsets[2] = {};
  int nextHalf = 0;          // the notification expected next
  int playing = 0;
  int loop = 0;
  int state = 0;             // 1 playing, 2 stopped
  std::uint8_t silence = 0;  // 128 for 8-bit sound, else 0
  std::uint32_t halfSize = 0;
  int notifyCount = 2;
  std::vector<std::uint8_t> staging;  // one half, filled before it is written
  WaveFormat format;
  std::uint32_t dataLength = 0;
  std::uint32_t loopStart = 0;
  std::uint32_t loopEnd = 0;
  std::uint32_t loopLength = 0;
  SoundError error;
};

// Makes the ring (2 x the format's bytes per second) filled with silence,
// with notifications at its start and its middle, and a silent staging
// block; any previous buffer is released first. Returns 1 or 0.
int CreateStreamBuffer(StreamBuffer& stream, SoundDevice& device, const WaveFormat& format,
                       std::uint32_t dataLength);
int PlayStream(StreamBuffer& stream);
int StopStream(StreamBuffer& stream);
int SetStreamVolume(StreamBuffer& stream, int volume);
// Loops over the data from `start` to `end` (0: the data's end).
void SetStreamLoop(StreamBuffer& stream, std::uint32_t start, std::uint32_t end);
// Zero-wait look at the notifications. *refill = 1 when the half after the
// signalled notification has been played out and may be rewritten; then
// *eventIndex names the notification for WriteStreamHalf. Returns 0 only
// when the stream has no buffer to look at while it plays.
int PollStream(StreamBuffer& stream, int* refill, int* eventIndex);
// Copies the staging block into the half after notification `eventIndex`.
int WriteStreamHalf(StreamBuffer& stream, int eventIndex);
void FillStagingSilence(StreamBuffer& stream);
void ReleaseStream(StreamBuffer& stream);
