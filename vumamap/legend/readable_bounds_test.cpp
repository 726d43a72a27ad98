// Tests of the legend's readable bounds: the decimals it takes on its own where its texts at
// the data's decimals would misstate the intervals, and the legends it leaves alone.
#include "vumamap/legend/internal/readable_bounds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/legend/legend_test_support.h"

namespace {

using legendtest::ShownAreas;
using vumatest::ProfileScope;

std::vector<std::string> Ranges(const CLegend& legend) {
  std::vector<std::string> ranges;
  for (int i = 0; i < legend.m_iNumIntervals; ++i)
    ranges.push_back(legend.m_aIntervals[i].m_csRange.ToUtf8());
  return ranges;
}

struct ReadableCase {
  const char* name;
  std::vector<double> values;
  int decimals;  // the data's
  int method;
  int n;
  std::vector<double> userLows;  // kMethodBounds only
  int shownDecimals;
  std::vector<std::string> ranges;
};

TEST(ReadableBounds, TakesTheFewestMoreDecimalsThatTellTheClassesApart) {
  const std::vector<ReadableCase> cases = {
      {"a sound legend keeps its decimals", {1, 2, 3, 4, 5, 6}, 0, CLegend::kMethodCounts, 3, {},
       0, {"1 to 2", "3 to 4", "5 to 6"}},
      {"bounds that collide at one decimal", {0.12, 0.14, 0.16, 0.18, 0.31, 0.33}, 1,
       CLegend::kMethodCounts, 3, {}, 2, {"0.12 to 0.15", "0.16 to 0.30", "0.31 to 0.33"}},
      {"classes that would end below their start", {0, 1}, 0, CLegend::kMethodWidths, 4, {}, 1,
       {"0.0 to 0.1", "0.2 to 0.4", "0.5 to 0.7", "0.8 to 1.0"}},
      {"adjacent classes that would meet at one text", {0, 10, 20, 30, 40, 57}, 0,
       CLegend::kMethodWidths, 2, {}, 1, {"0.0 to 28.4", "28.5 to 57.0"}},
      {"a value shown beyond its class's texts", {0, 14, 29, 44}, 0, CLegend::kMethodWidths, 3,
       {}, 1, {"0.0 to 14.6", "14.7 to 29.2", "29.3 to 44.0"}},
      {"the user's bounds, raised by the step of the decimals shown",
       {0.05, 0.12, 0.18, 0.25}, 1, CLegend::kMethodBounds, 3, {0, 0.1, 0.15}, 2,
       {"0.05 to 0.09", "0.10 to 0.14", "0.15 to 0.25"}},
      {"no decimals help: the legend keeps its own", {1e20, 2e20}, 0, CLegend::kMethodCounts, 2,
       {}, 0, {"100000000000000000000 to 200000000000000000000",
               "200000000000000000000 to 200000000000000000000"}},
  };
  const ProfileScope profile("", ".");
  for (const ReadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShownAreas shown(1, ShownAreas::OneVariable(
                            std::vector<std::optional<double>>(c.values.begin(), c.values.end())));
    shown.data.SetVarDecs(0, c.decimals);
    CLegend& legend = shown.legend;
    legend.m_iMethod = c.method;
    legend.m_iNumIntervals = c.n;
    for (std::size_t i = 0; i < c.userLows.size(); ++i) legend.m_aIntervals[i].m_dLow = c.userLows[i];

    legend.UpdateData(&shown.map, &shown.data);

    EXPECT_EQ(c.shownDecimals, legend.m_iDecimals);
    EXPECT_EQ(c.ranges, Ranges(legend));
    // The data keep their own decimals.
    EXPECT_EQ(c.decimals, shown.data.GetVarDecs(0));
  }
}

TEST(ReadableBounds, CountsTheWaysTextsMisstateTheIntervals) {
  const ProfileScope profile("", ".");
  ShownAreas shown(1, ShownAreas::OneVariable({0.12, 0.14, 0.16, 0.18, 0.31, 0.33}));
  shown.data.SetVarDecs(0, 2);
  CLegend& legend = shown.legend;
  legend.m_iMethod = CLegend::kMethodCounts;
  legend.m_iNumIntervals = 3;
  legend.UpdateData(&shown.map, &shown.data);
  ASSERT_EQ(2, legend.m_iDecimals);
  EXPECT_EQ(0, vuma::BoundTextFaults(legend, 2));
  // At one decimal the same bounds read "0.1 to 0.1", "0.2 to 0.3", "0.3 to 0.3": the last
  // two classes meet at one text.
  EXPECT_EQ(1, vuma::BoundTextFaults(legend, 1));
  // With no decimals every bound reads 0: the second class's 0 follows the first's 0.
  EXPECT_LE(1, vuma::BoundTextFaults(legend, 0));
}

}  // namespace
