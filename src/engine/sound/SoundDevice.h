#pragma once
// Our own stand-in for the sound card interface the game streams through: a
// device that mixes any number of secondary buffers into one 44,100 Hz,
// 16-bit stereo output, and the secondary buffers themselves: a ring of
// sample bytes in the sound's own format with a play cursor and a write
// cursor, lock and unlock, a volume in hundredths of a decibel and position
// notifications that the game polls without waiting.
//
// The mixer runs on the audio device's thread; everything else runs on the
// main thread. One mutex guards all buffer state. Without an output device
// (headless runs, a machine without sound) the play cursors move on by the
// game's millisecond clock, so streams refill and end exactly as they would
// when heard.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The format of a sound's sample data as a .WAV file gives it.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;
};

inline constexpr std::uint16_t WaveFormatPcm = 1;
inline constexpr std::uint16_t WaveFormatExtensible = 0xFFFE;

// True for the formats the mixer converts: PCM, 8 or 16 bits, one or two
// channels, 1,000 to 192,000 frames a second, with block size and byte rate
// that agree with those.
bool MixableFormat(const WaveFormat& format);

// Volumes in hundredths of a decibel.
inline constexpr int VolumeSilent = -10000;
inline constexpr int VolumeFull = 0;
// Linear gain of a volume, 10^(v / 2000), in 1/32768 steps; 0 when silent.
std::int32_t VolumeGain(int volume);

// The vector width the mixer's blending of resampled sounds runs at: the
// widest the processor offers, chosen once; every width mixes the same
// samples. Tests choose each width the processor has in turn.
enum class MixWidth { Baseline, Avx2 };
bool MixWidthAvailable(MixWidth width);
MixWidth CurrentMixWidth();
// Returns false, changing nothing, for a width the processor lacks.
bool SetMixWidth(MixWidth width);

class SoundDevice;

// A secondary buffer. Made by SoundDevice::CreateBuffer; all its operations
// are safe against the mixer thread.
class SoundBuffer {
 public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  std::uint32_t Size() const { return size_; }
  const WaveFormat& Format() const { return format_; }

  // Starts playing from the current play cursor; a looping buffer wraps at
  // its end, another stops there.
  void Play(bool looping);
  void Stop();
  bool Playing();
  // Volume in hundredths of a decibel, limited to -10,000 .. 0.
  void SetVolume(int volume);
  int Volume();
  // Play cursor: the next byte the mixer takes. Write cursor: the first byte
  // it is safe to write; the bytes between are already on their way out.
  void GetCurrentPosition(std::uint32_t* play, std::uint32_t* write);
  void SetCurrentPosition(std::uint32_t play);
  // Sets the byte offsets whose playing signals a notification (an event
  // with automatic reset, not signalled at first). At most 8.
  bool SetNotificationPositions(const std::uint32_t* offsets, int count);
  // The lowest signalled notification, which is reset; -1 when none is
  // signalled. Never waits.
  int TakeNotification();
  // Lends out `bytes` bytes from `offset` (wrapping at the end) as one or two
  // blocks; nothing reaches the buffer before Unlock. False when the range is
  // bad or a lock is already out.
  bool Lock(std::uint32_t offset, std::uint32_t bytes, void** block1, std::uint32_t* bytes1, void** block2,
            std::uint32_t* bytes2);
  bool Unlock();

 private:
  friend class SoundDevice;
  SoundBuffer(SoundDevice& device, const WaveFormat& format, std::uint32_t size);
  // Mixer side, under the device lock: adds `frames` output frames to `acc`.
  void MixInto(std::int32_t* acc, int frames);
  template <int Bits, int Channels, bool Resample, bool Full>
  void MixFrames(std::int32_t* acc, int frames);

  SoundDevice& device_;
  WaveFormat format_;
  std::uint32_t size_ = 0;
  std::uint32_t frameCount_ = 0;  // size_ / block
  std::vector<std::uint8_t> bytes_;
  std::uint64_t position_ = 0;     // play position in frames, 32.32 fixed point
  std::uint64_t step_ = 0;         // source frames per output frame, 32.32
  bool playing_ = false;
  bool looping_ = false;
  int volume_ = VolumeFull;
  std::int32_t gain_ = 32768;
  struct Notification {
    std::uint32_t frame = 0;
    bool signalled = false;
  };
  std::vector<Notification> notifications_;
  // Lock state (main thread only).
  std::vector<std::uint8_t> lent_;
  std::uint32_t lentOffset_ = 0;
  bool locked_ = false;
};

class SoundDevice {
 public:
  SoundDevice();
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Opens the audio output when there is one (never for the headless
  // backend). Returns true either way: without output the device keeps time
  // by the clock and is silent.
  bool Open();
  void Close();
  bool HasOutput() const { return output_; }

  // A buffer of `bytes` bytes (rounded down to whole frames) in `format`,
  // holding silence; null when the format cannot be mixed or the size is 0.
  std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, std::uint32_t bytes);

  // Mixes `frames` stereo frames of every playing buffer into `out` and moves
  // their play cursors on.
  void Mix(std::int16_t* out, int frames);
  // Without an output: moves the play cursors on by the time passed since
  // the last call (at most ten seconds at once). Does nothing with an output.
  void Advance();
  // Output frames mixed at a time; the write cursor leads the play cursor
  // by that much.
  static constexpr int LeadFrames = 1024;

 private:
  friend class SoundBuffer;
  static void MixCallback(void* user, std::int16_t* out, int frames);
  void MixLocked(std::int16_t* out, int frames);

  std::mutex mutex_;
  std::vector<SoundBuffer*> buffers_;
  std::vector<std::int32_t> acc_;
  bool output_ = false;
  bool clockStarted_ = false;
  std::uint32_t lastClock_ = 0;
  std::uint32_t carry_ = 0;  // millisecond remainder, in 1/1000 frames
};
