// The rows of a legend.
#include "vumamap/theme/legend_rows.h"

#include <algorithm>

namespace vuma::theme {

std::vector<LegendRow> LegendRows(const CLegend& legend, const ValueText& text) {
  std::vector<LegendRow> rows;
  // An equal-count legend makes n intervals whatever the values; over fewer distinct values
  // than that the ones left empty are placeholders with made-up bounds, and are left out.
  // Other legends keep empty intervals between those that hold values (a range no value
  // falls in) but not before the first or after the last. None hold a value when no area
  // shown has one.
  int first = 0;
  int last = std::min(legend.m_iNumIntervals, CLegend::kMaxIntervals) - 1;
  while (first <= last && legend.m_aIntervals[first].m_iCount == 0) ++first;
  while (last >= first && legend.m_aIntervals[last].m_iCount == 0) --last;
  for (int i = first; i <= last; ++i) {
    const CLegendInterval& e = legend.m_aIntervals[i];
    if (e.m_iCount == 0 && legend.m_iMethod == CLegend::kMethodCounts) continue;
    rows.push_back({e.m_color, text.Range(legend, i), e.m_dLow, e.m_dHigh, e.m_iCount, false});
  }
  if (legend.IsMissingData()) {
    const CLegendInterval& e = legend.m_aIntervals[CLegend::kNoDataEntry];
    rows.push_back({e.m_color, e.m_csRange.ToUtf8(), 0.0, 0.0, e.m_iCount, true});
  }
  return rows;
}

}  // namespace vuma::theme
