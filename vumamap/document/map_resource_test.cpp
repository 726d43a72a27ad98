// Map files that are large in one dimension: many tiny polygons, one very long line, a
// polygon of millions of points, a thousand "[AreaLevels]" names. Each loads, or is refused
// line by line, as a small one would be. (How the work grows is measured by the benchmarks.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/document/vuma_map.h"

namespace {

using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::TempDir;

const std::string kHeader =
    "[Map]\nVersion=Tamlo 7.0\nMapName=Big\nLongLat=No\n\n[AreaLevels]\nName=Unit\n";

TEST(MapResources, ManyTinyPolygons) {
  constexpr int kPolygons = 50000;
  std::string text = kHeader + "[GeoUnit]\nName=Dust\nAreaStructure=1\n";
  for (int i = 0; i < kPolygons; ++i)
    text += "[Polygon]\n" + std::to_string(i) + " 0\n" + std::to_string(i) + " 1\n";
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  ASSERT_EQ(map.Build(CString(dir.Write("tiny.map", text)), 0, 0), 1);
  ASSERT_EQ(map.GetNumChildren(), 1);
  CMapOb* unit = map.GetChild(0);
  ASSERT_EQ(unit->GetNumPolygons(), kPolygons);
  const CPolygon* last = unit->GetPoly(kPolygons - 1);
  ASSERT_EQ(last->GetSizeF(), 2);
  EXPECT_EQ(last->GetPointF(1).x, static_cast<float>(kPolygons - 1));
  EXPECT_EQ(last->GetSize(), 2);
  EXPECT_EQ(unit->GetBoundRectF().right, static_cast<float>(kPolygons - 1));
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MapResources, AVeryLongPointLine) {
  // Four million characters of numbers on one point line: the first two make the point.
  std::string line = "12.5 -7.25";
  while (line.size() < 4000000) line += " 1234.5678";
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  const std::string text =
      kHeader + "[GeoUnit]\nName=U\nAreaStructure=1\n[Polygon]\n" + line + "\n3 4\n";
  ASSERT_EQ(map.Build(CString(dir.Write("line.map", text)), 0, 0), 1);
  const CPolygon* poly = map.GetChild(0)->GetPoly(0);
  ASSERT_EQ(poly->GetSizeF(), 2);
  EXPECT_EQ(poly->GetPointF(0).x, 12.5f);
  EXPECT_EQ(poly->GetPointF(0).y, -7.25f);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MapResources, AVeryLongName) {
  std::string name(4000000, 'n');
  name += "ame";
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  const std::string text =
      kHeader + "[GeoUnit]\nName=" + name + "\nAreaStructure=1\n[Polygon]\n1 2\n3 4\n";
  ASSERT_EQ(map.Build(CString(dir.Write("name.map", text)), 0, 0), 1);
  EXPECT_EQ(map.GetChild(0)->GetName().ToUtf8(), name);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MapResources, APolygonOfMillionsOfPoints) {
  constexpr int kPoints = 2000000;
  std::string text = kHeader + "[GeoUnit]\nName=Coast\nAreaStructure=1\n[Polygon]\n";
  text.reserve(text.size() + 20u * kPoints);
  for (int i = 0; i < kPoints; ++i)
    text += std::to_string(i % 1000) + ".25 " + std::to_string(i / 1000) + ".5\n";
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  ASSERT_EQ(map.Build(CString(dir.Write("coast.map", text)), 0, 0), 1);
  const CPolygon* poly = map.GetChild(0)->GetPoly(0);
  ASSERT_EQ(poly->GetSizeF(), kPoints);
  EXPECT_EQ(poly->GetSize(), kPoints);
  EXPECT_EQ(poly->GetPointF(kPoints - 1).x, 999.25f);
  EXPECT_EQ(poly->GetPointF(kPoints - 1).y, 1999.5f);
  const CRectF& bound = map.GetBoundRectF();
  EXPECT_EQ(bound.left, 0.25f);
  EXPECT_EQ(bound.top, 1999.5f);
  EXPECT_EQ(bound.right, 999.25f);
  EXPECT_EQ(bound.bottom, 0.5f);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MapResources, AThousandLevelNames) {
  // The table holds the map's name and seven level names; every further name is reported
  // with its line, and the areas after them still load.
  constexpr int kNames = 1000;
  std::string text = "[Map]\nMapName=Big\n[AreaLevels]\n";
  for (int i = 0; i < kNames; ++i) text += "Name=Level " + std::to_string(i) + "\n";
  text += "[GeoUnit]\nName=U\nAreaStructure=1\n[Polygon]\n1 2\n3 4\n";
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  ASSERT_EQ(map.Build(CString(dir.Write("levels.map", text)), 0, 0), 1);
  ASSERT_EQ(map.GetNumMapLevels(), CVUMAMap::kMaxLevels);
  EXPECT_EQ(map.GetLevelName(0).ToUtf8(), "Big");
  for (int i = 1; i < CVUMAMap::kMaxLevels; ++i)
    EXPECT_EQ(map.GetLevelName(i).ToUtf8(), "Level " + std::to_string(i - 1));
  std::vector<Box> expected;
  for (int i = CVUMAMap::kMaxLevels - 1; i < kNames; ++i) {
    // Name i stands on line i + 4; names 0 to 6 filled the table.
    expected.push_back(
        {"Unrecognized command at line " + std::to_string(i + 4) + ":\nName", MB_OK});
  }
  EXPECT_EQ(boxes.Boxes(), expected);
  ASSERT_EQ(map.GetNumChildren(), 1);
  EXPECT_EQ(map.GetChild(0)->GetName().ToUtf8(), "U");
}

}  // namespace
