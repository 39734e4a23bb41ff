#pragma once
// The four-way flood fill of a dungeon floor's cell types, shared by the
// floor records and the carving walks' dense copy of them. Cells are held
// row by row in a w x h grid; `typeAt` (index) gives a reference to a cell's
// type, so each caller keeps its own storage.

#include <type_traits>
#include <vector>

#include "world/gen/GenToolkit.h"

// Every cell of type `from` joined to cell `start` by steps along x or y
// becomes type `to`. The caller has checked that `start` is on the grid, of
// type from, and that from and to differ. The stack is the caller's, so that
// a generator filling thousands of times keeps its room between fills.
template <typename TypeAt>
void FloodFillFloorTypes(int w, int h, int start, int from, int to, std::vector<int>& stack, TypeAt&& typeAt) {
  using Type = std::remove_reference_t<decltype(typeAt(start))>;
  stack.clear();
  typeAt(start) = static_cast<Type>(to);
  stack.push_back(start);
  while (!stack.empty()) {
    const int at = stack.back();
    stack.pop_back();
    const int cx = at % w, cy = at / w;
    for (int d = 0; d < 4; ++d) {
      const int nx = cx + gen::DirX[d], ny = cy + gen::DirY[d];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      Type& type = typeAt(nx + ny * w);
      if (type != from) continue;
      type = static_cast<Type>(to);
      stack.push_back(nx + ny * w);
    }
  }
}
