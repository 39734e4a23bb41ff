#pragma once
// Decodes the pictures of a movie file one by one: the stand-in for the
// system's movie file functions. Any container and codec FFmpeg reads will
// do; the sample movies are AVI files.

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

struct VideoInfo {
  int width = 0;
  int height = 0;
  int frameCount = 0;
  // Frame rate as the fraction rate / scale (0 / 0 when the file gives none).
  std::uint32_t rate = 0;
  std::uint32_t scale = 0;
};

class VideoDecoder {
 public:
  // Opens a game path (see Files.h). Null when the file cannot be read, has
  // no video stream, or its pictures are of no usable size.
  static std::unique_ptr<VideoDecoder> Open(const char* gamePath);
  // The same from a whole file image held in memory (kept by the decoder).
  static std::unique_ptr<VideoDecoder> OpenBytes(std::vector<std::uint8_t> bytes);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  const VideoInfo& Info() const { return info_; }
  // Decodes picture `frame` (0 = the first) as 24-bit B, G, R rows, top row
  // first, `stride` bytes apart, into `bits` (Info().width x height). False
  // when the picture cannot be decoded; `bits` may then be partly written.
  bool DecodeFrame(int frame, std::uint8_t* bits, int stride);

 private:
  struct Impl;
  explicit VideoDecoder(std::unique_ptr<Impl> impl);
  static std::unique_ptr<VideoDecoder> Start(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  VideoInfo info_;
};

}  // namespace plat
