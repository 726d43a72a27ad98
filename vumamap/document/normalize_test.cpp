// Tests of normalization: the plain frame and its truncation, the projected frame and the
// angles it gives, the conic projection, the degenerate frames that must stay defined, and the
// drawing frame that reproduces a load's normalization.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/area_tree.h"
#include "tests/support/rect_check.h"
#include "tests/support/test_support.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/mapfiles/drawing_frame.h"

namespace {

using vumatest::AddArea;
using vumatest::BoundsOf;
using vumatest::LonLatBox;
using vumatest::DrawingPoints;
using vumatest::ExpectRect;

constexpr float kD = 0.017453292f;

// Every drawing point of the subtree lies in the frame of 32000 units.
void ExpectInFrame(const CMapOb& node) {
  for (int p = 0; p < node.GetNumPolygons(); ++p) {
    for (const CPoint& pt : DrawingPoints(*node.GetPoly(p))) {
      EXPECT_GE(pt.x, 0);
      EXPECT_LE(pt.x, 32000);
      EXPECT_GE(pt.y, -32000);
      EXPECT_LE(pt.y, 0);
    }
  }
  for (int c = 0; c < node.GetNumChildren(); ++c) ExpectInFrame(*node.GetChild(c));
}

TEST(NormalizePlain, FrameAndPointsOfTheWorkedExamples) {
  struct Case {
    const char* name;
    CRectF frame;
    tagVUMAPOINTF point;
    CPoint expected;
    CRect root;
  };
  const std::vector<Case> cases = {
      {"wider than tall: scale 160", CRectF(0, 100, 200, 0), {50, 25}, {8000, -12000},
       {0, 0, 32000, -16000}},
      {"square: height is used, scale 320", CRectF(0, 100, 100, 0), {50, 25}, {16000, -24000},
       {0, 0, 32000, -32000}},
      {"taller than wide: scale 80", CRectF(10, 400, 110, 0), {60, 200}, {4000, -16000},
       {0, 0, 8000, -32000}},
      {"-0.9 truncates to 0, -1.5 to -1", CRectF(0, 0, 32000, -100), {-0.9f, -1.5f}, {0, -1},
       {0, 0, 32000, -100}},
      {"-1.5 truncates to -1, -0.9 to 0", CRectF(0, 0, 32000, -100), {-1.5f, -0.9f}, {-1, 0},
       {0, 0, 32000, -100}},
      {"positive values truncate down", CRectF(0, 0, 32000, -100), {2.7f, 3.9f}, {2, 3},
       {0, 0, 32000, -100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVUMAMap map;
    map.SetBoundRectF(c.frame);
    CMapOb* group = AddArea(map, {});
    CMapOb* unit = AddArea(*group, {c.point});
    map.NormalizeCoords();
    const CRect& r = map.GetBoundRect();
    ExpectRect(r, c.root.left, c.root.top, c.root.right, c.root.bottom);
    ASSERT_EQ(unit->GetPoly(0)->GetSize(), 1);
    EXPECT_EQ(unit->GetPoly(0)->GetPoint(0), c.expected);
  }
}

TEST(NormalizePlain, EveryNodeGetsItsOwnBoundInTheFrame) {
  CVUMAMap map;
  map.SetBoundRectF(CRectF(0, 100, 200, 0));
  CMapOb* group = AddArea(map, {});
  group->SetBoundRectF(CRectF(0, 100, 100, 50));
  CMapOb* unit = AddArea(*group, {{100, 50}, {200, 0}, {150, 25}});
  map.NormalizeCoords();
  ExpectRect(group->GetBoundRect(), 0, 0, 16000, -8000);
  ExpectRect(unit->GetBoundRect(), 16000, -8000, 32000, -16000);
  EXPECT_EQ(DrawingPoints(*unit->GetPoly(0)),
            (std::vector<CPoint>{{16000, -8000}, {32000, -16000}, {24000, -12000}}));
}

TEST(NormalizePlain, TheFrameIsTheDrawRootsRectangle) {
  CVUMAMap map;
  map.SetNumMapLevels(2);
  map.SetBoundRectF(CRectF(0, 10, 110, 0));
  CMapOb* near = AddArea(map, LonLatBox(0, 0, 10, 10));
  CMapOb* far = AddArea(map, LonLatBox(100, 0, 110, 10));
  map.ZoomTo(near);
  map.NormalizeCoords();
  ExpectRect(near->GetBoundRect(), 0, 0, 32000, -32000);
  ExpectRect(far->GetBoundRect(), 320000, 0, 352000, -32000);
}

TEST(NormalizeProjected, FrameHasTheLongerSideAt32000) {
  struct Case {
    const char* name;
    CRectF frame;
    bool wider;
  };
  const std::vector<Case> cases = {
      {"northern, wider than tall", CRectF(-84, 36.6f, -76, 34), true},
      {"southern, wider than tall", CRectF(140, -30, 150, -36), true},
      {"taller than wide", CRectF(10, 50, 12, 40), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVUMAMap map;
    map.SetLongLat(1);
    map.SetBoundRectF(c.frame);
    const float l = c.frame.left, r = c.frame.right, t = c.frame.top, b = c.frame.bottom;
    const float mx = (l + r) * 0.5f, my = (t + b) * 0.5f;
    CMapOb* group = AddArea(map, {});
    AddArea(*group, LonLatBox(l, b, mx, t));
    AddArea(*group, LonLatBox(mx, b, r, t));
    AddArea(*group, {{l, my}, {mx, t}, {r, my}, {mx, b}});
    map.NormalizeCoords();

    const CRect& frame = map.GetBoundRect();
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_GT(frame.right, 0);
    EXPECT_LE(frame.bottom, 0);
    // width * (32000 / width) in floats may come out a hair below 32000.
    const LONG longer = c.wider ? frame.right : -frame.bottom;
    const LONG shorter = c.wider ? -frame.bottom : frame.right;
    EXPECT_GE(longer, 31999);
    EXPECT_LE(longer, 32000);
    EXPECT_LT(shorter, longer);
    ExpectInFrame(map);
  }
}

TEST(NormalizeProjected, AreaBoundIsTheExtentOfItsDrawingPoints) {
  CVUMAMap map;
  map.SetLongLat(1);
  map.SetBoundRectF(CRectF(-84, 36.6f, -76, 34));
  CMapOb* unit = AddArea(map, {{-80, 35}, {-78, 36}, {-79, 34.5f}, {-81, 35.5f}});
  AddArea(map, LonLatBox(-84, 34, -76, 36.6f));
  map.NormalizeCoords();
  const std::vector<CPoint> pts = DrawingPoints(*unit->GetPoly(0));
  ASSERT_EQ(pts.size(), 4u);
  CRect expected(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
  for (const CPoint& p : pts) {
    expected.left = std::min(expected.left, p.x);
    expected.right = std::max(expected.right, p.x);
    expected.top = std::max(expected.top, p.y);
    expected.bottom = std::min(expected.bottom, p.y);
  }
  EXPECT_EQ(unit->GetBoundRect(), expected);
  EXPECT_GT(expected.top, expected.bottom);
}

TEST(NormalizeProjected, AnglesTurnWithTheDistanceFromTheCentralMeridian) {
  struct Case {
    const char* name;
    CRectF frame;
    float left, right;
    int sign;  // -1, 0 or 1
  };
  // The frames are centred on the meridian 0, so mirror-image corners give exactly 0.
  const CRectF north(-10, 50, 10, 40);
  const CRectF south(-10, -40, 10, -50);
  const std::vector<Case> cases = {
      {"north, centred", north, -2, 2, 0},
      {"north, east", north, 4, 8, -1},
      {"north, west", north, -8, -4, 1},
      {"south, east", south, 4, 8, 1},
      {"south, west", south, -8, -4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVUMAMap map;
    map.SetLongLat(1);
    map.SetBoundRectF(c.frame);
    const float t = c.frame.top - 2, b = c.frame.bottom + 2;
    CMapOb* unit = AddArea(map, LonLatBox(c.left, b, c.right, t));
    map.NormalizeCoords();
    const float a = unit->GetAngle();
    if (c.sign == 0) {
      EXPECT_EQ(a, 0.0f);
    } else {
      EXPECT_EQ(a > 0 ? 1 : -1, c.sign) << a;
      EXPECT_LT(std::fabs(a), 0.5f);
    }
  }
}

TEST(NormalizeProjected, GroupWithoutPolygonsKeepsItsBoundAndAngle) {
  CVUMAMap map;
  map.SetLongLat(1);
  map.SetBoundRectF(CRectF(-84, 36.6f, -76, 34));
  CMapOb* group = AddArea(map, {});
  group->SetBoundRectF(CRectF(-82, 36, -78, 35));
  group->SetBoundRect(CRect(1, 2, 3, 4));
  CMapOb* unit = AddArea(*group, LonLatBox(-81, 35, -77, 36));
  map.NormalizeCoords();
  ExpectRect(group->GetBoundRect(), 1, 2, 3, 4);
  EXPECT_EQ(group->GetAngle(), 0.0f);
  EXPECT_NE(unit->GetBoundRect(), CRect(1, 2, 3, 4));
  EXPECT_NE(unit->GetAngle(), 0.0f);
}

TEST(Conic, StandardParallelOnTheCentralMeridianGoesToZeroMinusK) {
  struct Case {
    float lon, lat;
  };
  const std::vector<Case> cases = {{10, 40}, {0, 45}, {-80, 35.3f}, {147, -33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lon << " " << c.lat);
    const float phi0 = c.lat * kD;
    const float lambda0 = c.lon * kD;
    const float k = static_cast<float>(std::cos(double{phi0})) /
                    static_cast<float>(std::sin(double{phi0}));
    float x = c.lon, y = c.lat;
    CMapOb::Conic(&x, &y, phi0, lambda0, k);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, -k);
  }
}

TEST(Conic, MeridiansAreRaysAndParallelsCirclesAroundTheApex) {
  const float phi0 = 45 * kD;
  const float lambda0 = 10 * kD;
  const float k = 1.0f;  // cot 45 degrees
  auto project = [&](float lon, float lat) {
    float x = lon, y = lat;
    CMapOb::Conic(&x, &y, phi0, lambda0, k);
    return tagVUMAPOINTF{x, y};
  };
  // Along one meridian the direction from the apex stays; east of the central one, x > 0.
  const tagVUMAPOINTF m1 = project(20, 40), m2 = project(20, 50);
  EXPECT_GT(m1.x, 0.0f);
  EXPECT_NEAR(m1.x / m1.y, m2.x / m2.y, 1e-5);
  // Along one parallel the distance from the apex stays; the pole side is nearer it.
  const tagVUMAPOINTF p1 = project(0, 50), p2 = project(30, 50);
  EXPECT_NEAR(std::hypot(p1.x, p1.y), std::hypot(p2.x, p2.y), 1e-5);
  EXPECT_LT(std::hypot(m2.x, m2.y), std::hypot(m1.x, m1.y));
}

TEST(Conic, NullPointersAreIgnored) {
  float v = 5;
  CMapOb::Conic(nullptr, &v, 0.5f, 0.1f, 1.0f);
  CMapOb::Conic(&v, nullptr, 0.5f, 0.1f, 1.0f);
  EXPECT_EQ(v, 5.0f);
}

TEST(Normalize, RunningTwiceAppendsTheSamePointsAgain) {
  for (int longLat : {0, 1}) {
    SCOPED_TRACE(longLat ? "projected" : "plain");
    CVUMAMap map;
    map.SetLongLat(longLat);
    map.SetBoundRectF(CRectF(-84, 36.6f, -76, 34));
    CMapOb* group = AddArea(map, {});
    CMapOb* unit = AddArea(*group, {{-80, 35}, {-78, 36}, {-79, 34.5f}});
    map.NormalizeCoords();
    const std::vector<CPoint> once = DrawingPoints(*unit->GetPoly(0));
    map.NormalizeCoords();
    std::vector<CPoint> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(DrawingPoints(*unit->GetPoly(0)), twice);
  }
}

TEST(NormalizeDegenerate, FramesWithoutExtentOrOutsidePointsStayDefined) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int longLat;
    CRectF frame;
    std::vector<tagVUMAPOINTF> points;
    std::vector<CPoint> expected;
    CRect root;
  };
  const std::vector<Case> cases = {
      {"single-point frame: scale 1", 0, CRectF(5, 5, 5, 5), {{5, 5}, {7, 3}},
       {{0, 0}, {2, -2}}, {0, 0, 0, 0}},
      {"null frame, no bounds set: scale 1", 0, CRectF(0, 0, 0, 0), {{3, -4}},
       {{3, -4}}, {0, 0, 0, 0}},
      {"extent too small to scale: scale 1", 0, CRectF(0, 1e-40f, 1e-40f, 0), {{3, -4}},
       {{3, -4}}, {0, 0, 0, 0}},
      {"inverted extremes of a read without points", 0, CRectF(FLT_MAX, -FLT_MAX, -FLT_MAX, FLT_MAX),
       {{1, 1}}, {{0, 0}}, {0, 0, 0, 0}},
      {"points far outside saturate, NaN gives 0", 0, CRectF(0, 1, 1, 0),
       {{1e30f, -1e30f}, {-inf, inf}, {nan, nan}},
       {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {0, 0}}, {0, 0, 32000, -32000}},
      {"projected single-point frame: scale 1", 1, CRectF(10, 45, 10, 45), {{10, 45}},
       {{0, 0}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVUMAMap map;
    map.SetLongLat(c.longLat);
    map.SetBoundRectF(c.frame);
    CMapOb* unit = AddArea(map, c.points);
    unit->SetBoundRectF(c.frame);
    map.NormalizeCoords();
    EXPECT_EQ(DrawingPoints(*unit->GetPoly(0)), c.expected);
    EXPECT_EQ(map.GetBoundRect(), c.root);
    EXPECT_EQ(unit->GetAngle(), 0.0f);
  }
}

TEST(NormalizeDegenerate, EquatorialMapIsDrawnFromItsDegrees) {
  // A middle latitude of exactly 0 has no cone: infinite cotangent.
  auto build = [](CVUMAMap& map, int longLat) {
    map.SetLongLat(longLat);
    map.SetBoundRectF(CRectF(10, 5, 20, -5));
    CMapOb* group = AddArea(map, {});
    AddArea(*group, LonLatBox(10, -5, 14, 5));
    AddArea(*group, {{14, 0}, {20, 5}, {17, -5}});
  };
  CVUMAMap projected, plain;
  build(projected, 1);
  build(plain, 0);
  projected.NormalizeCoords();
  plain.NormalizeCoords();

  EXPECT_EQ(projected.GetBoundRect(), plain.GetBoundRect());
  ExpectRect(projected.GetBoundRect(), 0, 0, 32000, -32000);
  CMapOb* pg = projected.GetChild(0);
  CMapOb* qg = plain.GetChild(0);
  for (int i = 0; i < pg->GetNumChildren(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pg->GetChild(i)->GetBoundRect(), qg->GetChild(i)->GetBoundRect());
    EXPECT_EQ(pg->GetChild(i)->GetAngle(), 0.0f);
    EXPECT_EQ(DrawingPoints(*pg->GetChild(i)->GetPoly(0)),
              DrawingPoints(*qg->GetChild(i)->GetPoly(0)));
  }
  ExpectInFrame(projected);
}

TEST(DrawingFrame, ForwardProjectsEveryPointOfTheSampleAsItsLoadDid) {
  const std::string path = VUMAMAP_SAMPLE_MAP;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) GTEST_SKIP() << "no sample map at " << path;
  vumatest::BoxRecorder boxes;
  CVUMAMap map;
  ASSERT_EQ(1, map.Build(CString(path), 0, 0));
  const vuma::DrawingFrame frame = vuma::FrameOfRect(map.GetBoundRectF(), map.IsLongLat());
  ASSERT_TRUE(frame.bProjected);
  int points = 0;
  std::vector<const CMapOb*> pending{&map};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    for (int p = 0; p < node->GetNumPolygons(); ++p) {
      const CPolygon& poly = *node->GetPoly(p);
      ASSERT_EQ(poly.GetSize(), poly.GetSizeF());
      for (int i = 0; i < poly.GetSizeF(); ++i) {
        const tagVUMAPOINTF pt = poly.GetPointF(i);
        ASSERT_EQ(vuma::ToDrawing(frame, pt.x, pt.y), poly.GetPoint(i)) << pt.x << " " << pt.y;
        ++points;
      }
    }
    for (int c = 0; c < node->GetNumChildren(); ++c) pending.push_back(node->GetChild(c));
  }
  EXPECT_EQ(points, 2421);
}

}  // namespace
