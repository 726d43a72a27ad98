// The sample's small percentages (sudden infant deaths per hundred births, 0 to 1) in a
// legend by each method: its texts increase, no class ends below its start, and the classes
// join without a gap, however the method places the bounds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/render/scene.h"
#include "vumamap/theme/thematic_map.h"

namespace {

using vuma::theme::LegendRow;
using vuma::theme::Theme;
using vuma::theme::ThematicMap;

constexpr char kSampleData[] = VUMAMAP_SAMPLE_DIR "/nc.mdf";

// "0.087 to 0.156" to its two numbers and the decimals they are written with.
struct RangeText {
  double low = 0;
  double high = 0;
  int decimals = 0;
};

RangeText ReadRange(const std::string& range) {
  const std::size_t to = range.find(" to ");
  EXPECT_NE(std::string::npos, to) << range;
  RangeText r;
  const std::string low = range.substr(0, to);
  r.low = std::stod(low);
  r.high = std::stod(range.substr(to + 4));
  const std::size_t point = low.find('.');
  r.decimals = point == std::string::npos ? 0 : static_cast<int>(low.size() - point - 1);
  return r;
}

TEST(SampleLegend, SmallPercentagesReadAsTheirClassesAreWithEveryMethod) {
  struct stat st;
  if (stat(kSampleData, &st) != 0) GTEST_SKIP() << "no sample data";
  const vumatest::ProfileScope profile(",", ".");
  for (const char* method : {"counts", "widths", "jenks", "bounds"}) {
    SCOPED_TRACE(method);
    ThematicMap map;
    map.Load(kSampleData, true, 0);
    map.ApplyView({});
    Theme theme;
    theme.var1 = "SID74";
    theme.var2 = "BIR74";
    theme.calc = 1;
    theme.method = method;
    if (std::string(method) == "bounds") {
      theme.intervals = 4;
      theme.breaks = {0.1, 0.15, 0.3};
    }
    map.ApplyTheme(theme);
    const CLegend& legend = map.Legend();
    std::vector<RangeText> rows;
    int counted = 0;
    for (const LegendRow& row : vuma::theme::LegendRows(legend)) {
      ASSERT_FALSE(row.noData);
      rows.push_back(ReadRange(row.range));
      EXPECT_LE(row.low, row.high) << row.range;
      counted += row.count;
    }
    EXPECT_EQ(100, counted);
    ASSERT_GE(rows.size(), 4u);
    const double step = std::pow(10.0, -rows[0].decimals);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(rows[0].decimals, rows[i].decimals);
      EXPECT_LE(rows[i].low, rows[i].high);
      if (i > 0) {
        EXPECT_NEAR(rows[i - 1].high + step, rows[i].low, step / 10);
      }
    }
    // The data's own decimal (one, for a percentage) cannot tell these classes apart.
    EXPECT_GT(legend.m_iDecimals, 1);
    EXPECT_LE(legend.m_iDecimals, 6);
    EXPECT_EQ(1, map.Data().GetVarDecs(map.Data().GetSelected()));
  }
}

}  // namespace
