// Tests of hit testing and rotated bounds: the winding rule, the rotation of the drawing
// points, the 64000-point limit and the bounds of turned areas.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "vumamap/map/map_ob.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr float kHalfPi = static_cast<float>(kPiD / 2);
constexpr float kPi = static_cast<float>(kPiD);

// A ring of drawing points.
void AddRing(CPolygon& poly, const std::vector<CPoint>& points) {
  for (const CPoint& p : points) poly.AddPoint(p.x, p.y);
}

const std::vector<CPoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// An area whose angle is given, as the projection would leave it.
struct AngledArea : CMapOb {
  explicit AngledArea(float angle) { m_fAngle = angle; }
};

TEST(HitTest, WindingRuleOnTheTurnedRing) {
  struct Case {
    const char* name;
    std::vector<CPoint> ring;
    float angle;
    CPoint pt;
    int inside;
  };
  // Around the outer square once and around the inner square a second time.
  const std::vector<CPoint> doubleLoop = {{0, 0},  {20, 0}, {20, 20}, {0, 20},  {0, 0},
                                          {5, 5},  {15, 5}, {15, 15}, {5, 15},  {5, 5}};
  const std::vector<Case> cases = {
      {"square, inside", kSquare, 0, {5, 5}, 1},
      {"square, outside", kSquare, 0, {15, 5}, 0},
      {"square turned by pi/2, inside", kSquare, kHalfPi, {-5, 5}, 1},
      {"square turned by pi/2, outside", kSquare, kHalfPi, {5, 5}, 0},
      {"square turned by pi", kSquare, kPi, {-5, -5}, 1},
      {"not-a-number angle collapses the ring", kSquare,
       std::numeric_limits<float>::quiet_NaN(), {5, 5}, 0},
      {"twice wound part is inside", doubleLoop, 0, {10, 10}, 1},
      {"once wound part is inside", doubleLoop, 0, {2, 2}, 1},
      {"outside the double loop", doubleLoop, 0, {25, 10}, 0},
      {"no points", {}, 0, {0, 0}, 0},
      {"one point", {{5, 5}}, 0, {5, 5}, 0},
      {"two points", {{0, 0}, {10, 10}}, 0, {5, 5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPolygon poly;
    AddRing(poly, c.ring);
    EXPECT_EQ(poly.HitTest(c.pt, c.angle) != 0, c.inside != 0);
  }
}

TEST(HitTest, OnlyTheFirst64000PointsTakePart) {
  struct Case {
    const char* name;
    int padding;  // repeats of the square's last corner after the square
    std::vector<CPoint> tail;
    CPoint pt;
    int inside;
  };
  // The tail widens the square into a large region, if it is still among the first 64000.
  const std::vector<CPoint> wide = {{0, 1000}, {1000, 1000}, {1000, 0}};
  const std::vector<Case> cases = {
      {"short ring: the tail counts", 10, wide, {500, 500}, 1},
      {"tail from point 64001 on is dropped", 63996, wide, {500, 500}, 0},
      {"the square itself still counts", 63996, wide, {5, 5}, 1},
      {"point 64000 still counts", 63995, {{1000, 1000}}, {500, 502}, 1},
      {"point 64001 does not", 63996, {{1000, 1000}}, {500, 502}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPolygon poly;
    AddRing(poly, kSquare);
    for (int i = 0; i < c.padding; ++i) poly.AddPoint(0, 10);
    AddRing(poly, c.tail);
    EXPECT_EQ(poly.HitTest(c.pt, 0.0f) != 0, c.inside != 0);
  }
}

TEST(GetRotatedRect, BoundsOfTheTurnedDrawingPoints) {
  struct Case {
    const char* name;
    std::vector<std::vector<CPoint>> rings;
    float angle;
    CRectF expected;
  };
  const std::vector<Case> cases = {
      {"angle 0: bounds of all rings", {{{0, 0}, {10, -5}}, {{-3, 7}, {4, 2}}}, 0,
       CRectF(-3, -5, 10, 7)},
      {"turned by pi/2", {kSquare}, kHalfPi, CRectF(-10, 0, 0, 10)},
      {"no polygon: the starting extremes", {}, kHalfPi, CRectF(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMapOb area;
    for (const std::vector<CPoint>& ring : c.rings) {
      auto* poly = new CPolygon;
      AddRing(*poly, ring);
      area.AddPoly(poly);
    }
    AngledArea angleArea(c.angle);
    CRectF r;
    area.GetRotatedRect(&angleArea, &r);
    EXPECT_NEAR(r.left, c.expected.left, 1e-5);
    EXPECT_NEAR(r.top, c.expected.top, 1e-5);
    EXPECT_NEAR(r.right, c.expected.right, 1e-5);
    EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-5);
  }
}

TEST(GetRotatedRect, TakesTheAngleOfTheAngleAreaAndOnlyDrawingPoints) {
  AngledArea area(kHalfPi);
  auto* drawn = new CPolygon;
  AddRing(*drawn, kSquare);
  area.AddPoly(drawn);
  auto* mapOnly = new CPolygon;
  mapOnly->AddPointF(-100, -100);
  area.AddPoly(mapOnly);

  CMapOb unturned;
  CRectF r;
  area.GetRotatedRect(&unturned, &r);
  EXPECT_EQ(r.left, 0.0f);
  EXPECT_EQ(r.top, 0.0f);
  EXPECT_EQ(r.right, 10.0f);
  EXPECT_EQ(r.bottom, 10.0f);

  // Without an angle area the points are not turned either.
  CRectF unrotated;
  area.GetRotatedRect(nullptr, &unrotated);
  EXPECT_EQ(unrotated.left, 0.0f);
  EXPECT_EQ(unrotated.bottom, 10.0f);
  area.GetRotatedRect(&unturned, nullptr);
}

}  // namespace
