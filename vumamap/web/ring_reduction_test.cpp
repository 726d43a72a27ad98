// Point reduction of rings and open lines: what is kept, what goes, and that neighbours stay joined.
#include "vumamap/web/ring_reduction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using vuma::web::ReduceLine;
using vuma::web::ReduceRing;

std::unique_ptr<CPolygon> Ring(const std::vector<CPoint>& points) {
  auto ring = std::make_unique<CPolygon>();
  for (const CPoint& p : points) ring->AddPoint(p);
  return ring;
}

TEST(ReduceRing, CellOfOneDropsOnlyRepeatsAndTheClosingPoint) {
  const auto ring = Ring({{0, 0}, {10, 0}, {10, 0}, {10, -10}, {0, -10}, {0, 0}});
  const std::vector<CPoint> expected = {{0, 0}, {10, 0}, {10, -10}, {0, -10}};
  EXPECT_EQ(ReduceRing(*ring, 1.0), expected);
  EXPECT_EQ(ReduceRing(*ring, 0.0), expected);  // below one unit: nothing to reduce
}

TEST(ReduceRing, PointsWithinACellBecomeOne) {
  // A square with many points along its bottom edge, reduced to cells of 100.
  std::vector<CPoint> points;
  for (int x = 0; x <= 1000; x += 7) points.push_back({x, 3});
  points.push_back({1000, -1000});
  points.push_back({0, -1000});
  const std::vector<CPoint> reduced = ReduceRing(*Ring(points), 100.0);
  EXPECT_EQ(reduced.size(), 13u);  // 11 grid points along the edge, and the two corners
  for (std::size_t i = 0; i < reduced.size(); ++i) {
    EXPECT_EQ(reduced[i].x % 100, 0) << i;
    EXPECT_EQ(reduced[i].y % 100, 0) << i;
    EXPECT_FALSE(reduced[i] == reduced[(i + 1) % reduced.size()]) << i;
  }
}

TEST(ReduceRing, EveryPointStaysWithinHalfACell) {
  std::vector<CPoint> points;
  for (int i = 0; i < 400; ++i) points.push_back({(i * 7919) % 5000, -((i * 104729) % 5000)});
  const auto ring = Ring(points);
  const double cell = 37.5;
  for (const CPoint& p : ReduceRing(*ring, cell)) {
    bool near = false;
    for (const CPoint& q : points)
      near |= std::abs(p.x - q.x) <= cell / 2 + 0.5 && std::abs(p.y - q.y) <= cell / 2 + 0.5;
    EXPECT_TRUE(near) << p.x << "," << p.y;
  }
}

TEST(ReduceRing, ARingSmallerThanACellGoes) {
  EXPECT_TRUE(ReduceRing(*Ring({{1000, -1000}, {1010, -1000}, {1010, -1012}}), 200.0).empty());
  EXPECT_TRUE(ReduceRing(*Ring({{0, 0}, {5, 0}}), 1.0).empty());
  EXPECT_TRUE(ReduceRing(*Ring({}), 10.0).empty());
}

TEST(ReduceRing, ASharedBorderComesOutTheSameFromBothSides) {
  // Two areas that share a wiggly border, one walking it forward, the other backward.
  std::vector<CPoint> border;
  for (int i = 0; i <= 60; ++i) border.push_back({500 + (i * 37) % 23, -i * 17});
  std::vector<CPoint> left = border;
  left.push_back({0, -1020});
  left.push_back({0, 0});
  std::vector<CPoint> right(border.rbegin(), border.rend());
  right.push_back({1000, 0});
  right.push_back({1000, -1020});
  const double cell = 40;
  std::vector<CPoint> a = ReduceRing(*Ring(left), cell);
  std::vector<CPoint> b = ReduceRing(*Ring(right), cell);
  a.resize(a.size() - 2);  // the border alone, without the outer corners
  b.resize(b.size() - 2);
  std::reverse(b.begin(), b.end());
  EXPECT_EQ(a, b);
}

TEST(ReduceLine, KeepsBothEndsOfAnOpenLineAndDropsOneWithinACell) {
  struct Case {
    const char* what;
    std::vector<CPoint> line;
    double cell;
    std::vector<CPoint> expected;
  };
  const std::vector<Case> cases = {
      // A ring's reduction would drop the end that repeats the start, and a two-point line.
      {"two points", {{0, 0}, {500, -20}}, 1.0, {{0, 0}, {500, -20}}},
      {"back to its start", {{0, 0}, {100, 0}, {0, 0}}, 1.0, {{0, 0}, {100, 0}, {0, 0}}},
      {"snapped, repeats dropped", {{3, 4}, {98, -2}, {104, 1}, {251, 0}}, 100.0,
       {{0, 0}, {100, 0}, {300, 0}}},
      {"within one cell", {{10, 10}, {40, 30}}, 100.0, {}},
      {"a single point", {{10, 10}}, 1.0, {}},
      {"empty", {}, 1.0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReduceLine(c.line, c.cell), c.expected) << c.what;
}

}  // namespace
