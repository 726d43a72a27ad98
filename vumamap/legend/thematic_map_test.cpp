// The whole chain of a thematic map: a map file and a map data file on disk, loaded and
// linked, a calculation, the legend's update, and the colour and text of every area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/legend/legend.h"
#include "vumamap/document/vuma_map.h"

namespace {

// Two provinces of three districts each; every area has a square of its own.
std::string Square(int x, int y) {
  return "[Polygon]\n" + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(x + 1) + " " + std::to_string(y) + "\n" + std::to_string(x + 1) + " " +
         std::to_string(y + 1) + "\n" + std::to_string(x) + " " + std::to_string(y + 1) + "\n";
}

std::string MapText() {
  std::string text = "[Map]\nMapName=Land\n[AreaLevels]\nName=Province\nName=District\n";
  const char* const provinces[] = {"North", "South"};
  for (int p = 1; p <= 2; ++p) {
    text += "\n[GeoGroup]\nName=" + std::string(provinces[p - 1]) +
            "\nAreaStructure=" + std::to_string(p) + "\n" + Square(0, p * 10);
    for (int d = 1; d <= 3; ++d) {
      text += "\n[GeoUnit]\nName=" + std::string(1, provinces[p - 1][0]) + std::to_string(d) +
              "\nAreaStructure=" + std::to_string(p) + " " + std::to_string(d) + "\n" +
              Square(d * 2, p * 10);
    }
    text += "\n[EndGroup]\n";
  }
  return text;
}

// P1 and P2 per district: N3 lacks P2, S2 has no line, S3 has P1 = 0.
const char kMapData[] =
    "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=land\nAreaLevels=2\nVariables=2\n"
    "Thousands=Comma\nDecimal=Dot\nNoValue=-\nMapLabel=Country\n[Data]\n"
    "Province\tDistrict\tArea Name\tP1\tP2\n"
    "1\tX\t~\t350\t270\n"
    "1\t1\t~\t100\t120\n"
    "1\t2\t~\t200\t150\n"
    "1\t3\t~\t50\t-\n"
    "2\t1\t~\t80\t88\n"
    "2\t3\t~\t0\t5\n";

TEST(ThematicMap, LoadCalculateClassifyAndColour) {
  vumatest::TempDir dir;
  const vumatest::ProfileScope profile(",", ".");
  vumatest::BoxRecorder boxes;
  dir.Write("land.map", MapText());
  const std::string mdf = dir.Write("land.mdf", kMapData);

  CVUMAMap map;
  CVUMAData data;
  CLegend legend;
  data.m_pMap = &map;
  map.m_pMapData = &data;
  map.m_pLegend = &legend;
  ASSERT_EQ(1, data.Build(CString(mdf), 1, 0));
  EXPECT_TRUE(boxes.Boxes().empty());
  map.SetAreaDataPointers(&data);

  std::vector<CMapOb*> districts;
  for (int p = 0; p < map.GetNumChildren(); ++p) {
    for (int d = 0; d < map.GetChild(p)->GetNumChildren(); ++d)
      districts.push_back(map.GetChild(p)->GetChild(d));
  }
  ASSERT_EQ(6u, districts.size());
  const auto colors = [&] {
    std::vector<COLORREF> out;
    for (const CMapOb* area : districts) out.push_back(area->GetColor());
    return out;
  };
  const auto texts = [&] {
    std::vector<std::string> out;
    for (CMapOb* area : districts) out.push_back(map.GetDataStr(area).ToUtf8());
    return out;
  };

  // Percent change of P2 against P1, shown per district in red from light to dark.
  data.SetVar1Selected(1);
  data.SetVar2Selected(0);
  data.SetCalcSelected(0);
  data.PerformCalc();
  map.PrepareLevelDrawing(2);
  legend.m_iNumIntervals = 2;
  legend.m_iScheme = 1;
  legend.UpdateData(&map, &data);

  EXPECT_EQ("P2 - P1 (Percent change): Country", map.GenerateTitle().ToUtf8());
  EXPECT_EQ((std::vector<std::string>{"20.0", "-25.0", "<no data>", "10.0", "<no data>",
                                      "<no data>"}),
            texts());
  EXPECT_EQ(3, legend.IsMissingData());
  EXPECT_EQ("-25.0 to 9.9", legend.m_aIntervals[0].m_csRange.ToUtf8());
  EXPECT_EQ("10.0 to 20.0", legend.m_aIntervals[1].m_csRange.ToUtf8());
  EXPECT_EQ(1, legend.m_aIntervals[0].m_iCount);
  EXPECT_EQ(2, legend.m_aIntervals[1].m_iCount);
  EXPECT_EQ((std::vector<COLORREF>{0xFF0000, 0xFFC0C0, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0xFFFFFF}),
            colors());
  EXPECT_EQ(0u, map.GetChild(0)->GetColor());
  EXPECT_EQ(0u, map.GetChild(1)->GetColor());

  // The ratio takes its decimals from the middle present value, 1.1: two.
  data.SetCalcSelected(2);
  data.PerformCalc();
  EXPECT_EQ(2, data.GetVarDecs(2));
  legend.m_bReverse = 1;
  legend.UpdateData(&map, &data);
  EXPECT_EQ((std::vector<std::string>{"1.20", "0.75", "<no data>", "1.10", "<no data>",
                                      "<no data>"}),
            texts());
  EXPECT_EQ("0.75 to 1.09", legend.m_aIntervals[0].m_csRange.ToUtf8());
  EXPECT_EQ((std::vector<COLORREF>{0xFFC0C0, 0xFF0000, 0xFFFFFF, 0xFFC0C0, 0xFFFFFF, 0xFFFFFF}),
            colors());

  // The provinces, at the level above.
  data.SetVar2Selected(-1);
  data.SetCalcSelected(-1);
  map.PrepareLevelDrawing(1);
  legend.m_iNumIntervals = 1;
  legend.UpdateData(&map, &data);
  EXPECT_EQ("P2 - Country", map.GenerateTitle().ToUtf8());
  EXPECT_EQ(1, legend.IsMissingData());
  EXPECT_EQ(0xFFC0C0u, map.GetChild(0)->GetColor());
  EXPECT_EQ(0xFFFFFFu, map.GetChild(1)->GetColor());
  EXPECT_EQ("270", map.GetDataStr(map.GetChild(0)).ToUtf8());
}

}  // namespace
