// SOUND\ and GRAPHIC\MOVE\ of the sample game folder: synthesized music and
// effects whose format and length the program's sound tables describe, and
// short movies under every name the game plays (with the art set a slow pan
// over a splash picture or, for the prologues, the kingdom, its castle and
// the adversary; else numbered frames), with the deluxe edition's MOVE_m
// copies for its second movie player.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SampleData.h"
#include "art/ArtMovies.h"
#include "engine/sound/SoundCatalog.h"
#include "platform/VideoEncoder.h"
#include "sounds/Synth.h"
#include "world/story/Prologue.h"

namespace fs = std::filesystem;

namespace {

bool WriteSoundFile(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) {
    std::fprintf(stderr, "orv-sample-data: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

bool WriteSounds(const SampleTarget& target) {
  const fs::path folder = fs::path(target.out) / "SOUND";
  for (int id = 0; id < CatalogMusicCount + CatalogEffectCount; ++id) {
    if (!CatalogHasPiece(id, target.deluxe)) continue;
    const SoundPiece piece = CatalogPiece(id, target.deluxe);
    char name[24];
    std::snprintf(name, sizeof name, "%s%02d.WAV", piece.music ? "BGM" : "SE", piece.fileNumber);
    if (!WriteSoundFile(folder / name, sample::WaveFile(piece, sample::SynthesizePiece(piece, id)))) return false;
  }
  return true;
}

struct SampleMovie {
  std::string name;
  int width;
  int height;
  int fps;
  int frames;
  int kind = -1;      // a character's ending movie: the picture kind it shows
  int prologue = -1;  // a prologue movie: the prologue kind it stands over
  int quantiser = plat::MovieFineQuantiser;
};

// The prologue movies stand over the prologue's text at (212, 112), above
// the band the text scrolls in from y 448: 600 x 336. The text waits nine
// seconds and scrolls for as long as it has lines; a movie plays a little
// less long than the shortest text of its kind (about 53 s for the fallen
// kingdom, whose prologue tells most, 46 s for the morning and the dark
// land), so the band is not dark while the text goes on and a new player is
// not held on a finished text; the game keeps its last picture to the end.
// Their pictures are coarser than the short movies' (a quarter of the bytes),
// which keeps the three at about 13 MB.
constexpr int kPrologueWidth = 600, kPrologueHeight = 336, kPrologueFps = 10, kPrologueQuantiser = 16;
constexpr int kFallenPrologueFrames = 480, kShortPrologueFrames = 420;

// The characters' ending movies: the epilogue slides each in from off the
// screen (from x -200 or 1224) at y 480 beside its name at x 440 and its
// sentence from x 408, y 576, and the encyclopedia plays it at (796, 512)
// beside its description, so a movie is 200 x 150. It plays for a second
// while the name stands and the sentence waits for its end; the last picture
// is the one a dead character's movie stops on, the one before it a living
// character's.
constexpr int kEndingMovieWidth = 200, kEndingMovieHeight = 150, kEndingMovieFps = 10, kEndingMovieFrames = 10;

// Every movie the game plays: the opening, the standard edition's maker
// logo, the prologues, the ending's two movies and the per-character ending
// movies of the encyclopedia and the epilogue ("endc" and a three-digit
// book entry number, the character's picture kind).
std::vector<SampleMovie> Movies() {
  std::vector<SampleMovie> movies = {
      {"orv4_op.avi", 160, 120, 15, 45},
      {"Fwlogo.avi", 96, 72, 24, 24},
      {"pro_0.avi", kPrologueWidth, kPrologueHeight, kPrologueFps, kFallenPrologueFrames, -1, PrologueFallen, kPrologueQuantiser},
      {"pro_1.avi", kPrologueWidth, kPrologueHeight, kPrologueFps, kShortPrologueFrames, -1, PrologueDark, kPrologueQuantiser},
      {"pro_2.avi", kPrologueWidth, kPrologueHeight, kPrologueFps, kShortPrologueFrames, -1, PrologueMorning, kPrologueQuantiser},
      {"epi_0a.avi", 160, 120, 10, 20},
      {"epi_0c.avi", 160, 120, 10, 20},
  };
  for (int n = 0; n < 400; ++n) {
    char name[24];
    std::snprintf(name, sizeof name, "endc%03d.avi", n);
    movies.push_back({name, kEndingMovieWidth, kEndingMovieHeight, kEndingMovieFps, kEndingMovieFrames, n});
  }
  return movies;
}

bool WriteMovies(const SampleTarget& target) {
  std::string error;
  const std::unique_ptr<art::MoviePictures> art = art::MoviePictures::Open(target, error);
  if (!error.empty()) {
    std::fprintf(stderr, "orv-sample-data: %s\n", error.c_str());
    return false;
  }
  const fs::path folder = fs::path(target.out) / "GRAPHIC" / "MOVE";
  const fs::path copies = fs::path(target.out) / "GRAPHIC" / "MOVE_m";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (target.deluxe) fs::create_directories(copies, ec);
  int seed = 1;
  for (const SampleMovie& m : Movies()) {
    const fs::path path = folder / m.name;
    const int movieSeed = seed++;
    const auto paint = [&](int frame, std::uint8_t* bgr, int stride) {
      if (art && m.kind >= 0) art->PaintCharacter(m.kind, frame, m.frames, m.width, m.height, bgr, stride);
      else if (art && m.prologue >= 0) art->PaintPrologue(m.prologue, frame, m.frames, m.width, m.height, bgr, stride);
      else if (art) art->Paint(movieSeed, frame, m.frames, m.width, m.height, bgr, stride);
      else sample::PaintMoviePicture(movieSeed, frame, m.frames, m.width, m.height, bgr, stride);
    };
    if (!plat::WriteMovieFile(path.string(), m.width, m.height, m.fps, m.frames, paint, m.quantiser)) {
      std::fprintf(stderr, "orv-sample-data: cannot write %s\n", path.string().c_str());
      return false;
    }
    if (target.deluxe) {
      fs::remove(copies / m.name, ec);
      fs::copy_file(path, copies / m.name, ec);
      if (ec) {
        std::fprintf(stderr, "orv-sample-data: cannot copy %s: %s\n", m.name.c_str(), ec.message().c_str());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool WriteSampleSounds(const SampleTarget& target) { return WriteSounds(target) && WriteMovies(target); }
