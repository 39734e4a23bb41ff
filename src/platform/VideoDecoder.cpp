#include "platform/VideoDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Files.h"
#include "platform/MovieLibraries.h"

namespace plat {

namespace {

// Pictures larger than this are taken for a damaged header.
constexpr int MaxPictureSide = 2048;
// Packets read for one picture before giving up: a damaged file ends the
// movie instead of keeping the frame loop busy.
constexpr int MaxPacketsPerPicture = 2048;
// No single block FFmpeg allocates for a movie may be larger than this: a
// length in a damaged header must not allocate gigabytes (the largest
// picture the game takes needs 12 MiB).
constexpr std::size_t MaxBlockBytes = 64u << 20;
// The in-memory reader's block size.
constexpr int MemoryBlockBytes = 4096;

// The movie functions; called only after a decoder was opened, which loads
// them.
const MovieLibraries& Ff() { return *LoadMovieLibraries(); }

}  // namespace

// A file image in memory, read through FFmpeg's custom input. (Outside the
// anonymous namespace: the decoder's state, declared in the header, holds
// one.)
struct MovieMemoryInput {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;

  static int Read(void* opaque, std::uint8_t* buf, int size) {
    auto* in = static_cast<MovieMemoryInput*>(opaque);
    const std::size_t left = in->bytes.size() - in->at;
    const std::size_t n = std::min(left, static_cast<std::size_t>(size > 0 ? size : 0));
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buf, in->bytes.data() + in->at, n);
    in->at += n;
    return static_cast<int>(n);
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* in = static_cast<MovieMemoryInput*>(opaque);
    const auto size = static_cast<std::int64_t>(in->bytes.size());
    if ((whence & AVSEEK_SIZE) != 0) return size;
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = static_cast<std::int64_t>(in->at); break;
      case SEEK_END: base = size; break;
      default: return AVERROR(EINVAL);
    }
    if (offset > size || offset < -size) return AVERROR(EINVAL);
    const std::int64_t target = base + offset;
    if (target < 0 || target > size) return AVERROR(EINVAL);
    in->at = static_cast<std::size_t>(target);
    return target;
  }
};

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  // The scaler's output: FFmpeg's own frame buffer, with the row alignment
  // and the padding past the end that its vector code writes into.
  AVFrame* scaled = nullptr;
  std::unique_ptr<MovieMemoryInput> memory;
  AVIOContext* io = nullptr;
  int stream = -1;
  AVRational frameDuration{0, 1};  // one frame in stream time units, inverted rate
  std::int64_t startTime = 0;
  int lastIndex = -1;              // index of the last decoded picture, -1 unknown
  bool drained = false;            // end of file reached and the decoder flushed

  ~Impl() {
    Ff().sws_freeContext(scaler);
    Ff().av_frame_free(&scaled);
    Ff().av_packet_free(&packet);
    Ff().av_frame_free(&picture);
    Ff().avcodec_free_context(&codec);
    Ff().avformat_close_input(&format);
    if (io != nullptr) Ff().av_freep(&io->buffer);
    Ff().avio_context_free(&io);
  }

  // The next decoded picture in stream order; false at the end or on error.
  bool NextPicture(int& packetsLeft) {
    for (;;) {
      const int got = Ff().avcodec_receive_frame(codec, picture);
      if (got == 0) return true;
      if (got != AVERROR(EAGAIN)) return false;
      if (drained || packetsLeft-- <= 0) return false;
      const int read = Ff().av_read_frame(format, packet);
      if (read < 0) {
        drained = true;
        Ff().avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream) Ff().avcodec_send_packet(codec, packet);
      Ff().av_packet_unref(packet);
    }
  }

  int IndexOf(const AVFrame* frame) const {
    const std::int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE || frameDuration.num <= 0) return lastIndex + 1;
    const AVStream* s = format->streams[stream];
    return static_cast<int>(Ff().av_rescale_q(ts - startTime, s->time_base, frameDuration));
  }

  void Seek(int frame) {
    const AVStream* s = format->streams[stream];
    std::int64_t target = startTime;
    if (frameDuration.num > 0) target += Ff().av_rescale_q(frame, frameDuration, s->time_base);
    if (Ff().av_seek_frame(format, stream, target, AVSEEK_FLAG_BACKWARD) < 0) Ff().av_seek_frame(format, stream, startTime, AVSEEK_FLAG_BACKWARD);
    Ff().avcodec_flush_buffers(codec);
    drained = false;
    lastIndex = -1;
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const char* gamePath) {
  if (gamePath == nullptr) return nullptr;
  const std::string path = ResolveGamePath(gamePath);
  if (path.empty() || LoadMovieLibraries() == nullptr) return nullptr;
  Ff().av_log_set_level(AV_LOG_QUIET);  // failures are silent; a damaged movie just ends
  Ff().av_max_alloc(MaxBlockBytes);
  auto impl = std::make_unique<Impl>();
  if (Ff().avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr) < 0) return nullptr;
  return Start(std::move(impl));
}

std::unique_ptr<VideoDecoder> VideoDecoder::OpenBytes(std::vector<std::uint8_t> bytes) {
  if (LoadMovieLibraries() == nullptr) return nullptr;
  Ff().av_log_set_level(AV_LOG_QUIET);
  Ff().av_max_alloc(MaxBlockBytes);
  auto impl = std::make_unique<Impl>();
  impl->memory = std::make_unique<MovieMemoryInput>();
  impl->memory->bytes = std::move(bytes);
  auto* buffer = static_cast<std::uint8_t*>(Ff().av_malloc(MemoryBlockBytes));
  if (buffer == nullptr) return nullptr;
  impl->io = Ff().avio_alloc_context(buffer, MemoryBlockBytes, 0, impl->memory.get(), MovieMemoryInput::Read, nullptr,
                                MovieMemoryInput::Seek);
  if (impl->io == nullptr) {
    Ff().av_free(buffer);
    return nullptr;
  }
  impl->format = Ff().avformat_alloc_context();
  if (impl->format == nullptr) return nullptr;
  impl->format->pb = impl->io;
  impl->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure avformat_open_input frees the context (not the custom input).
  if (Ff().avformat_open_input(&impl->format, nullptr, nullptr, nullptr) < 0) return nullptr;
  return Start(std::move(impl));
}

std::unique_ptr<VideoDecoder> VideoDecoder::Start(std::unique_ptr<Impl> impl) {
  if (Ff().avformat_find_stream_info(impl->format, nullptr) < 0) return nullptr;
  const AVCodec* decoder = nullptr;
  impl->stream = Ff().av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (impl->stream < 0 || decoder == nullptr) return nullptr;
  AVStream* s = impl->format->streams[impl->stream];
  impl->codec = Ff().avcodec_alloc_context3(decoder);
  if (impl->codec == nullptr || Ff().avcodec_parameters_to_context(impl->codec, s->codecpar) < 0) return nullptr;
  impl->codec->thread_count = 1;  // the game keeps to its one thread
  if (Ff().avcodec_open2(impl->codec, decoder, nullptr) < 0) return nullptr;
  impl->picture = Ff().av_frame_alloc();
  impl->packet = Ff().av_packet_alloc();
  if (impl->picture == nullptr || impl->packet == nullptr) return nullptr;

  VideoInfo info;
  info.width = s->codecpar->width;
  info.height = s->codecpar->height;
  if (info.width <= 0 || info.height <= 0 || info.width > MaxPictureSide || info.height > MaxPictureSide) return nullptr;
  AVRational rate = s->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = s->r_frame_rate;
  if (rate.num > 0 && rate.den > 0) {
    info.rate = static_cast<std::uint32_t>(rate.num);
    info.scale = static_cast<std::uint32_t>(rate.den);
    impl->frameDuration = AVRational{rate.den, rate.num};
  }
  impl->startTime = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
  std::int64_t count = s->nb_frames;
  if (count <= 0 && s->duration > 0 && impl->frameDuration.num > 0)
    count = Ff().av_rescale_q(s->duration, s->time_base, impl->frameDuration);
  // A header may claim more pictures than the file indexes.
  const int indexed = Ff().avformat_index_get_entries_count(s);
  if (indexed > 0 && count > indexed) count = indexed;
  if (count < 0) count = 0;
  if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
  info.frameCount = static_cast<int>(count);
  std::unique_ptr<VideoDecoder> out(new VideoDecoder(std::move(impl)));
  out->info_ = info;
  return out;
}

bool VideoDecoder::DecodeFrame(int frame, std::uint8_t* bits, int stride) {
  Impl& d = *impl_;
  if (frame < 0 || bits == nullptr) return false;
  // Forward from the last picture when it is close; otherwise from the key
  // frame before the one asked for.
  if (d.lastIndex < 0 || frame <= d.lastIndex || frame - d.lastIndex > 32) d.Seek(frame);
  int packetsLeft = MaxPacketsPerPicture;
  while (d.NextPicture(packetsLeft)) {
    const int index = d.IndexOf(d.picture);
    d.lastIndex = index;
    if (index < frame) continue;
    const AVFrame* p = d.picture;
    if (p->width <= 0 || p->height <= 0) return false;
    d.scaler = Ff().sws_getCachedContext(d.scaler, p->width, p->height, static_cast<AVPixelFormat>(p->format),
                                    info_.width, info_.height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr,
                                    nullptr);
    if (d.scaler == nullptr) return false;
    if (d.scaled == nullptr) {
      d.scaled = Ff().av_frame_alloc();
      if (d.scaled == nullptr) return false;
      d.scaled->format = AV_PIX_FMT_BGR24;
      d.scaled->width = info_.width;
      d.scaled->height = info_.height;
      if (Ff().av_frame_get_buffer(d.scaled, 0) < 0) {
        Ff().av_frame_free(&d.scaled);
        return false;
      }
    }
    if (Ff().sws_scale(d.scaler, p->data, p->linesize, 0, p->height, d.scaled->data, d.scaled->linesize) <= 0)
      return false;
    const std::size_t rowBytes = static_cast<std::size_t>(info_.width) * 3;
    for (int y = 0; y < info_.height; ++y)
      std::memcpy(bits + static_cast<std::size_t>(y) * stride,
                  d.scaled->data[0] + static_cast<std::size_t>(y) * d.scaled->linesize[0], rowBytes);
    return true;
  }
  d.lastIndex = -1;
  return false;
}

}  // namespace plat
