#pragma once
// orv-sample-data writes a complete sample game folder for one edition in the
// original file formats, from the readable sources under tools/. Each part of
// the folder has its own writer; each returns false (after printing why) when
// it cannot write its files.

#include <string>

struct SampleTarget {
  bool deluxe = true;       // which edition's folder
  std::string out;          // the game folder
  std::string sourceDir;    // tools/sample-data in the source tree
};

bool WriteSampleGraphics(const SampleTarget& target);  // GRAPHIC\ bitmaps
bool WriteSampleSounds(const SampleTarget& target);    // SOUND\ and GRAPHIC\MOVE\ movies
bool WriteSampleTables(const SampleTarget& target);    // data folder tables and texts
