// Tests of the drawing frame: it reproduces the load's normalization bit for bit, fits and
// centres frames on an area, finds where an area crosses the 180th meridian, and normalizes a
// tree again without doubling its points.
#include "vumamap/mapfiles/drawing_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/area_tree.h"
#include "vumamap/mapfiles/internal/normalize.h"

namespace {

using vuma::DrawingFrame;
using vumatest::AddArea;
using vumatest::BoundsOf;
using vumatest::LonLatBox;
using vumatest::DrawingPoints;

constexpr float kNoCut = -INFINITY;

// Every map point of the node's rings, in order.
std::vector<tagVUMAPOINTF> MapPoints(const CMapOb& node) {
  std::vector<tagVUMAPOINTF> out;
  for (int p = 0; p < node.GetNumPolygons(); ++p) {
    for (int i = 0; i < node.GetPoly(p)->GetSizeF(); ++i)
      out.push_back(node.GetPoly(p)->GetPointF(i));
  }
  return out;
}

TEST(DrawingFrame, ReproducesTheLoadsNormalizationBitForBit) {
  struct Case {
    const char* name;
    int bLongLat;
    std::vector<tagVUMAPOINTF> points;
  };
  // Points chosen to land on awkward fractions of the frame, off the frame and on its edges.
  const std::vector<Case> cases = {
      {"plain, wider than tall", 0, {{0, 0}, {200, 100}, {50.3f, 25.7f}, {-0.9f, -1.5f}}},
      {"plain, taller than wide", 0, {{10, 0}, {110, 400}, {60.01f, 199.99f}}},
      {"projected, northern", 1, {{-84.3f, 33.9f}, {-75.4f, 36.6f}, {-79.05f, 35.77f}}},
      {"projected, southern", 1, {{110, -45}, {155, -10}, {133.3f, -25.1f}, {147.2f, -42.9f}}},
      {"projected, wide", 1, {{-170, 20}, {-50, 72}, {-100.5f, 45.5f}}},
      {"equator in the middle: drawn from the degrees", 1, {{-10, -5}, {10, 5}, {3.3f, -1.1f}}},
      {"one point: no extent", 1, {{12.5f, 41.9f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMapOb root;
    CMapOb* area = AddArea(root, c.points);
    const CRectF frame = BoundsOf(c.points);
    vuma::mapfiles::NormalizeMap(root, frame, c.bLongLat);
    const DrawingFrame f = vuma::FrameOfRect(frame, c.bLongLat);
    const std::vector<CPoint> loaded = DrawingPoints(*area->GetPoly(0));
    ASSERT_EQ(loaded.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i)
      EXPECT_EQ(vuma::ToDrawing(f, c.points[i].x, c.points[i].y), loaded[i]) << "point " << i;

    // Normalizing again in the same frame replaces the points with the same ones.
    vuma::Renormalize(root, f);
    EXPECT_EQ(DrawingPoints(*area->GetPoly(0)), loaded);
    // The angle is the load's too.
    CMapOb again;
    CMapOb* copy = AddArea(again, c.points);
    vuma::mapfiles::NormalizeMap(again, frame, c.bLongLat);
    EXPECT_EQ(area->GetAngle(), copy->GetAngle());
  }
}

TEST(DrawingFrame, FitFrameFillsTheFrameWithTheAreaAndKeepsTheProjection) {
  struct Case {
    const char* name;
    int bLongLat;
    std::vector<tagVUMAPOINTF> whole;  // the map's extent
    std::vector<tagVUMAPOINTF> area;   // the area fitted, small within it
  };
  const std::vector<Case> cases = {
      {"plain", 0, LonLatBox(0, 0, 1000, 500), LonLatBox(700, 100, 710, 130)},
      {"projected, east of the middle", 1, LonLatBox(-125, 25, -66, 49),
       LonLatBox(-72, 41, -71, 42.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMapOb root;
    AddArea(root, c.whole);
    CMapOb* area = AddArea(root, c.area);
    const DrawingFrame whole = vuma::FrameOfRect(BoundsOf(c.whole), c.bLongLat);
    const DrawingFrame fitted = vuma::FitFrame(whole, *area);
    EXPECT_EQ(fitted.bProjected, whole.bProjected);
    EXPECT_EQ(fitted.phi0, whole.phi0);
    EXPECT_EQ(fitted.lambda0, whole.lambda0);
    EXPECT_GT(fitted.scale, whole.scale * 10);

    LONG minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (const tagVUMAPOINTF& p : MapPoints(*area)) {
      const CPoint d = vuma::ToDrawing(fitted, p.x, p.y);
      minX = std::min(minX, d.x);
      maxX = std::max(maxX, d.x);
      minY = std::min(minY, d.y);
      maxY = std::max(maxY, d.y);
    }
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxY, 0);
    EXPECT_NEAR(std::max(maxX - minX, maxY - minY), 32000, 1);
  }
}

TEST(DrawingFrame, FrameAroundCentresTheProjectionOnTheArea) {
  CMapOb root;
  AddArea(root, LonLatBox(-125, 25, -66, 49));
  CMapOb* maine = AddArea(root, LonLatBox(-71, 43, -67, 47.5f));
  const DrawingFrame f = vuma::FrameAround(*maine, 1, kNoCut);
  const DrawingFrame expected = vuma::FrameOfRect(CRectF(-71, 47.5f, -67, 43), 1);
  EXPECT_EQ(f.lambda0, expected.lambda0);
  EXPECT_EQ(f.phi0, expected.phi0);
  EXPECT_EQ(f.scale, expected.scale);
  EXPECT_EQ(f.x0, expected.x0);
  EXPECT_EQ(f.y0, expected.y0);
  // Centred, the area's top corners are level: north is up.
  EXPECT_EQ(vuma::ToDrawing(f, -71, 47.5f).y, vuma::ToDrawing(f, -67, 47.5f).y);
  const DrawingFrame whole = vuma::FrameOfRect(CRectF(-125, 49, -66, 25), 1);
  EXPECT_NE(vuma::ToDrawing(whole, -71, 47.5f).y, vuma::ToDrawing(whole, -67, 47.5f).y);
}

TEST(DrawingFrame, AntimeridianCut) {
  struct Case {
    const char* name;
    std::vector<std::vector<tagVUMAPOINTF>> rings;
    bool cuts;
  };
  std::vector<std::vector<tagVUMAPOINTF>> world;
  for (float lon = -180; lon < 180; lon += 30) world.push_back(LonLatBox(lon, -60, lon + 30, 70));
  const std::vector<Case> cases = {
      {"two islands at 179.5 and -179.5",
       {LonLatBox(179.2f, -17, 179.8f, -16), LonLatBox(-179.8f, -17, -179.2f, -16)},
       true},
      {"one state far from the meridian", {LonLatBox(-84, 34, -75, 36.6f)}, false},
      {"the whole world", world, false},
      {"a ring whose points jump across the meridian",
       {{{178, -16}, {-178, -16}, {-178, -18}, {178, -18}}},
       true},
      {"a large country and its tip across the meridian",
       {LonLatBox(20, 42, 180, 78), LonLatBox(-180, 64, -169, 71)},
       true},
      {"both halves of the globe covered, a narrow gap",
       {LonLatBox(-180, 0, -10, 10), LonLatBox(10, 0, 180, 10)},
       false},
      {"no points", {}, false},
      {"longitudes that are not numbers", {{{NAN, 1}, {NAN, 2}, {NAN, 3}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMapOb root;
    for (const auto& ring : c.rings) AddArea(root, ring);
    const float cut = vuma::AntimeridianCut(root);
    EXPECT_EQ(std::isfinite(cut), c.cuts) << cut;
    if (!c.cuts) continue;
    // Unwrapped, the longitudes span less than half the globe.
    float lo = INFINITY, hi = -INFINITY;
    for (const auto& ring : c.rings) {
      for (const tagVUMAPOINTF& p : ring) {
        const float x = p.x < cut ? p.x + 360 : p.x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    EXPECT_LT(hi - lo, 180);
  }
}

TEST(DrawingFrame, IslandsAcrossTheMeridianComeOutSideBySide) {
  CMapOb root;
  CMapOb* west = AddArea(root, LonLatBox(179.2f, -17, 179.8f, -16));    // 179.5 east
  CMapOb* east = AddArea(root, LonLatBox(-179.8f, -17, -179.2f, -16));  // 179.5 west
  const float cut = vuma::AntimeridianCut(root);
  vuma::Renormalize(root, vuma::FrameAround(root, 1, cut));
  for (const CMapOb* island : {west, east}) {
    for (const CPoint& p : DrawingPoints(*island->GetPoly(0))) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 32000);
      EXPECT_LE(p.y, 0);
      EXPECT_GE(p.y, -32000);
    }
  }
  // The island east of the meridian lies just east of the other, the gap between them narrower
  // than an island.
  const CRect& w = west->GetBoundRect();
  const CRect& e = east->GetBoundRect();
  EXPECT_LT(w.right, e.left);
  EXPECT_LT(e.left - w.right, w.right - w.left);
}

TEST(DrawingFrame, UnwrappingMovesTheSmallerPartAcrossTheMeridian) {
  struct Case {
    const char* name;
    std::vector<std::vector<tagVUMAPOINTF>> rings;
    bool eastward;  // the part below the cut moves east; else the part above it moves west
  };
  std::vector<tagVUMAPOINTF> mainland;  // many points west of the meridian
  for (int i = 0; i < 40; ++i) mainland.push_back({-165.0f + i, 60.0f + (i % 2)});
  const std::vector<Case> cases = {
      {"a large country and its tip across the meridian",
       {LonLatBox(20, 42, 180, 78), LonLatBox(-180, 64, -169, 71)},
       true},
      {"a mainland and its islands across the meridian",
       {mainland, LonLatBox(172, 52, 179, 53)},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMapOb root;
    for (const auto& ring : c.rings) AddArea(root, ring);
    const float cut = vuma::AntimeridianCut(root);
    const DrawingFrame f = vuma::UnwrapSmallerPart(DrawingFrame(), root, cut);
    EXPECT_EQ(f.wrapBelow, c.eastward ? cut : -INFINITY);
    EXPECT_EQ(f.wrapAbove, c.eastward ? INFINITY : cut);
    // The first ring, the larger part, stays where it was.
    for (const tagVUMAPOINTF& p : c.rings[0]) EXPECT_EQ(vuma::ProjectPoint(f, p.x, p.y).x, p.x);
  }
  CMapOb none;
  AddArea(none, LonLatBox(-84, 34, -75, 36.6f));
  EXPECT_EQ(vuma::UnwrapSmallerPart(DrawingFrame(), none, kNoCut).wrapBelow, kNoCut);
}

TEST(DrawingFrame, RenormalizeReplacesPointsAndBoundsAGroupByItsAreas) {
  CMapOb root;
  CMapOb* group = AddArea(root, {});
  CMapOb* a = AddArea(*group, LonLatBox(0, 0, 10, 10));
  CMapOb* b = AddArea(*group, LonLatBox(30, 5, 40, 20));
  const DrawingFrame f = vuma::FrameOfRect(CRectF(0, 20, 40, 0), 0);
  vuma::Renormalize(root, f);
  vuma::Renormalize(root, f);
  EXPECT_EQ(DrawingPoints(*a->GetPoly(0)),
            (std::vector<CPoint>{{0, -16000}, {8000, -16000}, {8000, -8000}, {0, -8000}}));
  const CRect& bb = b->GetBoundRect();
  EXPECT_EQ(CRect(24000, 0, 32000, -12000), CRect(bb.left, bb.top, bb.right, bb.bottom));
  const CRect& g = group->GetBoundRect();
  EXPECT_EQ(CRect(0, 0, 32000, -16000), CRect(g.left, g.top, g.right, g.bottom));
  EXPECT_EQ(a->GetAngle(), 0.0f);
}

}  // namespace

// FromDrawing undoes ToDrawing (up to the truncation to whole units) in plain and conic
// frames, north and south of the equator and unwrapped across 180 degrees.
TEST(DrawingFrame, FromDrawingIsTheInverseOfToDrawing) {
  struct Case {
    const char* name;
    CRectF rect;  // map rectangle: left, top, right, bottom
    int bLongLat;
    float wrapBelow;
    std::vector<tagVUMAPOINTF> points;
  };
  const std::vector<Case> cases = {
      {"north", CRectF(-84.3f, 36.6f, -75.4f, 33.8f), 1, kNoCut,
       {{-84.3f, 36.6f}, {-79.0f, 35.2f}, {-75.4f, 33.8f}}},
      {"south", CRectF(112.0f, -10.0f, 154.0f, -44.0f), 1, kNoCut,
       {{113.0f, -22.0f}, {151.2f, -33.9f}, {146.0f, -43.5f}}},
      {"unwrapped", CRectF(170.0f, 72.0f, 230.0f, 51.0f), 1, 0.0f,
       {{172.5f, 52.9f}, {-170.0f, 60.0f}, {-141.0f, 69.6f}}},
      {"plain", CRectF(0.0f, 900000.0f, 600000.0f, 0.0f), 0, kNoCut,
       {{12345.0f, 678.0f}, {599000.0f, 899000.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingFrame frame = vuma::FrameOfRect(c.rect, c.bLongLat);
    frame.wrapBelow = c.wrapBelow;
    for (const tagVUMAPOINTF& p : c.points) {
      const CPoint d = vuma::ToDrawing(frame, p.x, p.y);
      const std::optional<vuma::LonLat> back = vuma::FromDrawing(frame, d.x, d.y);
      ASSERT_TRUE(back.has_value());
      // One drawing unit of 32000 across the rectangle, and the float steps of the forward way.
      const double tolerance = (c.bLongLat ? 60.0 : 900000.0) / 32000 * 2;
      const double x = c.wrapBelow > -INFINITY && p.x < c.wrapBelow ? p.x + 360.0 : p.x;
      EXPECT_NEAR(back->x, x, tolerance);
      EXPECT_NEAR(back->y, p.y, tolerance);
    }
  }
}

TEST(DrawingFrame, FromDrawingOfAnEquatorsDegreesAndBeyondTheConicsReach) {
  // Around the equator the frame draws the degrees as they are, and gives them back.
  const DrawingFrame equator = vuma::FrameOfRect(CRectF(-10.0f, 5.0f, 10.0f, -5.0f), 1);
  ASSERT_EQ(equator.bProjected, 0);
  const CPoint d = vuma::ToDrawing(equator, 2.5f, -1.0f);
  const std::optional<vuma::LonLat> back = vuma::FromDrawing(equator, d.x, d.y);
  ASSERT_TRUE(back.has_value());
  EXPECT_NEAR(back->x, 2.5, 0.001);
  EXPECT_NEAR(back->y, -1.0, 0.001);
  // Far beyond the pole opposite the cone's apex no latitude is drawn.
  const DrawingFrame conic = vuma::FrameOfRect(CRectF(-84.3f, 36.6f, -75.4f, 33.8f), 1);
  EXPECT_FALSE(vuma::FromDrawing(conic, 16000, -10000000).has_value());
}
