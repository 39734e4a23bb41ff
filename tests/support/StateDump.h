#pragma once
// Reading what a headless run's `test dump` and orv-scenario's dump wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
