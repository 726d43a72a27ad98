// Tests of the viewer's texts: an area's value with the system separators, and the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/legend/legend_test_support.h"

namespace {

using legendtest::ShownAreas;
using vumatest::ProfileScope;

TEST(ValueDisplay, DataStrings) {
  struct Case {
    const char* name;
    const char* thousands;
    const char* decimal;
    int var2;  // -1: the first variable is shown, else the calculated slot
    std::string text;
  };
  // Area 1: 1234567.891 and calculated slot -0.5; area 2: a missing first variable; area 3
  // has no record.
  const std::vector<Case> cases = {
      {"comma decimals", ".", ",", -1, "1.234.567,89"},
      {"point decimals", ",", ".", -1, "1,234,567.89"},
      {"calculated slot with its decimals", ".", ",", 0, "-0,5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProfileScope profile(c.thousands, c.decimal);
    ShownAreas shown(1, {std::vector<double>{1234567.891, -0.5}, std::vector<double>{NO_VALUE, 3},
                         std::nullopt});
    shown.data.SetVarDecs(0, 2);
    shown.data.SetVarDecs(1, 4);
    // The separators the map data file declared are not the ones shown.
    shown.data.SetThousand(L' ');
    shown.data.SetDecimal(L'#');
    shown.data.SetVar2Selected(c.var2);
    EXPECT_EQ(c.text, shown.map.GetDataStr(shown.areas[0]).ToUtf8());
    if (c.var2 == -1) {
      EXPECT_EQ("<no data>", shown.map.GetDataStr(shown.areas[1]).ToUtf8());
    }
    EXPECT_EQ("<no data>", shown.map.GetDataStr(shown.areas[2]).ToUtf8());
  }
}

TEST(ValueDisplay, RecordIsFoundByAreaCodeNotByLink) {
  const ProfileScope profile(",", ".");
  ShownAreas shown(1, {std::vector<double>{12, 0}, std::vector<double>{34, 0}});
  shown.areas[0]->SetAreaData(nullptr);
  shown.areas[1]->SetAreaData(&shown.data.GetAreaData(0));
  EXPECT_EQ("12", shown.map.GetDataStr(shown.areas[0]).ToUtf8());
  EXPECT_EQ("34", shown.map.GetDataStr(shown.areas[1]).ToUtf8());
}

TEST(ValueDisplay, WithoutDataObjectThereIsNoData) {
  CVUMAMap map;
  CMapOb area;
  EXPECT_EQ("<no data>", map.GetDataStr(&area).ToUtf8());
  EXPECT_THROW(map.GetDataStr(nullptr), CInvalidArgException);
  map.SetName(L"Region");
  EXPECT_EQ("Region", map.GenerateTitle().ToUtf8());
}

TEST(ValueDisplay, SelectedPositionOutsideTheRecordRaises) {
  const ProfileScope profile(",", ".");
  ShownAreas shown(1, {std::vector<double>{12, 0}});
  shown.data.SetVar1Selected(4);
  EXPECT_THROW(shown.map.GetDataStr(shown.areas[0]), CInvalidArgException);
}

TEST(ValueDisplay, Titles) {
  struct Case {
    int calc;
    int var2;
    std::string title;
  };
  const std::vector<Case> cases = {
      {-1, -1, "P2 - Region"},
      {-1, 0, "P2 - Region"},
      {-1, 7, "P2 - Region"},
      {0, 0, "P2 - P1 (Percent change): Region"},
      {1, 0, "P2 / P1 (Percent): Region"},
      {2, 0, "P2 / P1 (Ratio): Region"},
      {3, 0, "P2 - P1 (Difference): Region"},
      {4, 0, "Region"},
      {-2, 0, "Region"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calc);
    ShownAreas shown(2, {});
    shown.data.SetVarName(0, L"P1");
    shown.data.SetVarName(1, L"P2");
    shown.data.SetVar1Selected(1);
    shown.data.SetVar2Selected(c.var2);
    shown.data.SetCalcSelected(c.calc);
    EXPECT_EQ(c.title, shown.map.GenerateTitle().ToUtf8());
  }
}

TEST(ValueDisplay, TitleWithVariableOutsideTheNamesRaises) {
  ShownAreas shown(2, {});
  shown.data.SetVar1Selected(0);
  shown.data.SetVar2Selected(5);
  shown.data.SetCalcSelected(0);
  EXPECT_THROW(shown.map.GenerateTitle(), CInvalidArgException);
}

}  // namespace
