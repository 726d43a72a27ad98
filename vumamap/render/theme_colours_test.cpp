// The colours of themes on the sample: a standard palette fills the legend at the number of
// intervals (also when natural breaks find fewer) and colours every county, reversed on
// request like the user's colours; a diverging palette centres on a value; areas without a
// value take the no-data colour with every scheme; the legend heading and outline colour
// that go with a theme; and the settings that do not hold together.
#include <gtest/gtest.h>

#include <algorithm>

#include "vumamap/theme/color_text.h"
#include "vumamap/theme/palettes.h"
#include "vumamap/render/render_test_support.h"
#include "vumamap/theme/thematic_map.h"

namespace {

using namespace vuma::render;
namespace theme = vuma::theme;

std::vector<std::string> RowColors(const CLegend& legend) {
  std::vector<std::string> colors;
  for (const theme::LegendRow& row : theme::LegendRows(legend))
    if (!row.noData) colors.push_back(theme::ColorHex(row.color));
  return colors;
}

// Every county has the colour of the legend row its value falls in.
void ExpectCountiesColoured(rendertest::Sample& s) {
  const auto rows = theme::LegendRows(s.map.Legend());
  const int selected = s.map.Data().GetSelected();
  for (CMapOb* area : s.areas) {
    const double v = area->GetAreaData()->GetValue(selected);
    EXPECT_EQ(theme::ColorHex(rendertest::LegendColor(rows, v)), theme::ColorHex(area->GetColor()))
        << area->GetName().ToUtf8();
  }
}

TEST(ThematicMapTheme, APaletteColoursTheIntervalsAndTheCounties) {
  struct Case {
    const char* palette;
    int intervals;
    std::string method;
    bool reverse;
    std::vector<std::string> colors;
  };
  const std::vector<Case> cases = {
      {"Blues", 4, "counts", false, {"#eff3ff", "#bdd7e7", "#6baed6", "#2171b5"}},
      {"blues", 4, "widths", true, {"#2171b5", "#6baed6", "#bdd7e7", "#eff3ff"}},
      {"viridis", 3, "jenks", false, {"#440154", "#21918c", "#fde725"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.palette) + (c.reverse ? " reversed" : ""));
    rendertest::Sample s;
    theme::Theme theme;
    theme.var1 = "BIR74";
    theme.palette = c.palette;
    theme.intervals = c.intervals;
    theme.method = c.method;
    theme.reverse = c.reverse;
    s.map.ApplyTheme(theme);
    EXPECT_EQ(c.colors, RowColors(s.map.Legend()));
    ExpectCountiesColoured(s);
    EXPECT_EQ(theme::kPaletteOutlineColor, s.map.OutlineColor());
  }
}

TEST(ThematicMapTheme, NaturalBreaksWithFewerClassesTakeThePaletteAtThatCount) {
  // One county alone: natural breaks find one class of the five asked.
  rendertest::Sample s;
  theme::Theme theme;
  theme.var1 = "SID74";
  theme.palette = "Reds";
  theme.method = "jenks";
  theme.intervals = 5;
  theme::View view;
  view.zoom = "37 1";
  s.map.ApplyView(view);
  s.map.ApplyTheme(theme);
  EXPECT_EQ(1, s.map.Legend().m_iNumIntervals);
  EXPECT_EQ((std::vector<std::string>{theme::ColorHex(theme::PaletteColors(*theme::FindPalette("Reds"), 1)[0])}),
            RowColors(s.map.Legend()));
}

TEST(ThematicMapTheme, TheUsersColoursAreReversedToo) {
  rendertest::Sample s;
  theme::Theme theme;
  theme.var1 = "BIR74";
  theme.intervals = 3;
  theme.colors = {0x0000FF, 0x00FF00, 0xFF0000};
  theme.reverse = true;
  s.map.ApplyTheme(theme);
  EXPECT_EQ((std::vector<std::string>{"#0000ff", "#00ff00", "#ff0000"}), RowColors(s.map.Legend()));
  ExpectCountiesColoured(s);
}

TEST(ThematicMapTheme, ADivergingPaletteCentresOnTheValue) {
  struct Case {
    int intervals;
    std::string method;
    double center;
  };
  for (const Case& c : {Case{4, "counts", 20}, Case{6, "widths", 15},
                        Case{4, "jenks", 25}, Case{5, "counts", 20}}) {
    SCOPED_TRACE(std::to_string(c.intervals) + " centred on " + std::to_string(c.center));
    rendertest::Sample s;
    theme::Theme theme;
    theme.var1 = "BIR79";
    theme.var2 = "BIR74";
    theme.calc = 0;  // percent change
    theme.palette = "RdBu";
    theme.intervals = c.intervals;
    theme.method = c.method;
    theme.center = c.center;
    s.map.ApplyTheme(theme);
    const CLegend& legend = s.map.Legend();
    ASSERT_EQ(c.intervals, legend.m_iNumIntervals);
    const int middle = c.intervals / 2;
    if (c.intervals % 2 == 0) {
      EXPECT_EQ(c.center, legend.m_aIntervals[middle].m_dLow);
    } else {
      EXPECT_LT(legend.m_aIntervals[middle].m_dLow, c.center);
      EXPECT_GT(legend.m_aIntervals[middle + 1].m_dLow, c.center);
    }
    std::vector<std::string> rdbu;
    for (COLORREF color : theme::PaletteColors(*theme::FindPalette("RdBu"), c.intervals))
      rdbu.push_back(theme::ColorHex(color));
    EXPECT_EQ(rdbu, RowColors(legend));
    ExpectCountiesColoured(s);
  }
}

TEST(ThematicMapTheme, AreasWithoutAValueTakeTheNoDataColourWithEveryScheme) {
  struct Case {
    int scheme;
    const char* palette;
    std::optional<COLORREF> noData;
    COLORREF expected;
  };
  for (const Case& c : {Case{CLegend::kSchemeBlues, "", std::nullopt, theme::kDefaultNoDataColor},
                        Case{CLegend::kSchemeBlueToRed, "", 0x123456, 0x123456},
                        Case{CLegend::kSchemeBlues, "YlOrRd", std::nullopt, theme::kDefaultNoDataColor}}) {
    SCOPED_TRACE(c.scheme);
    rendertest::Sample s({"37\t1\tAlamance\t4,672\t13\t", "37\t1\tAlamance\t4,672\tNA\t"});
    theme::Theme theme;
    theme.var1 = "SID74";
    theme.scheme = c.scheme;
    theme.palette = c.palette;
    if (c.noData) theme.noDataColor = *c.noData;
    s.map.ApplyTheme(theme);
    const auto rows = theme::LegendRows(s.map.Legend());
    ASSERT_TRUE(rows.back().noData);
    EXPECT_EQ(1, rows.back().count);
    EXPECT_EQ(theme::ColorHex(c.expected), theme::ColorHex(rows.back().color));
    for (CMapOb* area : s.areas) {
      if (area->GetName().ToUtf8() == "Alamance") {
        EXPECT_EQ(theme::ColorHex(c.expected), theme::ColorHex(area->GetColor()));
      }
    }
    ExpectCountiesColoured(s);
  }
}

TEST(ThematicMapTheme, TheLegendHeadingNamesTheVariableOrTheCalculationWithItsUnit) {
  struct Case {
    const char* var2;
    int calc;
    const char* heading;
  };
  for (const Case& c :
       {Case{"", -1, "BIR79"}, Case{"BIR74", 0, "BIR79 - BIR74 (Percent change, %)"},
        Case{"BIR74", 1, "BIR79 / BIR74 (Percent, %)"}, Case{"BIR74", 2, "BIR79 / BIR74 (Ratio)"},
        Case{"BIR74", 3, "BIR79 - BIR74 (Difference)"}}) {
    SCOPED_TRACE(c.heading);
    rendertest::Sample s;
    theme::Theme theme;
    theme.var1 = "BIR79";
    theme.var2 = c.var2;
    theme.calc = c.calc;
    s.map.ApplyTheme(theme);
    EXPECT_EQ(c.heading, BuildScene(s.map, s.areas).legendTitle);
    theme::Style style;
    style.legendTitle = "Births";
    EXPECT_EQ("Births", BuildScene(s.map, s.areas, style).legendTitle);
  }
}

TEST(ThematicMapTheme, TheLibrarysOutlineColourStaysWithItsSchemes) {
  rendertest::Sample s;
  theme::Theme theme;
  theme.scheme = CLegend::kSchemeBlues;
  s.map.ApplyTheme(theme);
  EXPECT_EQ(s.map.Map().GetOutlineColor(&s.map.Legend()), s.map.OutlineColor());
  EXPECT_EQ(s.map.OutlineColor(), BuildScene(s.map, s.areas).outline);
  theme::Style style;
  style.outline = 0x00808080;
  EXPECT_EQ(0x00808080u, BuildScene(s.map, s.areas, style).outline);
}

TEST(ThematicMapTheme, SettingsThatDoNotHoldTogetherAreRefused) {
  struct Case {
    const char* what;
    theme::Theme theme;
  };
  auto theme = [](auto change) {
    theme::Theme t;
    change(t);
    return t;
  };
  const std::vector<Case> cases = {
      {"unknown palette", theme([](theme::Theme& t) { t.palette = "jet"; })},
      {"centre without a palette", theme([](theme::Theme& t) { t.center = 0; })},
      {"centre with a sequential palette", theme([](theme::Theme& t) {
         t.palette = "Blues";
         t.center = 0;
       })},
      {"centre with bounds", theme([](theme::Theme& t) {
         t.palette = "RdBu";
         t.center = 0;
         t.method = "bounds";
         t.breaks = {1000, 5000};
         t.intervals = 3;
       })},
      {"palette and colours", theme([](theme::Theme& t) {
         t.palette = "Blues";
         t.colors = {0, 0, 0, 0, 0};
       })},
      {"fewer colours than intervals", theme([](theme::Theme& t) {
         t.colors = {0, 0xFFFFFF};
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rendertest::Sample s;
    EXPECT_THROW(s.map.ApplyTheme(c.theme), theme::SettingError);
  }
}

}  // namespace
