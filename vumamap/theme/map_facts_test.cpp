// The facts of a map and its data, on a small tree built by hand.
#include "vumamap/theme/map_facts.h"

#include <gtest/gtest.h>

#include "tests/support/area_code.h"

namespace {

using vuma::theme::CollectFacts;
using vumatest::Code;

CPolygon* Ring(std::initializer_list<tagVUMAPOINTF> mapPoints, int hole) {
  auto* poly = new CPolygon;
  for (const tagVUMAPOINTF& pt : mapPoints) {
    poly->AddPointF(pt);
    poly->AddPoint(static_cast<int>(pt.x * 10), static_cast<int>(-pt.y * 10));
  }
  poly->SetHole(hole);
  return poly;
}

// A state (no polygons of its own) with two counties, one of them with a hole.
struct Tree {
  CVUMAMap map;
  Tree() {
    map.InsertArea(L"A", Code({1, 1}))->AddPoly(Ring({{0, 0}, {4, 0}, {4, 3}}, 0));
    CMapOb* b = map.InsertArea(L"B", Code({1, 2}));
    b->AddPoly(Ring({{-2.5f, 1}, {8, 1}, {8, 9}, {-2.5f, 9}}, 0));
    b->AddPoly(Ring({{1, 2}, {2, 2}, {2, 3}}, 1));
  }
};

TEST(MapFacts, CountsAreasPolygonsHolesPointsAndBounds) {
  Tree t;
  const auto f = CollectFacts(t.map);
  EXPECT_EQ((std::map<int, int>{{1, 1}, {2, 2}}), f.areasPerDepth);
  EXPECT_EQ(1, f.areasWithoutPolygons);
  EXPECT_EQ(3, f.polygons);
  EXPECT_EQ(1, f.holes);
  EXPECT_EQ(10, f.points);
  EXPECT_EQ(10, f.mapPoints);
  EXPECT_EQ(-2.5f, f.minX);
  EXPECT_EQ(8.0f, f.maxX);
  EXPECT_EQ(0.0f, f.minY);
  EXPECT_EQ(9.0f, f.maxY);
  EXPECT_EQ(-25, f.drawing.minX);
  EXPECT_EQ(80, f.drawing.maxX);
  EXPECT_EQ(-90, f.drawing.minY);
  EXPECT_EQ(0, f.drawing.maxY);
}

TEST(MapFacts, MissingValuesPerVariableAndRecordsWithoutAnArea) {
  Tree t;
  CVUMAData data;
  data.SetNumVars(2);
  data.SetNumVarEntries(3);
  for (const auto& [code, v1, v2] : {std::tuple{Code({1, 1}), 5.0, NO_VALUE},
                                     std::tuple{Code({1, 9}), NO_VALUE, NO_VALUE},
                                     std::tuple{Code({1}), 1.0, 2.0},
                                     std::tuple{Code({7}), 0.0, 0.0}}) {
    CAreaData rec(code);
    rec.SetNumValues(3);
    rec.SetValue(0, v1);
    rec.SetValue(1, v2);
    data.AddAreaData(rec);
  }
  const auto f = CollectFacts(data, t.map);
  EXPECT_EQ((std::vector<int>{1, 2}), f.missingPerVariable);
  EXPECT_EQ(2, f.recordsWithoutArea);
}

}  // namespace
