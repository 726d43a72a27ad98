// The rows a legend shows: empty intervals left out before the first and after the last that
// hold values, kept between them except in an equal-count legend, none when nothing holds a
// value.
#include "vumamap/render/scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vuma::theme::LegendRow;
using vuma::theme::LegendRows;

TEST(LegendRows, EmptyIntervalsAtTheEndsAreLeftOut) {
  const struct {
    const char* name;
    int method;
    std::vector<int> counts;  // of each interval
    std::vector<double> lows;  // of the rows shown
  } cases[] = {
      {"widths, empty at both ends", CLegend::kMethodWidths, {0, 0, 2, 0, 3, 0, 0}, {20, 30, 40}},
      {"bounds, none empty", CLegend::kMethodBounds, {1, 4, 2}, {0, 10, 20}},
      {"widths, only the first holds", CLegend::kMethodWidths, {5, 0, 0, 0}, {0}},
      {"widths, only the last holds", CLegend::kMethodWidths, {0, 0, 0, 5}, {30}},
      {"counts, empty between", CLegend::kMethodCounts, {0, 2, 0, 3, 0}, {10, 30}},
      {"widths, none holds a value", CLegend::kMethodWidths, {0, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CLegend legend;
    legend.m_iMethod = c.method;
    legend.m_iNumIntervals = static_cast<int>(c.counts.size());
    legend.m_iDecimals = 0;
    legend.m_iFirstValid = 0;
    for (std::size_t i = 0; i < c.counts.size(); ++i) {
      legend.m_aIntervals[i].m_dLow = 10.0 * static_cast<double>(i);
      legend.m_aIntervals[i].m_dHigh = 10.0 * static_cast<double>(i) + 9;
      legend.m_aIntervals[i].m_iCount = c.counts[i];
    }
    std::vector<double> lows;
    for (const LegendRow& row : LegendRows(legend)) {
      EXPECT_FALSE(row.noData);
      lows.push_back(row.low);
    }
    EXPECT_EQ(lows, c.lows);
  }
}

}  // namespace
