/*
 * Opens a video through the platform decoder and decodes single frames on demand into the reader's
 * own image. Opening copies the stream's figures into the reader and hands it the decoder.
 * Fetching remembers which frame the image holds, so asking for the same one again costs no
 * decoding.
 */
#include "engine/movie/AviReader.h"

#include "platform/VideoDecoder.h"

struct AviReaderState {
  std::unique_ptr<plat::VideoDecoder> decoder;
  int fetched = -1;  // the frame now in reader.frame
};

int OpenAviFile(AviReader& reader, const char* path) {
  CloseAvi(reader);
  auto decoder = plat::VideoDecoder::Open(path);
  if (!decoder) return 0;
  const plat::VideoInfo& info = decoder->Info();
  reader.frameWidth = info.width;
  reader.frameHeight = info.height;
  reader.frameCount = info.frameCount;
  reader.rate = info.rate;
  reader.scale = info.scale;
  reader.currentFrame = 0;
  reader.state = std::make_shared<AviReaderState>();
  reader.state->decoder = std::move(decoder);
  return 1;
}

int GetAviFrame(AviReader& reader, int frame) {
  // With 30 frames, a request for 30 or -1 is ignored and the current frame is fetched instead.
  if (frame >= 0 && frame < reader.frameCount) reader.currentFrame = frame;
  if (!reader.state || reader.frameCount <= 0) return 0;
  AviReaderState& state = *reader.state;
  if (state.fetched == reader.currentFrame && !reader.frame.Empty()) return 1;
  if (reader.frame.width != reader.frameWidth || reader.frame.height != reader.frameHeight)
    reader.frame.Resize(reader.frameWidth, reader.frameHeight);
  if (!state.decoder->DecodeFrame(reader.currentFrame, reader.frame.bits.data(), reader.frame.stride)) {
    // Forgetting the frame makes the next call decode again.
    state.fetched = -1;
    return 0;
  }
  state.fetched = reader.currentFrame;
  return 1;
}

void CloseAvi(AviReader& reader) { reader = AviReader{}; }

double AviFrameRate(const AviReader& reader) {
  return reader.scale != 0 ? static_cast<double>(reader.rate) / reader.scale : 0.0;
}
