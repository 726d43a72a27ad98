// Tests of how values are shown apart from the data: each display option on the sample's
// legend, heading and an area's value; the fewest decimals that read well; and the texts a
// display setting takes.
#include "vumamap/theme/value_display.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/legend/legend_test_support.h"
#include "vumamap/render/scene.h"
#include "vumamap/theme/theme_text.h"
#include "vumamap/theme/thematic_map.h"

namespace {

using vuma::theme::SettingError;
using vuma::theme::ShowLegend;
using vuma::theme::Theme;
using vuma::theme::ThematicMap;
using vuma::theme::ValueDisplay;
using vuma::theme::ValueText;

constexpr char kSampleData[] = VUMAMAP_SAMPLE_DIR "/nc.mdf";

std::vector<std::string> Ranges(const CLegend& legend, const ValueText& text) {
  std::vector<std::string> ranges;
  for (const vuma::theme::LegendRow& row : vuma::theme::LegendRows(legend, text))
    ranges.push_back(row.range);
  return ranges;
}

struct DisplayCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> parts;  // setting parts, as a host gives them
  std::vector<std::string> ranges;
  std::string heading;
  std::string alamance;  // the value text of county 37 1
};

TEST(ShownValues, EachOptionShowsTheSampleAsAsked) {
  struct stat st;
  if (stat(kSampleData, &st) != 0) GTEST_SKIP() << "no sample data";
  const std::vector<DisplayCase> cases = {
      {"counts of births: no decimals", {{"var", "BIR74"}},
       {"248 to 1,323", "1,324 to 3,349", "3,350 to 21,588"}, "BIR74", "4,672"},
      {"a unit", {{"var", "BIR74"}, {"unit", "births"}},
       {"248 to 1,323", "1,324 to 3,349", "3,350 to 21,588"}, "BIR74 (births)", "4,672 births"},
      {"decimals given", {{"var", "BIR74"}, {"decimals", "2"}},
       {"248.00 to 1,323.99", "1,324.00 to 3,349.99", "3,350.00 to 21,588.00"}, "BIR74",
       "4,672.00"},
      {"prefix and suffix", {{"var", "BIR74"}, {"prefix", "$"}, {"suffix", " k"}},
       {"$248 k to $1,323 k", "$1,324 k to $3,349 k", "$3,350 k to $21,588 k"}, "BIR74",
       "$4,672 k"},
      {"a rate per 1,000 with its unit",
       {{"var", "SID79"}, {"var2", "BIR79"}, {"calc", "ratio"}, {"scale", "1000"},
        {"unit", "per 1,000 births"}},
       {"0.00 to 1.57", "1.58 to 2.26", "2.27 to 6.11"},
       "SID79 / BIR79 (Ratio, per 1,000 births)", "1.91 per 1,000 births"},
      {"a ratio as a percent",
       {{"var", "SID79"}, {"var2", "BIR79"}, {"calc", "ratio"}, {"format", "percent"}},
       {"0.000% to 0.157%", "0.158% to 0.226%", "0.227% to 0.611%"}, "SID79 / BIR79 (Ratio, %)",
       "0.191%"},
      {"the library's own decimals: its texts, the data's value text",
       {{"var", "SID74"}, {"var2", "BIR74"}, {"calc", "percent"}, {"decimals", "data"}},
       {"0.0000 to 0.1331", "0.1332 to 0.2219", "0.2220 to 0.9554"},
       "SID74 / BIR74 (Percent, %)", "0.3"},
      {"small percentages: the legend's decimals for the value too",
       {{"var", "SID74"}, {"var2", "BIR74"}, {"calc", "percent"}},
       {"0.0000 to 0.1331", "0.1332 to 0.2219", "0.2220 to 0.9554"},
       "SID74 / BIR74 (Percent, %)", "0.2783"},
  };
  const vumatest::ProfileScope profile(",", ".");
  ThematicMap map;
  map.Load(kSampleData, true, 0);
  const std::vector<CMapOb*> areas = map.ApplyView({});
  const CMapOb* alamance = nullptr;
  for (const CMapOb* area : areas) {
    if (area->GetName() == L"Alamance") alamance = area;
  }
  ASSERT_NE(nullptr, alamance);
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Theme theme;
    vuma::theme::View view;
    theme.intervals = 3;
    for (const auto& [part, value] : c.parts)
      ASSERT_TRUE(vuma::theme::SetSettingPart(theme, view, part, value, ""));
    map.ApplyTheme(theme);
    EXPECT_EQ(c.ranges, Ranges(map.Legend(), map.Values()));
    EXPECT_EQ(c.heading, map.Values().Heading(map.Map(), map.Data()));
    EXPECT_EQ(c.alamance, map.ValueOf(alamance));
  }
  // The data keep their values and decimals: one decimal for a percentage.
  EXPECT_EQ(1, map.Data().GetVarDecs(map.Data().GetSelected()));
}

struct AutoCase {
  const char* name;
  std::vector<double> values;
  int dataDecimals;
  int intervals;
  int shown;  // the legend's decimals after ShowLegend
  std::vector<std::string> ranges;
};

TEST(ShownValues, ByDefaultTheFewestDecimalsThatKeepClassesApartAndTwoDigitsOfWidth) {
  const std::vector<AutoCase> cases = {
      {"six decimals stored, classes tens wide", {50.621, 55.467, 61.2, 70.25, 80.5, 95.75}, 6,
       2, 0, {"51 to 69", "70 to 96"}},
      {"class widths of a few units keep a decimal", {1.2, 2.5, 3.1, 4.8, 5.3, 6.9}, 1, 3, 1,
       {"1.2 to 3.0", "3.1 to 5.2", "5.3 to 6.9"}},
      {"never more than the values have", {1, 2, 3, 4, 5, 6}, 0, 3, 0,
       {"1 to 2", "3 to 4", "5 to 6"}},
      {"continuous values: as many as the widths need", {0.000933508, 0.0011, 0.0021, 0.0033},
       9, 2, 4, {"0.0009 to 0.0020", "0.0021 to 0.0033"}},
  };
  const vumatest::ProfileScope profile(",", ".");
  for (const AutoCase& c : cases) {
    SCOPED_TRACE(c.name);
    legendtest::ShownAreas shown(
        1, legendtest::ShownAreas::OneVariable(
               std::vector<std::optional<double>>(c.values.begin(), c.values.end())));
    shown.data.SetVarDecs(0, c.dataDecimals);
    shown.legend.m_iMethod = CLegend::kMethodCounts;
    shown.legend.m_iNumIntervals = c.intervals;
    shown.legend.m_iScheme = CLegend::kSchemeBlues;
    const ValueText text = ShowLegend(shown.legend, shown.map, shown.data, ValueDisplay{});
    EXPECT_EQ(c.shown, shown.legend.m_iDecimals);
    EXPECT_EQ(c.shown, text.Decimals());
    EXPECT_EQ(c.ranges, Ranges(shown.legend, text));
    EXPECT_EQ(c.dataDecimals, shown.data.GetVarDecs(0));
  }
}

TEST(ShownValues, SettingPartsTakeTheirTextsAndRefuseOthers) {
  ValueDisplay d;
  EXPECT_TRUE(SetDisplayPart(d, "decimals", "3", "--"));
  EXPECT_EQ(3, d.decimals);
  EXPECT_TRUE(SetDisplayPart(d, "decimals", "data", "--"));
  EXPECT_EQ(ValueDisplay::kDataDecimals, d.decimals);
  EXPECT_TRUE(SetDisplayPart(d, "format", "percent", "--"));
  EXPECT_TRUE(d.percent);
  EXPECT_TRUE(SetDisplayPart(d, "scale", "1e5", "--"));
  EXPECT_EQ(100000.0, d.scale);
  EXPECT_TRUE(SetDisplayPart(d, "unit", "per 100,000", "--"));
  EXPECT_EQ("per 100,000", d.unit);
  EXPECT_FALSE(SetDisplayPart(d, "var", "BIR74", "--"));
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"decimals", "11"}, {"decimals", "two"}, {"format", "pct"}, {"scale", "0"},
      {"scale", "-1000"}, {"scale", "inf"}};
  for (const auto& [part, value] : refused) {
    SCOPED_TRACE(part + "=" + value);
    try {
      SetDisplayPart(d, part, value, "--");
      ADD_FAILURE() << "taken";
    } catch (const SettingError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find("--" + part)) << e.what();
    }
  }
}

}  // namespace
