// A legend's bounds kept aside and put back, and numbers rounded as its texts round them.
#include "vumamap/legend/legend_bounds.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vuma {

LegendBounds SaveBounds(const CLegend& legend) {
  LegendBounds b;
  for (int i = 0; i <= CLegend::kMaxIntervals; ++i) {
    b.low[i] = legend.m_aIntervals[i].m_dLow;
    b.high[i] = legend.m_aIntervals[i].m_dHigh;
  }
  return b;
}

void RestoreBounds(CLegend& legend, const LegendBounds& given, int decimals) {
  for (int i = 0; i <= CLegend::kMaxIntervals; ++i) {
    legend.m_aIntervals[i].m_dLow = given.low[i];
    legend.m_aIntervals[i].m_dHigh = given.high[i];
  }
  legend.m_iDecimals = decimals;
}

double ShownAt(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // 309 integer digits for the largest double, a sign, a point and the decimals.
  char buffer[720];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::fixed, std::max(decimals, 0));
  double shown = value;
  std::from_chars(buffer, written.ptr, shown);
  return shown;
}

}  // namespace vuma
