#pragma once
// orv-sample-data writes a complete sample game folder for one edition in the
// original file formats, from the readable sources under tools/. Each part of
// the folder has its own writer; each returns false (after printing why) when
// it cannot write its files.

#include <string>
#include <vector>

struct SampleTarget {
  bool deluxe = true;       // which edition's folder
  std::string out;          // the game folder
  std::string sourceDir;    // tools/sample-data in the source tree
  // Graphics only: when not empty, just the bitmaps that hold these cells
  // (the edition's own ids) are written; tests use it to stay small.
  std::vector<int> onlyCells;
  // Graphics only: the folder of the tile package's sheets to draw the art
  // set from; empty: the diagnostic boxes (each cell's edges and id).
  std::string artFolder;
};

bool WriteSampleGraphics(const SampleTarget& target);  // GRAPHIC\ bitmaps
bool WriteSampleSounds(const SampleTarget& target);    // SOUND\ and GRAPHIC\MOVE\ movies
bool WriteSampleTables(const SampleTarget& target);    // data folder tables and texts
bool WriteSampleStory(const SampleTarget& target);     // the two story-text files
bool WriteSampleBooks(const SampleTarget& target);     // the main menu books' data
bool WriteSampleStaffRoll(const SampleTarget& target); // the ending's staff roll
// The named templates of the sample "Chara.dat" with the portrait each one
// carries of its own, its kind of being (template-presets.tsv) and its name
// (UTF-8); throws std::runtime_error where the table writer fails.
struct SampleTemplatePortrait {
  int templateNumber;
  int portrait;
  std::string preset;
  std::string name;
};
std::vector<SampleTemplatePortrait> SampleTemplatePortraits(const SampleTarget& target);
// The kind of being each picture kind shows: the preset (template-presets.tsv),
// name (UTF-8) and sex of the lowest-numbered named template that carries
// it, or of the template the game gives it to by rule (pictures.tsv); other
// picture kinds are left out. Throws as above.
struct SamplePictureBeing {
  int picture;
  std::string preset;
  std::string name;
  int sex;  // 0 none, 1 either, 2 male, 3 female
};
std::vector<SamplePictureBeing> SamplePictureBeings(const SampleTarget& target);
// An earlier game's save folder (DIR/save) for the companion import.
bool WriteEarlierGame(const std::string& dir);

// Compiles a story-text source (see story/) into the flat file of at most
// maxChars two-byte characters; false with the reason when a fragment's text
// is not exactly its length, not full-width, past the end, or puts other
// text on an index another fragment holds.
bool CompileStorySource(const std::string& source, int maxChars, std::string& out, std::string& error);
