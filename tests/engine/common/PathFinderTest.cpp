#include "engine/common/PathFinder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

// Grids are drawn as rows of text: '.' open, '#' blocked in layer A (tile 1),
// '~' blocked in layer B (tile 5), 'S' start, 'T' target (both open).
struct Drawn {
  int columns = 0;
  int rows = 0;
  std::vector<std::uint8_t> a, b;
  int start = 0;
  int target = 0;
};

const std::uint8_t Blocking[] = {1, 5};

Drawn Draw(const std::vector<std::string>& lines) {
  Drawn d;
  d.rows = static_cast<int>(lines.size());
  d.columns = d.rows == 0 ? 0 : static_cast<int>(lines[0].size());
  for (int r = 0; r < d.rows; ++r) {
    for (int c = 0; c < d.columns; ++c) {
      const char ch = lines[r][c];
      d.a.push_back(ch == '#' ? 1 : 0);
      d.b.push_back(ch == '~' ? 5 : 2);
      if (ch == 'S') d.start = r * d.columns + c;
      if (ch == 'T') d.target = r * d.columns + c;
    }
  }
  return d;
}

bool Open(const Drawn& d, int cell) { return d.a[cell] != 1 && d.b[cell] != 5; }

// Plain breadth-first search from `from` over open cells: -1 where it never comes.
std::vector<int> Bfs(const Drawn& d, int from) {
  std::vector<int> dist(d.a.size(), -1);
  std::deque<int> queue{from};
  dist[from] = 0;
  while (!queue.empty()) {
    const int cell = queue.front();
    queue.pop_front();
    const int c = cell % d.columns, r = cell / d.columns;
    const int next[4][2] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= d.columns || n[1] >= d.rows) continue;
      const int k = n[1] * d.columns + n[0];
      if (dist[k] >= 0 || !Open(d, k)) continue;
      dist[k] = dist[cell] + 1;
      queue.push_back(k);
    }
  }
  return dist;
}

struct Route {
  int count = 0;
  int reached = -1;
  std::vector<int> cells;
};

Route Find(GridPath& g, const Drawn& d, int scanOrder, int limit = 0) {
  Route route;
  route.count = FindGridPath(g, d.start % d.columns, d.start / d.columns, d.target % d.columns,
                             d.target / d.columns, limit, &route.reached, scanOrder);
  for (int i = 0; i < route.count; ++i) route.cells.push_back(GetPathStepDirection(g, i, nullptr));
  return route;
}

// Checks a route against the breadth-first search: shortest to the target
// when it can be reached, else shortest to the reachable cell nearest to it.
void CheckAgainstBfs(const Drawn& d, const std::string& name) {
  SCOPED_TRACE(name);
  GridPath g;
  ASSERT_EQ(SetupGridPath(g, d.columns, d.rows, Blocking, 2, d.a.data(), d.b.data()), 1);
  const std::vector<int> fromStart = Bfs(d, d.start);
  int goal = d.target;
  int expectedReached = 1;
  if (fromStart[d.target] < 0) {
    expectedReached = 0;
    int bestManhattan = -1;
    for (int cell = 0; cell < static_cast<int>(fromStart.size()); ++cell) {
      if (fromStart[cell] < 0) continue;
      const int m = std::abs(cell % d.columns - d.target % d.columns) +
                    std::abs(cell / d.columns - d.target / d.columns);
      if (bestManhattan < 0 || m < bestManhattan || (m == bestManhattan && fromStart[cell] < fromStart[goal])) {
        bestManhattan = m;
        goal = cell;
      }
    }
  }
  bool startCanMove = false;
  for (int cell = 0; cell < static_cast<int>(fromStart.size()); ++cell) startCanMove |= fromStart[cell] == 1;

  for (int order = 0; order < 2; ++order) {
    const Route route = Find(g, d, order);
    if (!startCanMove) {
      EXPECT_EQ(route.count, 0);
      continue;
    }
    EXPECT_EQ(route.count, fromStart[goal] + 1) << "scan order " << order;
    EXPECT_EQ(route.reached, expectedReached);
    ASSERT_FALSE(route.cells.empty());
    EXPECT_EQ(route.cells.front(), d.start);
    EXPECT_EQ(route.cells.back(), goal);
    for (std::size_t i = 1; i < route.cells.size(); ++i) {
      const int p = route.cells[i - 1], q = route.cells[i];
      EXPECT_EQ(std::abs(p % d.columns - q % d.columns) + std::abs(p / d.columns - q / d.columns), 1);
      EXPECT_TRUE(Open(d, q));
    }
    EXPECT_EQ(GetPathStepDirection(g, route.count, nullptr), -1);  // the path ends with -1
  }
}

TEST(GridPath, RouteLengthsMatchBreadthFirstSearch) {
  const std::vector<std::vector<std::string>> grids = {
      {"S..", "...", "..T"},
      {"S#.", ".#.", "..T"},
      {"S#T", ".#.", "..."},
      {"S.~..", "##~#.", "....T"},
      {"S#...", ".#.#.", ".#.#.", "...#T"},
      {"S.#..", "..#..", "..#.T"},         // wall: nearest reachable cell instead
      {"S....", ".###.", ".#T#.", ".###."},  // target enclosed on all sides
      {"ST"},
      {"S", ".", ".", "T"},
      {"#S#", "###", "T.."},                 // start cannot move at all
  };
  for (std::size_t i = 0; i < grids.size(); ++i) CheckAgainstBfs(Draw(grids[i]), "grid " + std::to_string(i));

  // And a seeded batch of random grids up to 8 x 7.
  std::mt19937 random(20261214);
  for (int n = 0; n < 400; ++n) {
    const int columns = 1 + static_cast<int>(random() % 8), rows = 1 + static_cast<int>(random() % 7);
    std::vector<std::string> lines(rows, std::string(columns, '.'));
    for (auto& line : lines)
      for (char& ch : line) {
        const unsigned roll = random() % 10;
        ch = roll < 2 ? '#' : roll < 3 ? '~' : '.';
      }
    const int s = static_cast<int>(random() % (columns * rows));
    const int t = static_cast<int>(random() % (columns * rows));
    lines[s / columns][s % columns] = 'S';
    lines[t / columns][t % columns] = 'T';  // may fall on S: start on the target
    Drawn d = Draw(lines);
    d.start = s;
    CheckAgainstBfs(d, "random grid " + std::to_string(n));
  }
}

// The route cell by cell from complete breadth-first distances: flooded
// from the target, or from the reachable cell nearest to it when no
// neighbour of the start is reached; then down the distances, the smallest
// neighbour first in the scan order, which alternates on every step.
std::vector<int> RouteFromFullFloods(const Drawn& d, int scanOrder, int limit) {
  auto toUnsigned = [](const std::vector<int>& dist) {
    return std::vector<std::uint32_t>(dist.begin(), dist.end());  // -1: unreached
  };
  auto neighbours = [&](int cell, int order) {
    const int c = cell % d.columns, r = cell / d.columns;
    const int steps[2][4][2] = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    std::vector<int> out;
    for (const auto& s : steps[order])
      if (c + s[0] >= 0 && r + s[1] >= 0 && c + s[0] < d.columns && r + s[1] < d.rows)
        out.push_back((r + s[1]) * d.columns + c + s[0]);
    return out;
  };
  auto anyReached = [&](const std::vector<std::uint32_t>& dist) {
    for (int n : neighbours(d.start, 0))
      if (dist[n] != GridUnreached) return true;
    return false;
  };
  std::vector<std::uint32_t> dist = toUnsigned(Bfs(d, d.target));
  if (!anyReached(dist)) {
    const std::vector<int> fromStart = Bfs(d, d.start);
    int goal = 0, bestManhattan = -1;
    for (int cell = 0; cell < static_cast<int>(fromStart.size()); ++cell) {
      if (fromStart[cell] < 0) continue;
      const int m = std::abs(cell % d.columns - d.target % d.columns) + std::abs(cell / d.columns - d.target / d.columns);
      if (bestManhattan < 0 || m < bestManhattan || (m == bestManhattan && fromStart[cell] < fromStart[goal])) {
        bestManhattan = m;
        goal = cell;
      }
    }
    dist = toUnsigned(Bfs(d, goal));
    if (!anyReached(dist)) return {};
  }
  std::vector<int> route{d.start};
  int cell = d.start, order = scanOrder;
  for (int step = 0; dist[cell] != 0 && (limit == 0 || step < limit); ++step) {
    int next = -1;
    for (int n : neighbours(cell, order))
      if (dist[n] < (next < 0 ? dist[cell] : dist[next])) next = n;
    if (next < 0) break;
    if (Open(d, next)) route.push_back(next);
    cell = next;
    order ^= 1;
  }
  return route;
}

TEST(GridPath, RoutesMatchTheWalkDownCompleteDistancesCellByCell) {
  std::mt19937 random(20261215);
  GridPath g;
  for (int n = 0; n < 600; ++n) {
    const int columns = 1 + static_cast<int>(random() % 12), rows = 1 + static_cast<int>(random() % 10);
    std::vector<std::string> lines(rows, std::string(columns, '.'));
    const unsigned walls = random() % 5;
    for (auto& line : lines)
      for (char& ch : line) ch = random() % 10 < walls ? (random() % 2 ? '#' : '~') : '.';
    Drawn d = Draw(lines);
    d.start = static_cast<int>(random() % (columns * rows));
    d.target = static_cast<int>(random() % (columns * rows));
    if (random() % 2) d.a[d.start] = 0, d.b[d.start] = 2;  // the start open half the time
    ASSERT_EQ(SetupGridPath(g, d.columns, d.rows, Blocking, 2, d.a.data(), d.b.data()), 1);
    for (int order = 0; order < 2; ++order)
      for (int limit : {0, 1, 2, 5}) {
        const Route route = Find(g, d, order, limit);
        EXPECT_EQ(route.cells, RouteFromFullFloods(d, order, limit))
            << "grid " << n << " order " << order << " limit " << limit;
      }
  }
}

// Random grids of the sizes the game uses and of sizes too big or too wide
// for the flood on bit masks (more than 256 cells, rows of 64 cells or more),
// which floods from a queue instead.
Drawn RandomGrid(std::mt19937& random, int columns, int rows) {
  std::vector<std::string> lines(rows, std::string(columns, '.'));
  const unsigned walls = random() % 6;
  for (auto& line : lines)
    for (char& ch : line) ch = random() % 10 < walls ? (random() % 2 ? '#' : '~') : '.';
  Drawn d = Draw(lines);
  d.start = static_cast<int>(random() % (columns * rows));
  d.target = static_cast<int>(random() % (columns * rows));
  return d;
}

const int Sizes[][2] = {{16, 16}, {16, 5}, {21, 12}, {63, 4}, {1, 256}, {256, 1}, {17, 16}, {64, 2}, {30, 25}, {70, 5}};

TEST(GridPath, FloodedDistancesMatchBreadthFirstSearchOnGridsOfEverySize) {
  std::mt19937 random(20261216);
  for (const auto& size : Sizes)
    for (int n = 0; n < 40; ++n) {
      const Drawn d = RandomGrid(random, size[0], size[1]);
      GridPath g;
      ASSERT_EQ(SetupGridPath(g, d.columns, d.rows, Blocking, 2, d.a.data(), d.b.data()), 1);
      // A route first, so that the flood for distances follows another.
      Find(g, d, 0);
      ASSERT_EQ(FloodGridDistances(g, d.start % d.columns, d.start / d.columns), 1);
      const std::vector<int> expected = Bfs(d, d.start);
      EXPECT_EQ(g.distance, std::vector<std::uint32_t>(expected.begin(), expected.end()))
          << size[0] << " x " << size[1] << " grid " << n;
    }
}

TEST(GridPath, RoutesMatchTheWalkDownCompleteDistancesOnGridsOfEverySize) {
  std::mt19937 random(20261217);
  for (const auto& size : Sizes) {
    GridPath g;
    for (int n = 0; n < 40; ++n) {
      Drawn d = RandomGrid(random, size[0], size[1]);
      if (random() % 2) d.a[d.start] = 0, d.b[d.start] = 2;  // the start open half the time
      ASSERT_EQ(SetupGridPath(g, d.columns, d.rows, Blocking, 2, d.a.data(), d.b.data()), 1);
      for (int order = 0; order < 2; ++order)
        for (int limit : {0, 1, 3}) {
          const Route route = Find(g, d, order, limit);
          EXPECT_EQ(route.cells, RouteFromFullFloods(d, order, limit))
              << size[0] << " x " << size[1] << " grid " << n << " order " << order << " limit " << limit;
          EXPECT_EQ(GetPathStepDirection(g, route.count, nullptr), -1);  // a shorter route clears the longer one's end
        }
    }
  }
}

TEST(GridPath, FloodedDistancesFollowAnyBlockingListAndEitherLayer) {
  // Runs of values, lone values at both ends of the byte, scattered values,
  // a duplicate, every value, none.
  std::vector<std::uint8_t> all(256);
  for (int v = 0; v < 256; ++v) all[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
  const std::vector<std::vector<std::uint8_t>> lists = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 255, 241, 242, 243, 255},
      {0, 255},
      {7, 3, 200, 9, 100, 64, 63, 128},
      {1, 1},
      all,
      {},
  };
  std::mt19937 random(20261218);
  for (const auto& size : {std::array<int, 2>{16, 16}, std::array<int, 2>{20, 20}})
    for (std::size_t list = 0; list < lists.size(); ++list)
      for (int layers = 0; layers < 4; ++layers) {  // A and B, only A, only B, neither
        const int columns = size[0], rows = size[1], cells = columns * rows;
        std::vector<std::uint8_t> a(static_cast<std::size_t>(cells)), b(a.size());
        for (auto& v : a) v = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 16 + random() % 8);
        for (auto& v : b) v = static_cast<std::uint8_t>(random() % 6 == 0 ? random() : 16 + random() % 8);
        const std::uint8_t* layerA = layers == 0 || layers == 1 ? a.data() : nullptr;
        const std::uint8_t* layerB = layers == 0 || layers == 2 ? b.data() : nullptr;
        const std::vector<std::uint8_t>& blocking = lists[list];
        GridPath g;
        SetupGridPath(g, columns, rows, blocking.empty() ? nullptr : blocking.data(),
                      static_cast<int>(blocking.size()), layerA, layerB);
        const int origin = static_cast<int>(random() % static_cast<unsigned>(cells));
        ASSERT_EQ(FloodGridDistances(g, origin % columns, origin / columns), 1);
        // The reference: breadth first over the cells GridCellPassable lets in.
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(cells), GridUnreached);
        std::deque<int> queue{origin};
        expected[static_cast<std::size_t>(origin)] = 0;
        while (!queue.empty()) {
          const int cell = queue.front();
          queue.pop_front();
          const int c = cell % columns, r = cell / columns;
          const int next[4][2] = {{c, r - 1}, {c, r + 1}, {c - 1, r}, {c + 1, r}};
          for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= columns || n[1] >= rows) continue;
            const int k = n[1] * columns + n[0];
            if (expected[static_cast<std::size_t>(k)] != GridUnreached || !GridCellPassable(g, k)) continue;
            expected[static_cast<std::size_t>(k)] = expected[static_cast<std::size_t>(cell)] + 1;
            queue.push_back(k);
          }
        }
        EXPECT_EQ(g.distance, expected) << columns << " x " << rows << " list " << list << " layers " << layers;
      }
}

TEST(GridPath, EqualRoutesFollowTheScanOrderAlternatingEachStep) {
  const Drawn d = Draw({"S..", "...", "..T"});
  GridPath g;
  SetupGridPath(g, d.columns, d.rows, nullptr, 0, nullptr, nullptr);
  // Order 0 looks down before right, then order 1 right before down: a zig-zag.
  EXPECT_EQ(Find(g, d, 0).cells, (std::vector<int>{0, 3, 4, 7, 8}));
  EXPECT_EQ(Find(g, d, 1).cells, (std::vector<int>{0, 1, 4, 5, 8}));

  int direction = -1;
  Find(g, d, 0);
  EXPECT_EQ(GetPathStepDirection(g, 1, &direction), 3);
  EXPECT_EQ(direction, 3);  // down
  EXPECT_EQ(GetPathStepDirection(g, 2, &direction), 4);
  EXPECT_EQ(direction, 2);  // right
  direction = -1;
  EXPECT_EQ(GetPathStepDirection(g, 0, &direction), 0);
  EXPECT_EQ(direction, -1);  // the start has no step

  // Walking back the other way: left and up.
  const Drawn back = Draw({"T..", "...", "..S"});
  Find(g, back, 0);
  EXPECT_EQ(GetPathStepDirection(g, 1, &direction), 5);
  EXPECT_EQ(direction, 1);  // up
  EXPECT_EQ(GetPathStepDirection(g, 2, &direction), 4);
  EXPECT_EQ(direction, 0);  // left
}

TEST(GridPath, NearestReachableCellTiesGoToTheShorterThenTheFirstInRowOrder) {
  // The target is walled in; the four ring cells (2,0), (0,2), (4,2) and
  // (2,4) are all at Manhattan distance 2 from it.
  const std::vector<std::string> ring = {".....",
                                         ".###.",
                                         ".#T#.",
                                         ".###.",
                                         "....."};
  struct Case {
    int start;
    int goal;
  } cases[] = {
      {20, 10},  // from (0,4): (0,2) and (2,4) at flood distance 2; (0,2) comes first in row order
      {24, 14},  // from (4,4): (4,2) and (2,4) at 2 beat (2,0), which comes first but lies 6 away
  };
  for (const Case& c : cases) {
    Drawn d = Draw(ring);
    d.start = c.start;
    GridPath g;
    SetupGridPath(g, d.columns, d.rows, Blocking, 2, d.a.data(), d.b.data());
    for (int order = 0; order < 2; ++order) {
      const Route r = Find(g, d, order);
      EXPECT_EQ(r.count, 3);
      EXPECT_EQ(r.reached, 0);
      ASSERT_FALSE(r.cells.empty());
      EXPECT_EQ(r.cells.back(), c.goal) << "start " << c.start << " order " << order;
    }
  }
}

TEST(GridPath, EdgeCases) {
  GridPath g;
  // Start on the target with an open neighbour: one entry, reached.
  Drawn d = Draw({"..", ".."});
  SetupGridPath(g, 2, 2, Blocking, 2, d.a.data(), nullptr);
  int reached = -1;
  EXPECT_EQ(FindGridPath(g, 1, 1, 1, 1, 0, &reached, 0), 1);
  EXPECT_EQ(reached, 1);

  // Start on a target walled in on all four sides: no route.
  d = Draw({".#.", "#.#", ".#."});
  SetupGridPath(g, 3, 3, Blocking, 2, d.a.data(), nullptr);
  EXPECT_EQ(FindGridPath(g, 1, 1, 1, 1, 0, &reached, 0), 0);

  // A step limit of 3 gives at most 4 entries, not reached.
  d = Draw({"S.....T"});
  SetupGridPath(g, 7, 1, Blocking, 2, d.a.data(), nullptr);
  EXPECT_EQ(FindGridPath(g, 0, 0, 6, 0, 3, &reached, 0), 4);
  EXPECT_EQ(reached, 0);
  EXPECT_EQ(FindGridPath(g, 0, 0, 3, 0, 3, &reached, 0), 4);
  EXPECT_EQ(reached, 1);

  // A target that cannot be entered: the route ends next to it; the walk
  // still arrives at distance 0, so the flag says reached.
  d = Draw({"S..#"});
  SetupGridPath(g, 4, 1, Blocking, 2, d.a.data(), nullptr);
  EXPECT_EQ(FindGridPath(g, 0, 0, 3, 0, 0, &reached, 0), 3);
  EXPECT_EQ(reached, 1);
  EXPECT_EQ(GetPathStepDirection(g, 2, nullptr), 2);
  EXPECT_EQ(GetPathStepDirection(g, 3, nullptr), -1);

  // Without a blocking list every cell is open, whatever the layers hold.
  SetBlockingTiles(g, nullptr, 0);
  EXPECT_EQ(FindGridPath(g, 0, 0, 3, 0, 0, &reached, 0), 4);

  // Replacing layer A changes the walls.
  const std::uint8_t wall[4] = {0, 1, 0, 0};
  SetBlockingTiles(g, Blocking, 2);
  SetGridLayerA(g, wall);
  EXPECT_EQ(FindGridPath(g, 0, 0, 3, 0, 0, &reached, 0), 0);

  // Cells outside the grid, or a grid never set up, give no route.
  EXPECT_EQ(FindGridPath(g, -1, 0, 3, 0, 0, &reached, 0), 0);
  EXPECT_EQ(FindGridPath(g, 0, 0, 4, 0, 0, &reached, 0), 0);
  GridPath empty;
  EXPECT_EQ(FindGridPath(empty, 0, 0, 0, 0, 0, &reached, 0), 0);
  EXPECT_EQ(GetPathStepDirection(empty, 0, nullptr), -1);
}

}  // namespace
