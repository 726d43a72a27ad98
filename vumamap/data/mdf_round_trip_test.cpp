// Round trips of the map data file: generated data on generated maps, written with SaveMdf
// under each convention of system separators and read back with CVUMAData::Build, give the
// same records, variables and settings, and name the map's levels and areas as they were.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/random_map.h"
#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"

namespace {

using vumatest::BoxRecorder;
using vumatest::TempDir;
using vumatest::Utf8;

struct Convention {
  const char* name;
  const char* intl;  // the [intl] lines of the profile file
  wchar_t thousand;
  wchar_t decimal;
};

const Convention kConventions[] = {
    {"dot thousands, comma decimals", "sThousand=.\nsDecimal=,\n", L'.', L','},
    {"comma thousands, dot decimals", "sThousand=,\nsDecimal=.\n", L',', L'.'},
    {"blank thousands, comma decimals", "sThousand=\" \"\nsDecimal=,\n", L' ', L','},
};

// The decimals a reader counts for variable j: those written, when a value was written.
int ExpectedDecimals(CVUMAData& data, int j) {
  for (int r = 0; r < data.GetNumAreas(); ++r) {
    if (data.GetAreaData(r).GetValue(j) != NO_VALUE) return data.GetVarDecs(j);
  }
  return 0;
}

std::string RecordDifference(CVUMAData& e, CVUMAData& a) {
  if (e.GetNumAreas() != a.GetNumAreas()) return "record count " + std::to_string(a.GetNumAreas());
  const int nVars = e.GetNumVars();
  for (int r = 0; r < e.GetNumAreas(); ++r) {
    const CAreaData& re = e.GetAreaData(r);
    const CAreaData& ra = a.GetAreaData(r);
    const std::string at = "record " + std::to_string(r) + ": ";
    if (re.GetArea() != ra.GetArea()) return at + "code " + Utf8(ra.GetArea().GetAreasStr());
    if (ra.GetNumValues() != nVars + 1) return at + "value count";
    for (int j = 0; j < nVars; ++j) {
      if (re.GetValue(j) != ra.GetValue(j)) {
        return at + "value " + std::to_string(j) + ": " + std::to_string(re.GetValue(j)) + " vs " +
               std::to_string(ra.GetValue(j));
      }
    }
    if (ra.GetValue(nVars) != 0.0) return at + "calculated slot";
  }
  return "";
}

std::set<CAreaStruct> RecordCodes(CVUMAData& data) {
  std::set<CAreaStruct> codes;
  for (int r = 0; r < data.GetNumAreas(); ++r) codes.insert(data.GetAreaData(r).GetArea());
  return codes;
}

TEST(MdfRoundTrip, SaveMdfThenBuildGivesTheSameData) {
  for (const Convention& convention : kConventions) {
    SCOPED_TRACE(convention.name);
    vumatest::ProfileScope profile(convention.intl);
    for (const std::uint32_t seed : vumatest::Seeds()) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      vumatest::Random rng(seed);
      vumatest::MapShape shape = vumatest::RandomShape(rng);
      CVUMAMap generated;
      vumatest::FillRandomMap(generated, rng, shape);

      TempDir dir;
      BoxRecorder boxes;
      generated.SaveMap(CVUMAString(dir.Path("rt.map")), nullptr);
      CVUMAMap map;
      ASSERT_EQ(map.Build(CString(dir.Path("rt.map")), 0, 0), 1);
      CVUMAData data;
      vumatest::FillRandomData(data, map, rng);
      data.SetMapFile(L"rt");
      data.m_pMap = &map;
      map.m_pMapData = &data;
      boxes.Clear();
      map.SaveMdf(CVUMAString(dir.Path("rt.mdf")));
      EXPECT_TRUE(boxes.Boxes().empty());

      // Read back with the map it names, which SaveMdf compiled beside it.
      CVUMAMap backMap;
      CVUMAData back;
      back.m_pMap = &backMap;
      ASSERT_EQ(back.Build(CString(dir.Path("rt.mdf")), 1, 1), 1);
      EXPECT_EQ(back.IsTextMapUsed(), 0);
      EXPECT_FALSE(back.IsOldFormat());
      EXPECT_EQ(Utf8(back.GetMapFile()), "rt");
      EXPECT_EQ(back.GetNumDataLevels(), data.GetNumDataLevels());
      ASSERT_EQ(back.GetNumVars(), data.GetNumVars());
      EXPECT_EQ(back.GetNumVarEntries(), data.GetNumVars() + 1);
      for (int j = 0; j < data.GetNumVars(); ++j) {
        EXPECT_EQ(Utf8(back.GetVarName(j)), Utf8(data.GetVarName(j))) << "variable " << j;
        EXPECT_EQ(back.GetVarDecs(j), ExpectedDecimals(data, j)) << "variable " << j;
      }
      EXPECT_EQ(RecordDifference(data, back), "");
      EXPECT_EQ(Utf8(back.GetNoValue()), Utf8(data.GetNoValue()));
      EXPECT_EQ(Utf8(back.GetLinkToFile()), Utf8(data.GetLinkToFile()));
      EXPECT_EQ(Utf8(back.GetMapLabel()),
                Utf8(data.GetMapLabel() == L"~" ? map.GetName() : data.GetMapLabel()));
      EXPECT_EQ(back.GetThousand(), convention.thousand);
      EXPECT_EQ(back.GetDecimal(), convention.decimal);
      // Only a record that no area has is reported.
      CMapOb* found = nullptr;
      bool bStray = false;
      for (const CAreaStruct& code : RecordCodes(data)) bStray = bStray || !map.Find(code, found);
      EXPECT_EQ(Utf8(back.GetError()).rfind("Area in .MDF not found in map file:", 0) == 0, bStray)
          << Utf8(back.GetError());
      if (!bStray) {
        EXPECT_EQ(Utf8(back.GetError()), "");
      }
      ASSERT_EQ(backMap.GetNumChildren(), map.GetNumChildren());
      for (int i = 0; i < map.GetNumChildren(); ++i) {
        EXPECT_EQ(
            vumatest::TreeDifference(*map.GetChild(i), *backMap.GetChild(i), vumatest::kDrawing),
            "");
      }

      // The names come from the data file too: read into the same map with every name
      // blanked, the areas with a record and the data's levels get theirs back.
      CVUMAMap blank;
      ASSERT_EQ(blank.Build(CString(dir.Path("rt.mpc")), 0, 0), 1);
      for (CMapOb* node : vumatest::Nodes(blank)) node->SetName(L"");
      for (int i = 1; i < CVUMAMap::kMaxLevels; ++i) blank.SetLevelName(i, L"");
      CVUMAData named;
      named.m_pMap = &blank;
      ASSERT_EQ(named.Build(CString(dir.Path("rt.mdf")), 0, 1), 1);
      for (int i = 1; i <= data.GetNumDataLevels(); ++i)
        EXPECT_EQ(Utf8(blank.GetLevelName(i)), Utf8(map.GetLevelName(i))) << "level " << i;
      const std::set<CAreaStruct> codes = RecordCodes(data);
      const std::vector<CMapOb*> expected = vumatest::Nodes(map);
      const std::vector<CMapOb*> actual = vumatest::Nodes(blank);
      ASSERT_EQ(actual.size(), expected.size());
      for (std::size_t n = 1; n < expected.size(); ++n) {
        EXPECT_EQ(Utf8(actual[n]->GetName()),
                  codes.count(expected[n]->GetArea()) ? Utf8(expected[n]->GetName()) : "")
            << "area " << Utf8(expected[n]->GetArea().GetAreasStr());
      }
      EXPECT_TRUE(boxes.Boxes().empty());
    }
  }
}

// One area with one variable of no decimals, saved and read back quietly without its map.
void SaveAndReadOneValue(const wchar_t* noValue, double value, CVUMAData& back, std::string& file) {
  TempDir dir;
  CVUMAMap map;
  map.AddLevelName(L"Map");
  map.AddLevelName(L"Area");
  CAreaStruct code;
  code.SetCode(0, 1);
  map.InsertArea(L"One", code);
  CAreaStruct other;
  other.SetCode(0, 2);
  map.InsertArea(L"Two", other);
  CVUMAData data;
  data.SetNumDataLevels(1);
  data.SetNumVars(1);
  data.SetNumVarEntries(2);
  data.SetVarName(0, L"V");
  data.SetNoValue(noValue);
  CAreaData rec(code);
  rec.SetNumValues(2);
  rec.SetValue(0, value);
  data.AddAreaData(rec);
  CAreaData missing(other);
  missing.SetNumValues(2);
  missing.SetValue(0, NO_VALUE);
  data.AddAreaData(missing);
  data.m_pMap = &map;
  map.m_pMapData = &data;
  map.SaveMdf(CVUMAString(dir.Path("one.mdf")));
  file = vumatest::ReadFile(dir.Path("one.mdf"));
  ASSERT_EQ(back.Build(CString(dir.Path("one.mdf")), 0, 1), 1) << file;
}

TEST(MdfRoundTrip, AValueWrittenLikeTheNoValueTextStaysAValue) {
  vumatest::ProfileScope profile(",", ".");
  struct Case {
    const wchar_t* noValue;
    double value;
  };
  for (const Case& c : {Case{L"0", 0.0}, Case{L"-1", -1.0}, Case{L"-999", -999.0}}) {
    SCOPED_TRACE(Utf8(CVUMAString(c.noValue)));
    CVUMAData back;
    std::string file;
    SaveAndReadOneValue(c.noValue, c.value, back, file);
    ASSERT_EQ(back.GetNumAreas(), 2) << file;
    EXPECT_EQ(back.GetAreaData(0).GetValue(0), c.value) << file;
    EXPECT_EQ(back.GetAreaData(1).GetValue(0), NO_VALUE) << file;
  }
}

TEST(MdfRoundTrip, LineBreaksInHeaderTextsBecomeBlanks) {
  // A line break would end the key's line and start a line of its own in the header.
  vumatest::ProfileScope profile(",", ".");
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  datatest::BuildSmallMap(map);
  CVUMAData data;
  data.SetNumDataLevels(1);
  data.SetNumVars(1);
  data.SetNumVarEntries(2);
  data.SetVarName(0, L"V");
  data.SetNoValue(L"NA");
  data.SetMapLabel(L"Label\nVariables=9");
  data.SetLinkToFile(L"link\r\nfile");
  data.m_pMap = &map;
  map.m_pMapData = &data;
  map.SaveMdf(CVUMAString(dir.Path("breaks.mdf")));
  CVUMAData back;
  ASSERT_EQ(back.Build(CString(dir.Path("breaks.mdf")), 0, 1), 1);
  EXPECT_EQ(Utf8(back.GetMapLabel()), "Label Variables=9");
  EXPECT_EQ(Utf8(back.GetLinkToFile()), "link  file");
  EXPECT_EQ(back.GetNumVars(), 1);
  EXPECT_EQ(Utf8(back.GetError()), "");
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
