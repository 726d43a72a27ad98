// Compiled map files that are large in one dimension: many tiny polygons, a polygon of
// millions of points. Each reads back whole, with and without the map pass. (How the work
// grows is measured by the benchmarks.)
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/document/mapfiles_test_support.h"

namespace {

using mapfilestest::FloatMap;
using vumatest::BoxRecorder;
using vumatest::TempDir;

// Saves a one-area map of `polygons` rings of `points` points each and reads it back.
void SaveAndRead(int polygons, int points, CVUMAMap& back, int bLoadFloat, const TempDir& dir) {
  FloatMap map;
  map.AddLevelName(L"Big");
  CAreaStruct code;
  code.SetCode(0, 1);
  auto* unit = new CMapOb(L"Unit", code);
  for (int p = 0; p < polygons; ++p) {
    auto* ring = new CPolygon;
    for (int i = 0; i < points; ++i) {
      ring->AddPoint(p, i);
      ring->AddPointF(static_cast<float>(p) + 0.5f, static_cast<float>(i));
    }
    unit->AddPoly(ring);
  }
  map.AddChild(unit);
  const std::string path = dir.Path("big.mpc");
  ASSERT_EQ(map.SaveMpc(CVUMAString(path)), 1);
  ASSERT_EQ(back.Build(CString(path), bLoadFloat, 0), 1);
}

TEST(CompiledMapResources, ManyTinyPolygons) {
  constexpr int kPolygons = 100000;
  for (int bLoadFloat : {0, 1}) {
    SCOPED_TRACE(bLoadFloat);
    TempDir dir;
    BoxRecorder boxes;
    CVUMAMap back;
    SaveAndRead(kPolygons, 3, back, bLoadFloat, dir);
    ASSERT_EQ(back.GetNumChildren(), 1);
    CMapOb* unit = back.GetChild(0);
    ASSERT_EQ(unit->GetNumPolygons(), kPolygons);
    const CPolygon* last = unit->GetPoly(kPolygons - 1);
    ASSERT_EQ(last->GetSize(), 3);
    EXPECT_EQ(last->GetPoint(2).x, kPolygons - 1);
    ASSERT_EQ(last->GetSizeF(), bLoadFloat ? 3 : 0);
    if (bLoadFloat) {
      EXPECT_EQ(last->GetPointF(2).x, kPolygons - 0.5f);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

TEST(CompiledMapResources, APolygonOfMillionsOfPoints) {
  constexpr int kPoints = 3000000;
  for (int bLoadFloat : {0, 1}) {
    SCOPED_TRACE(bLoadFloat);
    TempDir dir;
    BoxRecorder boxes;
    CVUMAMap back;
    SaveAndRead(1, kPoints, back, bLoadFloat, dir);
    const CPolygon* ring = back.GetChild(0)->GetPoly(0);
    ASSERT_EQ(ring->GetSize(), kPoints);
    EXPECT_EQ(ring->GetPoint(kPoints - 1).y, kPoints - 1);
    ASSERT_EQ(ring->GetSizeF(), bLoadFloat ? kPoints : 0);
    if (bLoadFloat) {
      EXPECT_EQ(ring->GetPointF(kPoints - 1).y, static_cast<float>(kPoints - 1));
    }
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

}  // namespace
