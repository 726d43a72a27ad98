// Shared arcs and their simplification on small hand-made rings: which arcs are found and
// how often each is used, that both sides of a border get the same points, that no ring
// falls under three points or crosses itself or another, and what is dropped.
#include "vumamap/view/simplified_rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using vuma::Arc;
using vuma::SharedArcs;
using vuma::SimplifiedRings;

using Points = std::vector<CPoint>;

struct Rings {
  std::vector<std::unique_ptr<CPolygon>> owned;
  std::vector<const CPolygon*> list;
  int Add(const Points& pts, bool hole = false) {
    auto poly = std::make_unique<CPolygon>();
    for (const CPoint& p : pts) poly->AddPoint(p.x, p.y);
    poly->SetHole(hole ? 1 : 0);
    list.push_back(poly.get());
    owned.push_back(std::move(poly));
    return static_cast<int>(list.size()) - 1;
  }
};

Points Reversed(Points pts) {
  std::reverse(pts.begin(), pts.end());
  return pts;
}

// A border from (x, y0) up to (x, y1) that wiggles by up to `amp` units, the same for any
// caller with the same arguments.
Points Wiggle(int x, int y0, int y1, int amp) {
  Points pts;
  for (int y = y0, i = 0; y <= y1; y += 2, ++i)
    pts.emplace_back(x + ((i * 7919) % (2 * amp + 1)) - amp, y);
  pts.front().x = x;
  pts.back().x = x;
  return pts;
}

Points Circle(int cx, int cy, double r, int n) {
  Points pts;
  for (int i = 0; i < n; ++i) {
    const double t = 6.283185307179586 * i / n;
    pts.emplace_back(cx + static_cast<LONG>(std::lround(r * std::cos(t))),
                     cy + static_cast<LONG>(std::lround(r * std::sin(t))));
  }
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  return pts;
}

// Two squares side by side whose shared side from (100, 0) to (100, 100) wiggles.
void TwoSquares(Rings& rings) {
  const Points border = Wiggle(100, 0, 100, 6);
  Points left = {{0, 0}};
  for (const CPoint& p : border) left.push_back(p);
  left.emplace_back(0, 100);
  Points right = {{200, 100}, {200, 0}};
  for (const CPoint& p : border) right.push_back(p);
  rings.Add(left);
  rings.Add(Reversed(right));
}

int SharedCount(const SharedArcs& arcs) {
  int shared = 0;
  for (std::size_t a = 0; a < arcs.Arcs().size(); ++a) shared += arcs.UsesOf(static_cast<int>(a)) == 2;
  return shared;
}

struct ArcCase {
  std::string name;
  void (*make)(Rings&);
  std::size_t arcs;
  int shared;
  int closed;
};

TEST(SharedArcs, FindsEachArcOnceWithItsUses) {
  const std::vector<ArcCase> cases = {
      {"two squares", TwoSquares, 3, 1, 0},
      {"ring around a hole filled by an enclave",
       [](Rings& r) {
         r.Add({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
         r.Add(Circle(50, 50, 20, 40), true);
         r.Add(Reversed(Circle(50, 50, 20, 40)));
       },
       2, 1, 2},
      {"rings touching at one point",
       [](Rings& r) {
         r.Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
         r.Add({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
       },
       2, 0, 0},
      {"a ring that is one arc", [](Rings& r) { r.Add(Circle(0, 0, 50, 64)); }, 1, 0, 1},
      {"an island beside a square",
       [](Rings& r) {
         r.Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
         r.Add(Circle(100, 100, 5, 12));
       },
       2, 0, 2},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rings rings;
    c.make(rings);
    const SharedArcs arcs(rings.list);
    EXPECT_EQ(arcs.Arcs().size(), c.arcs);
    EXPECT_EQ(SharedCount(arcs), c.shared);
    EXPECT_EQ(std::count_if(arcs.Arcs().begin(), arcs.Arcs().end(), [](const Arc& a) { return a.closed; }),
              c.closed);
    // Every ring is its arcs end to end: each starts where the one before it ended.
    for (int r = 0; r < arcs.NumRings(); ++r) {
      const auto& uses = arcs.ArcsOf(r);
      ASSERT_FALSE(uses.empty());
      int points = 0;
      for (std::size_t u = 0; u < uses.size(); ++u) {
        const Arc& a = arcs.Arcs()[static_cast<std::size_t>(uses[u].arc)];
        const Arc& b = arcs.Arcs()[static_cast<std::size_t>(uses[(u + 1) % uses.size()].arc)];
        const CPoint end = arcs.PointOf(a, uses[u].reversed ? 0 : a.count - 1);
        const CPoint next = arcs.PointOf(b, uses[(u + 1) % uses.size()].reversed ? b.count - 1 : 0);
        EXPECT_TRUE(end == next);
        points += a.count - 1;
      }
      EXPECT_EQ(points, arcs.RingSize(r));
    }
  }
}

TEST(SharedArcs, SharedBorderRunsOppositeWaysForItsTwoRings) {
  Rings rings;
  TwoSquares(rings);
  const SharedArcs arcs(rings.list);
  int border = -1;
  for (std::size_t a = 0; a < arcs.Arcs().size(); ++a) {
    if (arcs.UsesOf(static_cast<int>(a)) == 2) border = static_cast<int>(a);
  }
  ASSERT_GE(border, 0);
  EXPECT_EQ(arcs.Arcs()[static_cast<std::size_t>(border)].count, 51);
  std::vector<bool> directions;
  for (int r = 0; r < 2; ++r) {
    for (const auto& use : arcs.ArcsOf(r)) {
      if (use.arc == border) directions.push_back(use.reversed);
    }
  }
  ASSERT_EQ(directions.size(), 2u);
  EXPECT_NE(directions[0], directions[1]);
}

// The points of `ring` from `from` to `to`, both included, going forward or backward.
Points Between(const Points& ring, const CPoint& from, const CPoint& to, bool forward) {
  const auto at = std::find(ring.begin(), ring.end(), from);
  if (at == ring.end()) return {};
  const int n = static_cast<int>(ring.size());
  int i = static_cast<int>(at - ring.begin());
  Points out = {from};
  for (int k = 0; k < n; ++k) {
    i = (i + (forward ? 1 : n - 1)) % n;
    out.push_back(ring[static_cast<std::size_t>(i)]);
    if (ring[static_cast<std::size_t>(i)] == to) return out;
  }
  return {};
}

TEST(SimplifiedRings, BothSidesOfABorderGetTheSamePoints) {
  for (double tolerance : {1.0, 3.0}) {
    SCOPED_TRACE(tolerance);
    Rings rings;
    TwoSquares(rings);
    const SimplifiedRings s(std::make_shared<SharedArcs>(rings.list), tolerance);
    const CPoint bottom(100, 0), top(100, 100);
    std::vector<Points> sides;
    for (int r = 0; r < 2; ++r) {
      for (bool forward : {true, false}) {
        Points path = Between(s.Points(r), bottom, top, forward);
        // The border is the way that does not pass a corner of the outer side.
        if (!path.empty() && std::all_of(path.begin(), path.end(), [](const CPoint& p) {
              return p.x > 50 && p.x < 150;
            }))
          sides.push_back(path);
      }
    }
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0], sides[1]);
    EXPECT_GT(sides[0].size(), 2u);   // the wiggles beyond the tolerance stay
    EXPECT_LT(sides[0].size(), 51u);  // and the others go
    EXPECT_LT(s.PointsKept(), s.PointsGiven());
  }
}

// Whether two segments cross or touch anywhere but at an end they share.
bool Meets(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d) {
  const auto orient = [](const CPoint& p, const CPoint& q, const CPoint& r) {
    const long long v = static_cast<long long>(q.x - p.x) * (r.y - p.y) -
                        static_cast<long long>(q.y - p.y) * (r.x - p.x);
    return v > 0 ? 1 : v < 0 ? -1 : 0;
  };
  const auto on = [](const CPoint& p, const CPoint& q, const CPoint& r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  const bool shareEnd = a == c || a == d || b == c || b == d;
  const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  if (shareEnd) return false;
  return (o1 == 0 && on(a, b, c)) || (o2 == 0 && on(a, b, d)) || (o3 == 0 && on(c, d, a)) ||
         (o4 == 0 && on(c, d, b));
}

// Every pair of segments of the drawn rings, by brute force.
int Crossings(const SimplifiedRings& s) {
  std::vector<std::pair<CPoint, CPoint>> segs;
  for (int r = 0; r < s.Arcs().NumRings(); ++r) {
    const Points& p = s.Points(r);
    for (std::size_t i = 0; i < p.size(); ++i) segs.emplace_back(p[i], p[(i + 1) % p.size()]);
  }
  int crossings = 0;
  for (std::size_t i = 0; i < segs.size(); ++i) {
    for (std::size_t j = i + 1; j < segs.size(); ++j)
      crossings += Meets(segs[i].first, segs[i].second, segs[j].first, segs[j].second);
  }
  return crossings;
}

// A thin band wound three times around its middle: simplified with no care, chords cut
// across the turns.
Points Coil(int dx = 0) {
  Points out, back;
  for (int i = 0; i <= 180; ++i) {
    const double t = 6 * 3.141592653589793 * i / 180;
    const double r = 10 + 8 * t;
    out.emplace_back(dx + std::lround(r * std::cos(t)), std::lround(r * std::sin(t)));
    back.emplace_back(dx + std::lround((r - 4) * std::cos(t)), std::lround((r - 4) * std::sin(t)));
  }
  out.insert(out.end(), back.rbegin(), back.rend());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A comb and the comb that fills its gaps, sharing the zigzag between them.
void Combs(Rings& rings) {
  Points teeth;
  for (int i = 0; i < 8; ++i) {
    teeth.emplace_back(i * 20, 0);
    teeth.emplace_back(i * 20, 90);
    teeth.emplace_back(i * 20 + 10, 90);
    teeth.emplace_back(i * 20 + 10, 0);
  }
  Points lower = teeth;
  lower.emplace_back(150, -20);
  lower.emplace_back(0, -20);
  Points upper = Reversed(teeth);
  for (const CPoint& p : Points{{-20, 0}, {-20, 110}, {170, 110}, {170, 0}}) upper.push_back(p);
  rings.Add(lower);
  rings.Add(upper);
}

struct ShapeCase {
  std::string name;
  void (*make)(Rings&);
  double tolerance;
};

TEST(SimplifiedRings, NoRingUnderThreePointsOrCrossing) {
  const std::vector<ShapeCase> cases = {
      {"a coil", [](Rings& r) { r.Add(Coil()); }, 30},
      {"a small round ring just over the tolerance", [](Rings& r) { r.Add(Circle(0, 0, 6, 40)); }, 10},
      {"a sliver thinner than the tolerance",
       [](Rings& r) { r.Add({{0, 0}, {200, 1}, {400, 0}, {400, 2}, {200, 3}, {0, 2}}); }, 10},
      {"two combs in each other", Combs, 200},
      {"rings touching at one point",
       [](Rings& r) {
         r.Add(Circle(0, 0, 30, 50));
         r.Add(Circle(60, 0, 30, 50));
       },
       40},
      {"a lake close to the shore",
       [](Rings& r) {
         r.Add(Circle(0, 0, 100, 200));
         r.Add(Circle(80, 0, 12, 30), true);
       },
       20},
      {"two squares", TwoSquares, 50},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rings rings;
    c.make(rings);
    const SimplifiedRings s(std::make_shared<SharedArcs>(rings.list), c.tolerance);
    for (int r = 0; r < s.Arcs().NumRings(); ++r) {
      Points p = s.Points(r);
      EXPECT_GE(p.size(), 3u) << "ring " << r;
      EXPECT_TRUE(std::adjacent_find(p.begin(), p.end()) == p.end());
    }
    EXPECT_EQ(Crossings(s), 0);
    EXPECT_EQ(s.DroppedRings(), 0);

  }
}

TEST(SimplifiedRings, TheCoilKeepsMorePointsThanPlainSimplification) {
  Rings rings;
  rings.Add(Coil());
  const SimplifiedRings s(std::make_shared<SharedArcs>(rings.list), 30);
  EXPECT_EQ(s.RefinedArcs(), 1);
}

TEST(SimplifiedRings, DropsIslandsAndHolesUnderTheTolerance) {
  Rings rings;
  rings.Add({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  rings.Add(Circle(500, 500, 4, 16), true);           // a lake,
  rings.Add(Reversed(Circle(500, 500, 4, 16)));       // the island in it that fills it,
  rings.Add(Circle(2000, 2000, 3, 12));               // an island on its own,
  rings.Add(Circle(3000, 3000, 30, 40));              // and one large enough to stay
  const SimplifiedRings s(std::make_shared<SharedArcs>(rings.list), 10);
  EXPECT_EQ(s.DroppedRings(), 3);
  EXPECT_TRUE(s.Points(1).empty());
  EXPECT_TRUE(s.Points(2).empty());
  EXPECT_TRUE(s.Points(3).empty());
  EXPECT_EQ(s.Points(0).size(), 4u);
  EXPECT_GE(s.Points(4).size(), 3u);
  EXPECT_EQ(s.Find(rings.list[4]), &s.Points(4));
}

TEST(SimplifiedRings, TheSameWhateverTheNumberOfThreads) {
  Rings rings;
  for (int i = 0; i < 30; ++i) rings.Add(Coil(i * 400));
  TwoSquares(rings);
  std::vector<std::vector<Points>> results;
  for (const char* threads : {"1", "4"}) {
    ::setenv("VUMAMAP_THREADS", threads, 1);
    const SimplifiedRings s(std::make_shared<SharedArcs>(rings.list), 30);
    std::vector<Points> all;
    for (int r = 0; r < s.Arcs().NumRings(); ++r) all.push_back(s.Points(r));
    results.push_back(all);
  }
  ::unsetenv("VUMAMAP_THREADS");
  EXPECT_EQ(results[0], results[1]);
}

}  // namespace
