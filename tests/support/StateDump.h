#pragma once
// Reading what a headless run's `test dump` and orv-scenario's dump wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sound/SoundCatalog.h"

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The line of a dump that starts with `prefix` (empty when there is none).
inline std::string LineOf(const std::string& dump, const std::string& prefix) {
  std::istringstream in(dump);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) return line;
  return {};
}

// One line of what a headless run's `test sounds` wrote (its [sounds] section).
struct DumpSound {
  int number = -1, key = -1;
  bool effect = false;
};

inline std::vector<DumpSound> SoundsOf(const std::string& dump) {
  std::istringstream in(dump);
  std::string line;
  std::vector<DumpSound> sounds;
  bool inSounds = false;
  while (std::getline(in, line)) {
    if (line.rfind("[", 0) == 0) inSounds = line == "[sounds]";
    else if (inSounds && line.rfind("sound ", 0) == 0) {
      DumpSound s;
      std::string word, kind;
      std::istringstream fields(line);
      fields >> word >> s.number >> word >> s.key >> kind;
      s.effect = kind == "effect";
      sounds.push_back(s);
    }
  }
  return sounds;
}

// The pieces of music (numbers below `musicCount`) the dump lists as playing
// as effects: a piece started without the music key, which loops on after
// its screen and which the music switch does not silence.
inline std::vector<int> MusicPlayingAsEffects(const std::string& dump, int musicCount) {
  std::vector<int> found;
  for (const DumpSound& s : SoundsOf(dump))
    if (s.effect && s.number < musicCount) found.push_back(s.number);
  return found;
}

// The edition's count of music pieces (the standard edition lacks the
// deluxe edition's last three).
inline int MusicPieceCount(bool deluxe) { return deluxe ? CatalogMusicCount : CatalogDeluxeOnlyMusicFirst; }

// The piece the dump lists on music key `key`; -1 when none.
inline int MusicOnKey(const std::string& dump, int key) {
  for (const DumpSound& s : SoundsOf(dump))
    if (!s.effect && s.key == key) return s.number;
  return -1;
}

// A cell of a dump's grid; -1, -1 when there is none.
struct GridCell {
  int x = -1, y = -1;
};

// The keys the party holds, from the dump's line of keys and locks; -1 when
// the dump has no such line.
inline int HeldKeys(const std::string& dump) {
  std::istringstream in(dump);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t at = line.find(" keys, ");
    if (line.find(" locks, ") != std::string::npos && at != std::string::npos && line.find(" held") != std::string::npos)
      return std::stoi(line.substr(at + 7));
  }
  return -1;
}

// The grid rows of floor f of dungeon n in an orv-scenario dump ('.' a floor
// cell); empty when the dump has no such floor.
inline std::vector<std::string> FloorGrid(const std::string& dump, int n, int f) {
  std::istringstream in(dump);
  std::string line;
  bool inDungeon = false, inFloor = false;
  std::vector<std::string> rows;
  while (std::getline(in, line)) {
    if (line.rfind("dungeon ", 0) == 0) inDungeon = line.rfind("dungeon " + std::to_string(n) + " id ", 0) == 0;
    else if (line.rfind("  floor ", 0) == 0)
      inFloor = inDungeon && line.rfind("  floor " + std::to_string(f) + " ", 0) == 0;
    else if (line.rfind("    ", 0) == 0 && inFloor) rows.push_back(line.substr(4));
    else if (line.rfind("[", 0) == 0) inDungeon = inFloor = false;
  }
  return rows;
}

// The map rows of town n in an orv-scenario dump ('.' a walkable cell);
// empty when the dump has no such town.
inline std::vector<std::string> TownGrid(const std::string& dump, int n) {
  std::istringstream in(dump);
  std::string line;
  bool inTown = false;
  std::vector<std::string> rows;
  while (std::getline(in, line)) {
    if (line.rfind("    ", 0) == 0) {
      if (inTown) rows.push_back(line.substr(4));
    } else {
      inTown = line.rfind("town " + std::to_string(n) + " id ", 0) == 0;
    }
  }
  return rows;
}
