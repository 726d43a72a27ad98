// Map data files that are large in one dimension: many records, and lines of as many values
// as a file may declare variables. Each loads, or is refused with its line's message, as a
// small one would be. (How the work grows is measured by the benchmarks.)
#include <gtest/gtest.h>

#include <string>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"

namespace {

using vumatest::Utf8;

std::string Header(int nVars) {
  return "[MapDataFile]\nVersion=Tamlo 7.0\nAreaLevels=1\nVariables=" + std::to_string(nVars) +
         "\nThousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n[Data]\nUnit\tArea Name";
}

TEST(MdfResources, ManyRecordsMatchedToManyAreas) {
  constexpr int kRecords = 100000;
  CVUMAMap map;
  map.AddLevelName(L"Big");
  map.AddLevelName(L"Unit");
  for (int i = 0; i < kRecords; ++i) map.AddChild(new CMapOb(L"", vumatest::Code({i})));
  std::string text = Header(2) + "\tPeople\tShare\n";
  for (int i = kRecords; i-- > 0;) {
    text += std::to_string(i) + "\tArea " + std::to_string(i) + "\t" + std::to_string(i * 3) +
            "\t" + (i % 10 == 0 ? "NA" : std::to_string(i % 100) + ".5") + "\n";
  }
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  CVUMAData data;
  data.m_pMap = &map;
  ASSERT_EQ(data.Build(CString(dir.Write("records.mdf", text)), 0, 0), 1);
  ASSERT_EQ(data.GetNumAreas(), kRecords);
  const CAreaData& last = data.GetAreaData(kRecords - 1);
  EXPECT_EQ(last.GetArea(), vumatest::Code({0}));
  EXPECT_EQ(last.GetValue(0), 0.0);
  EXPECT_EQ(last.GetValue(1), NO_VALUE);
  EXPECT_EQ(data.GetAreaData(0).GetValue(1), 99.5);
  EXPECT_EQ(data.GetVarDecs(1), 1);
  EXPECT_EQ(Utf8(map.GetChild(kRecords - 1)->GetName()), "Area " + std::to_string(kRecords - 1));
  EXPECT_EQ(Utf8(map.GetChild(0)->GetName()), "Area 0");
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MdfResources, LinesOfTheMostVariables) {
  const int nVars = CVUMAData::kMaxVariables;
  std::string names;
  std::string values;
  for (int j = 0; j < nVars; ++j) {
    names += "\tV" + std::to_string(j);
    values += "\t" + std::to_string(j) + ".25";
  }
  const std::string text = Header(nVars) + names + "\n1\tOne" + values + "\n2\tTwo" + values +
                           "\t1\n3\tThree" + values + "\n";
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  CVUMAData data;
  // Line 11 holds every value; line 12 one too many.
  EXPECT_EQ(data.Build(CString(dir.Write("wide.mdf", text)), 0, 0), 0);
  ASSERT_EQ(data.GetNumAreas(), 1);
  EXPECT_EQ(data.GetAreaData(0).GetValue(nVars - 1), nVars - 1 + 0.25);
  EXPECT_EQ(Utf8(data.GetVarName(nVars - 1)), "V" + std::to_string(nVars - 1));
  EXPECT_EQ(data.GetVarDecs(nVars - 1), 2);
  EXPECT_EQ(boxes.Boxes(),
            std::vector<vumatest::Box>({{"Too many data values at line 12", MB_OK}}));
}

}  // namespace
