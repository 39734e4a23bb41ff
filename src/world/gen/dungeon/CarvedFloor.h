#pragma once
// The cell types of one dungeon floor, copied out of the scenario while the
// carving walks work on it. The walks read and write cells many times a
// step; here a cell is one load from a small dense array, with the size and
// the shaft held in the object instead of looked up through the dungeon
// records each time. The types go back into the floor's cells when the copy
// is destroyed, also when a search gives up and the stack unwinds, so the
// scenario always holds what the walks carved.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "world/gen/dungeon/DungeonGenInternal.h"
#include "world/gen/dungeon/FloorFloodFill.h"

class CarvedFloor {
 public:
  CarvedFloor(int n, int f)
      : n_(n), f_(f), w_(FloorW(n, f)), h_(FloorH(n, f)), hasShaft_(f < ShaftFloors(n)),
        shaftX_(Fh(n, f).shaftX), shaftY_(Fh(n, f).shaftY) {
    const std::vector<DungeonCell>& cells = Dng(n).floors[static_cast<std::size_t>(f)].cells;
    types_.resize(cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
      // Every type is a small code; one that is not would not come back.
      if (cells[k].type < INT16_MIN || cells[k].type > INT16_MAX) std::abort();
      types_[k] = static_cast<std::int16_t>(cells[k].type);
    }
  }
  ~CarvedFloor() {
    std::vector<DungeonCell>& cells = Dng(n_).floors[static_cast<std::size_t>(f_)].cells;
    for (std::size_t k = 0; k < cells.size(); ++k) cells[k].type = types_[k];
  }
  CarvedFloor(const CarvedFloor&) = delete;
  CarvedFloor& operator=(const CarvedFloor&) = delete;

  int Dungeon() const { return n_; }
  int Floor() const { return f_; }
  int Width() const { return w_; }
  int Height() const { return h_; }
  int CellCount() const { return w_ * h_; }
  FloorRecordImage& Head() const { return Fh(n_, f_); }

  bool On(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  std::int16_t& At(int x, int y) { return types_[static_cast<std::size_t>(x + y * w_)]; }
  int At(int x, int y) const { return types_[static_cast<std::size_t>(x + y * w_)]; }
  // The type, or -1 off the floor.
  int TypeOr(int x, int y) const { return On(x, y) ? At(x, y) : -1; }

  // (x, y) moved d steps in direction dir stays at least m cells inside.
  bool StepInside(int dir, int d, int x, int y, int m) const {
    const int nx = x + DirX[dir] * d, ny = y + DirY[dir] * d;
    return nx >= m && nx < w_ - m && ny >= m && ny < h_ - m;
  }
  bool HasShaft() const { return hasShaft_; }
  bool NextToShaft(int x, int y) const { return std::abs(x - shaftX_) <= 1 && std::abs(y - shaftY_) <= 1; }
  bool AwayFromShaft(int x, int y) const { return !hasShaft_ || !NextToShaft(x, y); }
  bool AwayFromShaftAhead(int dir, int x, int y) const { return AwayFromShaft(x + DirX[dir], y + DirY[dir]); }

  // Every cell of type from joined to (x, y) by steps along x or y becomes
  // type to (nothing when (x, y) is not of type from).
  void Fill(int x, int y, int from, int to) {
    if (!On(x, y) || from == to || At(x, y) != from) return;
    std::int16_t* const types = types_.data();
    FloodFillFloorTypes(w_, h_, x + y * w_, from, to, stack_, [types](int at) -> std::int16_t& { return types[at]; });
  }
  void Replace(int from, int to) {
    for (std::int16_t& t : types_)
      if (t == from) t = static_cast<std::int16_t>(to);
  }

 private:
  const int n_, f_, w_, h_;
  const bool hasShaft_;
  const int shaftX_, shaftY_;
  std::vector<std::int16_t> types_;
  std::vector<int> stack_;
};
