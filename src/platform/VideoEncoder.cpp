/*
 * Paints, converts and encodes a movie one picture at a time through FFmpeg functions reached by a
 * loaded table. WriteMovieFile sets up the container, the stream and the codec, writes the header,
 * then sends each painted picture through the scaler to the encoder. Encoder owns the FFmpeg
 * objects and its Drain moves finished packets into the file after each send. The codec must be
 * open before its parameters are copied to the stream, and the header must be written before any
 * packet.
 */
#include "platform/VideoEncoder.h"

#include "platform/MovieLibraries.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {

// Owns what WriteMovieFile allocates, so each early return there frees whatever exists so far;
// pointers not yet filled stay null.
struct Encoder {
  const EncoderLibraries& av;
  AVFormatContext* out = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  AVStream* stream = nullptr;
  bool headerWritten = false;

  ~Encoder() {
    av.sws_freeContext(scaler);
    av.av_packet_free(&packet);
    av.av_frame_free(&picture);
    av.avcodec_free_context(&codec);
    if (out != nullptr) {
      // The file handle hangs off the container context, so it is closed while that context still
      // exists.
      if (out->pb != nullptr) av.avio_closep(&out->pb);
      av.avformat_free_context(out);
    }
  }

  bool Drain() {
    for (;;) {
      const int got = av.avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another picture first, and EOF that a flush has given its
      // last packet; both end the drain successfully.
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return false;
      // Packets carry times in the codec's 1/fps units, but writing the header may have changed
      // the stream's time base.
      av.av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      const int written = av.av_interleaved_write_frame(out, packet);
      av.av_packet_unref(packet);
      if (written < 0) return false;
    }
  }
};

}  // namespace

bool WriteMovieFile(const std::string& hostPath, int width, int height, int fps, int frames,
                    const PaintPicture& paint, int quantiser) {
  if (width <= 0 || height <= 0 || fps <= 0 || frames < 0) return false;
  const EncoderLibraries* libraries = LoadEncoderLibraries();
  if (libraries == nullptr) return false;
  const EncoderLibraries& av = *libraries;
  av.av_log_set_level(AV_LOG_QUIET);
  Encoder e{av};
  if (av.avformat_alloc_output_context2(&e.out, nullptr, "avi", hostPath.c_str()) < 0 || e.out == nullptr) return false;
  const AVCodec* mjpeg = av.avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  if (mjpeg == nullptr) return false;
  e.stream = av.avformat_new_stream(e.out, nullptr);
  e.codec = av.avcodec_alloc_context3(mjpeg);
  if (e.stream == nullptr || e.codec == nullptr) return false;
  e.codec->width = width;
  e.codec->height = height;
  e.codec->time_base = AVRational{1, fps};
  e.codec->framerate = AVRational{fps, 1};
  e.codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
  e.codec->flags |= AV_CODEC_FLAG_QSCALE;
  e.codec->thread_count = 1;
  // Has to be set before avcodec_open2, which reads the flags.
  if (e.out->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (av.avcodec_open2(e.codec, mjpeg, nullptr) < 0) return false;
  if (av.avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0) return false;
  e.stream->time_base = e.codec->time_base;
  e.stream->avg_frame_rate = e.codec->framerate;
  if (av.avio_open(&e.out->pb, hostPath.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  // Small movies need no room for a long index.
  AVDictionary* options = nullptr;
  av.av_dict_set(&options, "reserve_index_space", "256", 0);
  const int header = av.avformat_write_header(e.out, &options);
  av.av_dict_free(&options);
  if (header < 0) return false;
  e.headerWritten = true;

  e.picture = av.av_frame_alloc();
  e.packet = av.av_packet_alloc();
  if (e.picture == nullptr || e.packet == nullptr) return false;
  e.picture->format = e.codec->pix_fmt;
  e.picture->width = width;
  e.picture->height = height;
  if (av.av_frame_get_buffer(e.picture, 0) < 0) return false;
  e.scaler = av.sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, e.codec->pix_fmt, SWS_POINT, nullptr,
                            nullptr, nullptr);
  if (e.scaler == nullptr) return false;

  const int stride = width * 3;
  std::vector<std::uint8_t> bgr(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  for (int n = 0; n < frames; ++n) {
    // Pixels the painter leaves alone come out black instead of keeping the previous picture's
    // colour.
    std::fill(bgr.begin(), bgr.end(), 0);
    paint(n, bgr.data(), stride);
    // The encoder may still hold a reference to the last picture's buffer; this gives the frame
    // its own copy when it does.
    if (av.av_frame_make_writable(e.picture) < 0) return false;
    const std::uint8_t* src[4] = {bgr.data(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {stride, 0, 0, 0};
    av.sws_scale(e.scaler, src, srcStride, 0, height, e.picture->data, e.picture->linesize);
    e.picture->pts = n;
    // Quality is given in lambda units: quantiser 2 becomes 118 * 2 = 236, and 40 is first clamped
    // to 31.
    e.picture->quality = FF_QP2LAMBDA * std::clamp(quantiser, 1, 31);
    if (av.avcodec_send_frame(e.codec, e.picture) < 0 || !e.Drain()) return false;
  }
  // A null picture starts the flush, so packets the encoder still holds reach the file before the
  // trailer.
  if (av.avcodec_send_frame(e.codec, nullptr) < 0 || !e.Drain()) return false;
  return av.av_write_trailer(e.out) == 0;
}

}  // namespace plat
