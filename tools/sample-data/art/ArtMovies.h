#pragma once
// The art set's movies: a slow pan over a splash picture (the table's
// "splash." picks, in the order of their names), faded in at the start and
// out at the end; the prologue movies (ArtPrologue.cpp); and the characters'
// ending movies, each showing the being of its picture kind as the portraits
// do.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SampleData.h"
#include "art/ArtImage.h"
#include "art/ArtSet.h"
#include "art/ArtSources.h"

namespace art {

class MoviePictures {
 public:
  // Null when target.artFolder lacks the sheets or the table has no movie
  // pictures (the diagnostic movies stand in); the reason of a broken table
  // in error.
  static std::unique_ptr<MoviePictures> Open(const SampleTarget& target, std::string& error);

  // Paints picture `frame` of `frames` of movie `movie` as B, G, R rows.
  void Paint(int movie, int frame, int frames, int width, int height, std::uint8_t* bgr, int stride);
  // Picture `frame` of `frames` of the ending movie of picture kind `kind`:
  // the being lit up and still (the epilogue stops a living character's
  // movie one picture before its end), then, in the last picture, the same
  // in grey under a dark veil, where a dead character's movie stops.
  void PaintCharacter(int kind, int frame, int frames, int width, int height, std::uint8_t* bgr, int stride);
  // Picture `frame` of `frames` of the prologue movie of a prologue kind
  // (PrologueFallen, PrologueMorning, PrologueDark): the kingdom's land, its
  // castle and the adversary in turn, each drifting and passing into the
  // next, the last still from two thirds of its time on.
  void PaintPrologue(int kind, int frame, int frames, int width, int height, std::uint8_t* bgr, int stride);

 private:
  explicit MoviePictures(const std::string& folder) : sheets_(folder) {}
  Sheets sheets_;
  Picks picks_;
  std::vector<Pick> splashes_;
  std::unique_ptr<ArtSet> beings_;  // the portraits' painters' beings; null without the manifest
  // The three scenes of each kind's prologue, composed at its first picture.
  const std::vector<Image>& PrologueScenes(int kind, int width, int height);
  std::map<int, std::vector<Image>> prologueScenes_;
};

}  // namespace art
