#pragma once
// Reads a movie frame by frame; the program decides which frame to show from
// the elapsed time.

#include <cstdint>
#include <memory>

#include "engine/common/Dib.h"

struct AviReaderState;  // decoder state of the platform layer

struct AviReader {
  int frameWidth = 0;
  int frameHeight = 0;
  int frameCount = 0;          // the video stream's length
  int currentFrame = 0;
  std::uint32_t rate = 0;      // frame rate = rate / scale
  std::uint32_t scale = 0;
  DibImage frame;              // the last fetched frame
  std::shared_ptr<AviReaderState> state;
};

// Opens the movie; silent on failure (no video stream: nothing is shown, the
// reader keeps a frame count of 0). Returns 1 when a video stream was found.
int OpenAviFile(AviReader& reader, const char* path);
// Makes `frame` the current frame when it is below the frame count, then
// fetches the current frame into reader.frame. Returns 1 on success.
int GetAviFrame(AviReader& reader, int frame);
void CloseAvi(AviReader& reader);
// Frames per second: rate / scale, 0 when the scale is 0.
double AviFrameRate(const AviReader& reader);
