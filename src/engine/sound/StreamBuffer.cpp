/*
 * Runs one device buffer as a ring of two halves and tells the caller when a half may be
 * overwritten. CreateStreamBuffer comes first, then the caller fills the staging block, writes it
 * with WriteStreamHalf and calls PlayStream. After that, a refill reported by PollStream is
 * answered by filling staging again and writing it with the same event index. Failures are kept in
 * the stream's error field, the latest replacing the one before.
 */
#include "engine/sound/StreamBuffer.h"

#include <cstring>

namespace {

void Fail(StreamBuffer& stream, int step, int result = -1) {
  stream.error.flag = 1;
  stream.error.result = result;
  stream.error.step = step;
}

int WriteAt(StreamBuffer& stream, std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t count) {
  void* block1 = nullptr;
  void* block2 = nullptr;
  std::uint32_t bytes1 = 0;
  std::uint32_t bytes2 = 0;
  if (!stream.buffer->Lock(offset, count, &block1, &bytes1, &block2, &bytes2)) {
    Fail(stream, StreamStepLock);
    return 0;
  }
  // A lock that runs over the end of the ring comes back as two blocks; the second continues the
  // source where the first stopped.
  std::memcpy(block1, bytes, bytes1);
  if (block2 != nullptr) std::memcpy(block2, bytes + bytes1, bytes2);
  if (!stream.buffer->Unlock()) {
    Fail(stream, StreamStepUnlock);
    return 0;
  }
  return 1;
}

}  // namespace

int CreateStreamBuffer(StreamBuffer& stream, SoundDevice& device, const WaveFormat& format,
                       std::uint32_t dataLength) {
  ReleaseStream(stream);
  stream.error = SoundError{};
  // For 16-bit mono at 22050 Hz, a second is 44100 bytes: the ring takes 88200 and the
  // notifications stand at 0 and 44100.
  stream.buffer = device.CreateBuffer(format, 2 * format.avgBytesPerSec);
  if (!stream.buffer) {
    Fail(stream, StreamStepCreate);
    return 0;
  }
  stream.format = format;
  stream.halfSize = format.avgBytesPerSec;
  // 8-bit samples are unsigned with their middle at 128; 16-bit samples are signed around 0.
  stream.silence = format.bitsPerSample == 8 ? 128 : 0;
  // The ring starts silent: a new device buffer holds silence already, so
  // nothing is written here (two seconds of sound copied in and out of a
  // lock cost the frame that starts a piece of music a few milliseconds).
  stream.notifyCount = 2;
  stream.notifyOffsets[0] = 0;
  stream.notifyOffsets[1] = stream.halfSize;
  if (!stream.buffer->SetNotificationPositions(stream.notifyOffsets, stream.notifyCount)) {
    Fail(stream, StreamStepNotify);
    return 0;
  }
  stream.nextHalf = 0;
  stream.staging.assign(stream.halfSize, stream.silence);
  stream.dataLength = dataLength;
  stream.loop = 0;
  stream.playing = 0;
  stream.state = 0;
  return 1;
}

int PlayStream(StreamBuffer& stream) {
  if (!stream.buffer) {
    Fail(stream, StreamStepPlay);
    return 0;
  }
  stream.buffer->Play(true);
  // PollStream looks at the device only while this is set, and ReleaseStream uses it to decide
  // whether to stop the buffer.
  stream.playing = 1;
  stream.state = 1;
  return 1;
}

int StopStream(StreamBuffer& stream) {
  if (!stream.buffer) {
    Fail(stream, StreamStepStop);
    return 0;
  }
  stream.buffer->Stop();
  stream.playing = 0;
  stream.state = 2;
  return 1;
}

int SetStreamVolume(StreamBuffer& stream, int volume) {
  if (!stream.buffer) {
    Fail(stream, StreamStepVolume);
    return 0;
  }
  stream.buffer->SetVolume(volume < VolumeSilent ? VolumeSilent : volume > VolumeFull ? VolumeFull : volume);
  return 1;
}

// Call after CreateStreamBuffer, which resets the loop and sets the data length used for an end of
// 0.
void SetStreamLoop(StreamBuffer& stream, std::uint32_t start, std::uint32_t end) {
  stream.loopStart = start;
  stream.loopEnd = end == 0 ? stream.dataLength : end;
  stream.loop = 1;
  // An end at or before the start gives 0 instead of wrapping round as an unsigned difference.
  stream.loopLength = stream.loopEnd > stream.loopStart ? stream.loopEnd - stream.loopStart : 0;
}

int PollStream(StreamBuffer& stream, int* refill, int* eventIndex) {
  *refill = 0;
  if (!stream.playing) return 1;
  if (!stream.buffer) return 0;
  const int signalled = stream.buffer->TakeNotification();
  if (signalled < 0) return 1;
  *eventIndex = signalled;
  // The two notifications are expected in turn, 0, 1, 0, 1; any other is passed over.
  if (signalled != stream.nextHalf) return 1;
  std::uint32_t play = 0;
  std::uint32_t write = 0;
  stream.buffer->GetCurrentPosition(&play, &write);
  // The half after the signalled position is the one just played out; it
  // may be rewritten unless the device is still committed inside it.
  const std::uint32_t start = signalled == 0 ? stream.halfSize : 0;
  const std::uint32_t end = start + stream.halfSize;
  // With halves of 44100 and notification 0, the half to refill is 44100 to 88199. A write cursor
  // at 3000 has left it, so it may be refilled; one at 87000 is still inside.
  if (write < start || write >= end) {
    *refill = 1;
    stream.nextHalf = (stream.nextHalf + 1) % stream.notifyCount;
  }
  return 1;
}

int WriteStreamHalf(StreamBuffer& stream, int eventIndex) {
  if (!stream.buffer) return 0;
  // Notification 0 selects the second half and 1 the first, which is why the very first block is
  // written with index 1.
  const std::uint32_t offset = eventIndex == 0 ? stream.halfSize : 0;
  return WriteAt(stream, offset, stream.staging.data(), stream.halfSize);
}

void FillStagingSilence(StreamBuffer& stream) {
  std::memset(stream.staging.data(), stream.silence, stream.staging.size());
}

void ReleaseStream(StreamBuffer& stream) {
  // Also called on streams that have no buffer, such as a fresh one in CreateStreamBuffer.
  if (stream.buffer && stream.playing) stream.buffer->Stop();
  stream.buffer.reset();
  stream.staging.clear();
  // clear() alone would keep the memory allocated.
  stream.staging.shrink_to_fit();
  stream.playing = 0;
}
