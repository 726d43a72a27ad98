// Dissolved outlines: small groups whose units meet, leave gaps, cross themselves or have holes,
// and the state of the bundled sample drawn by its counties.
#include "vumamap/render/dissolve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vumamap/render/render_test_support.h"

namespace {

using vuma::render::DissolvedOutline;
using vuma::render::Outline;
using vuma::render::Ring;

using Points = std::vector<CPoint>;

Points Square(LONG x, LONG y, LONG size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// A unit below `parent` drawn by these rings (drawing points only); the first is outer, the
// rest as `holes` says.
CMapOb* AddUnit(CMapOb& parent, const std::vector<Points>& rings, std::vector<bool> holes = {}) {
  auto* unit = new CMapOb;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    auto* poly = new CPolygon;
    for (const CPoint& p : rings[i]) poly->AddPoint(p);
    poly->SetHole(i < holes.size() && holes[i] ? 1 : 0);
    unit->AddPoly(poly);
  }
  parent.AddChild(unit);
  return unit;
}

double RingArea(const Points& ring) {
  double twice = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const CPoint& p = ring[i];
    const CPoint& q = ring[(i + 1) % ring.size()];
    twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return std::fabs(twice) / 2;
}

double OutlineArea(const Outline& outline) {
  double area = 0;
  for (const Ring& r : outline) area += (r.hole ? -1 : 1) * RingArea(r.points);
  return area;
}

// Whether the point lies on an edge of one of the outline's rings.
bool OnOutline(const Outline& outline, double x, double y) {
  for (const Ring& r : outline) {
    for (std::size_t i = 0; i < r.points.size(); ++i) {
      const CPoint& a = r.points[i];
      const CPoint& b = r.points[(i + 1) % r.points.size()];
      const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      const bool within = std::min<double>(a.x, b.x) <= x && x <= std::max<double>(a.x, b.x) &&
                          std::min<double>(a.y, b.y) <= y && y <= std::max<double>(a.y, b.y);
      if (std::fabs(cross) < 1e-9 && within) return true;
    }
  }
  return false;
}

int Count(const Outline& outline, bool hole) {
  return static_cast<int>(
      std::count_if(outline.begin(), outline.end(), [&](const Ring& r) { return r.hole == hole; }));
}

TEST(DissolvedOutline, UnionOfTheSubAreas) {
  struct Case {
    const char* name;
    std::vector<std::vector<Points>> units;  // each unit's rings
    std::vector<std::vector<bool>> holes;    // per unit, which rings are holes
    int outer;
    int inner;
    double area;
    std::vector<std::pair<double, double>> gone;  // points of inner borders, gone
    std::vector<std::pair<double, double>> kept;  // points of the outer boundary
  };
  std::vector<Points> ringOfEight;
  for (LONG i = 0; i < 3; ++i) {
    for (LONG j = 0; j < 3; ++j) {
      if (i != 1 || j != 1) ringOfEight.push_back(Square(10 * i, 10 * j, 10));
    }
  }
  std::vector<std::vector<Points>> eightUnits;
  for (const Points& p : ringOfEight) eightUnits.push_back({p});
  const std::vector<Case> cases = {
      {"four squares meeting at a corner",
       {{Square(0, 0, 10)}, {Square(10, 0, 10)}, {Square(0, 10, 10)}, {Square(10, 10, 10)}},
       {},
       1, 0, 400, {{10, 10}, {10, 5}, {5, 10}}, {{0, 0}, {20, 20}, {10, 0}}},
      {"squares that meet without sharing their vertices",
       {{Square(0, 0, 10)}, {{{10, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 5}}}},
       {},
       1, 0, 200, {{10, 2}, {10, 8}}, {{0, 0}, {20, 10}}},
      {"squares that overlap", {{Square(0, 0, 10)}, {Square(5, 0, 10)}}, {}, 1, 0, 150,
       {{10, 5}, {5, 5}}, {{0, 0}, {15, 10}}},
      {"two islands", {{Square(0, 0, 10)}, {Square(30, 0, 10)}}, {}, 2, 0, 200, {},
       {{0, 0}, {40, 10}}},
      {"eight squares around a gap", eightUnits, {}, 1, 1, 800, {{10, 5}, {5, 20}},
       {{0, 0}, {10, 10}, {20, 20}}},
      {"a lake filled by an enclave",
       {{Square(0, 0, 30), Square(10, 10, 10)}, {Square(10, 10, 10)}},
       {{false, true}},
       1, 0, 900, {{10, 15}, {15, 10}}, {{0, 0}, {30, 30}}},
      {"a lake left open", {{Square(0, 0, 30), Square(10, 10, 10)}, {Square(30, 0, 10)}},
       {{false, true}}, 1, 1, 900, {{30, 5}}, {{10, 10}, {40, 0}}},
      // Its two halves meet in a point only: the one beside the square joins it.
      {"a ring that crosses itself beside a square",
       {{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, {Square(10, 0, 10)}},
       {},
       2, 0, 150, {{10, 5}}, {{0, 0}, {5, 5}, {20, 10}}},
      {"rings without area are left out",
       {{{{0, 0}, {10, 0}}}, {{{5, 5}, {5, 5}, {5, 5}}}, {Square(0, 0, 10)}},
       {},
       1, 0, 100, {}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMapOb group;
    for (std::size_t u = 0; u < c.units.size(); ++u)
      AddUnit(group, c.units[u], u < c.holes.size() ? c.holes[u] : std::vector<bool>{});
    const Outline outline = DissolvedOutline(group);
    EXPECT_EQ(Count(outline, false), c.outer);
    EXPECT_EQ(Count(outline, true), c.inner);
    EXPECT_DOUBLE_EQ(OutlineArea(outline), c.area);
    for (const auto& [x, y] : c.gone) EXPECT_FALSE(OnOutline(outline, x, y)) << x << "," << y;
    for (const auto& [x, y] : c.kept) EXPECT_TRUE(OnOutline(outline, x, y)) << x << "," << y;
  }
}

TEST(DissolvedOutline, AnAreaWithPolygonsOfItsOwnKeepsThem) {
  CMapOb group;
  auto* own = new CPolygon;
  for (const CPoint& p : Square(0, 0, 50)) own->AddPoint(p);
  group.AddPoly(own);
  AddUnit(group, {Square(0, 0, 10)});
  const Outline outline = DissolvedOutline(group);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].points, Square(0, 0, 50));
}

TEST(DissolvedOutline, GroupsOfGroupsAndEmptyGroups) {
  CMapOb country;
  auto* north = new CMapOb;
  auto* south = new CMapOb;
  country.AddChild(north);
  country.AddChild(south);
  AddUnit(*north, {Square(0, 10, 10)});
  AddUnit(*south, {Square(0, 0, 10)});
  const Outline outline = DissolvedOutline(country);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_DOUBLE_EQ(OutlineArea(outline), 200);
  EXPECT_FALSE(OnOutline(outline, 5, 10));
  EXPECT_TRUE(DissolvedOutline(CMapOb()).empty());
}

TEST(DissolvedOutline, TheCacheComputesAnOutlineOnce) {
  CMapOb group;
  CMapOb* unit = AddUnit(group, {Square(0, 0, 10)});
  vuma::render::OutlineCache cache;
  const auto first = cache.Of(group);
  // A change after the first call is not seen: the outline is not computed again.
  unit->GetPoly(0)->GetPoint(2) = CPoint(100, 100);
  EXPECT_EQ(cache.Of(group), first);
  EXPECT_DOUBLE_EQ(OutlineArea(*cache.Of(group)), 100);
}

// The edges of a ring as point pairs, the smaller point first.
using Edge = std::pair<std::pair<LONG, LONG>, std::pair<LONG, LONG>>;
Edge EdgeOf(const CPoint& a, const CPoint& b) {
  auto pa = std::make_pair(a.x, a.y);
  auto pb = std::make_pair(b.x, b.y);
  return pa < pb ? Edge{pa, pb} : Edge{pb, pa};
}

TEST(DissolvedOutline, TheSampleStateIsItsBorderWithoutTheCountyBorders) {
  rendertest::Sample sample;
  CVUMAMap& map = sample.map.Map();
  const CMapOb& state = *map.GetChild(0);
  const Outline outline = DissolvedOutline(state);

  // The counties' rings: their area, and the edges two counties share (the inner borders).
  double counties = 0;
  std::map<Edge, std::set<const CMapOb*>> owners;
  for (int c = 0; c < state.GetNumChildren(); ++c) {
    const CMapOb* county = state.GetChild(c);
    for (int p = 0; p < county->GetNumPolygons(); ++p) {
      const CPolygon& poly = *county->GetPoly(p);
      Points ring(poly.GetData(), poly.GetData() + poly.GetSize());
      counties += (poly.IsHole() ? -1 : 1) * RingArea(ring);
      for (std::size_t i = 0; i < ring.size(); ++i) {
        if (!(ring[i] == ring[(i + 1) % ring.size()]))
          owners[EdgeOf(ring[i], ring[(i + 1) % ring.size()])].insert(county);
      }
    }
  }

  // One ring is the state's border, the rest are islands off the coast; no holes.
  EXPECT_EQ(Count(outline, true), 0);
  const auto largest =
      std::max_element(outline.begin(), outline.end(), [](const Ring& a, const Ring& b) {
        return RingArea(a.points) < RingArea(b.points);
      });
  ASSERT_NE(largest, outline.end());
  EXPECT_GT(RingArea(largest->points), 0.98 * counties);
  EXPECT_NEAR(OutlineArea(outline), counties, 1e-6 * counties);

  // No inner border is left: the middle of every shared edge is off the outline, and every
  // edge of the outline belongs to one county only.
  int inner = 0;
  for (const auto& [edge, who] : owners) {
    if (who.size() < 2) continue;
    ++inner;
    const double mx = (edge.first.first + edge.second.first) / 2.0;
    const double my = (edge.first.second + edge.second.second) / 2.0;
    EXPECT_FALSE(OnOutline(outline, mx, my)) << mx << "," << my;
  }
  EXPECT_GT(inner, 200);
  for (const Ring& r : outline) {
    for (std::size_t i = 0; i < r.points.size(); ++i) {
      const auto found = owners.find(EdgeOf(r.points[i], r.points[(i + 1) % r.points.size()]));
      if (found != owners.end()) {
        EXPECT_EQ(found->second.size(), 1u);
      }
    }
  }
}

}  // namespace
