// Regression tests of the map data file reader for what fuzzing and the resource bounds
// found: each holds the smallest input that showed the fault.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/map/polygon.h"
#include "vumamap/document/vuma_map.h"

namespace {

using vumatest::Box;
using vumatest::Code;

// Each further MapFile line used to append another copy of the map and normalize every
// earlier copy again, so that n such lines cost n squared in time and memory.
TEST(DataFuzzRegression, RepeatedMapFileLoadsTheMapOnce) {
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  dir.Write("m.map",
            "[Map]\nMapName=M\n[GeoUnit]\nName=A\nAreaStructure=1\n[Polygon]\n0 0\n1 0\n1 1\n");
  CVUMAMap map;
  CVUMAData data;
  data.m_pMap = &map;
  ASSERT_EQ(data.Build(CString(dir.Write("d.mdf", "[MapDataFile]\nMapFile=m\nMapFile=m\n")), 1, 1),
            1);
  EXPECT_EQ(map.GetNumChildren(), 1);
  EXPECT_EQ(map.GetNumMapLevels(), 1);
  ASSERT_EQ(map.GetChild(0)->GetNumPolygons(), 1);
  const CPolygon* poly = map.GetChild(0)->GetPoly(0);
  EXPECT_EQ(poly->GetSizeF(), 3);
  EXPECT_EQ(poly->GetSize(), 3);
  EXPECT_EQ(map.IsBuilt(), 1);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// A later MapFile line still names the map file, and one that names no file still fails.
TEST(DataFuzzRegression, RepeatedMapFileStillNamesTheFileAndItsChecks) {
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  dir.Write("m.map", "[Map]\nMapName=M\n[GeoUnit]\nName=A\n[Polygon]\n0 0\n1 1\n");
  dir.Write("n.map", "[Map]\nMapName=N\n[GeoUnit]\nName=B\n[Polygon]\n0 0\n1 1\n");
  CVUMAMap map;
  CVUMAData data;
  data.m_pMap = &map;
  ASSERT_EQ(data.Build(CString(dir.Write("d.mdf", "[MapDataFile]\nMapFile=m\nMapFile=n\n")), 1, 1),
            1);
  EXPECT_EQ(vumatest::Utf8(data.GetMapFile()), "n");
  ASSERT_EQ(map.GetNumChildren(), 1);
  EXPECT_EQ(vumatest::Utf8(map.GetChild(0)->GetName()), "A");

  CVUMAMap other;
  CVUMAData missing;
  missing.m_pMap = &other;
  EXPECT_EQ(missing.Build(CString(dir.Write("e.mdf", "[MapDataFile]\nMapFile=m\nMapFile=x\n")), 1,
                          1),
            0);
  EXPECT_EQ(vumatest::Utf8(missing.GetError()), "Can't find Tamlo Map File:  x");
  EXPECT_EQ(other.GetNumChildren(), 1);
}

// Splitting a data line took each field off the front of the rest of the line, which cost
// the number of fields times the line's length: a line of the most values and a long field
// after them took seconds per megabyte.
TEST(DataFuzzRegression, LineOfTheMostValuesAndALongFieldAfterThem) {
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  const int n = CVUMAData::kMaxVariables;
  std::string columns = "S\t Name";
  std::string values;
  for (int j = 0; j < n; ++j) {
    columns += "\tv" + std::to_string(j);
    values += "\t " + std::to_string(j) + ".5";
  }
  const std::string header = "[MapDataFile]\nAreaLevels=1\nVariables=" + std::to_string(n) +
                             "\nThousands=Comma\nDecimal=Dot\n[Data]\n" + columns + "\n";
  CVUMAMap map;
  datatest::BuildSmallMap(map);
  CVUMAData data;
  data.m_pMap = &map;
  ASSERT_EQ(data.Build(CString(dir.Write("ok.mdf", header + "1\t  Uno" + values + "\n")), 0, 1), 1);
  ASSERT_EQ(data.GetNumAreas(), 1);
  EXPECT_EQ(data.GetAreaData(0).GetArea(), Code({1}));
  EXPECT_EQ(data.GetAreaData(0).GetValue(0), 0.5);
  EXPECT_EQ(data.GetAreaData(0).GetValue(n - 1), n - 1 + 0.5);
  EXPECT_EQ(data.GetAreaData(0).GetValue(n), 0.0);
  EXPECT_EQ(vumatest::Utf8(data.GetVarName(n - 1)), "v" + std::to_string(n - 1));
  EXPECT_EQ(data.GetVarDecs(n - 1), 1);
  EXPECT_EQ(vumatest::Utf8(map.GetChild(0)->GetName()), "Uno");

  CVUMAData more;
  more.m_pMap = &map;
  const std::string tail(1 << 16, '7');
  const std::string line = "1\t~" + values + "\t" + tail + "\n";
  EXPECT_EQ(more.Build(CString(dir.Write("more.mdf", header + line)), 0, 1), 0);
  EXPECT_EQ(vumatest::Utf8(more.GetError()), "Too many data values at line 8");
  EXPECT_EQ(more.GetNumAreas(), 0);
}

}  // namespace
