// Bound texts that read as the numbers are: the legend's decimals raised where they cannot
// tell its classes apart.
#include "vumamap/legend/internal/readable_bounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "vumamap/legend/legend.h"
#include "vumamap/legend/legend_bounds.h"

namespace vuma {

namespace {

// The index range of the gathered values in each interval, by the legend's counting walk;
// first > last for an interval without a value.
struct ValueRange {
  int first = 0;
  int last = -1;
};

std::vector<ValueRange> ValuesByInterval(const CLegend& legend) {
  const int n = legend.m_iNumIntervals;
  std::vector<ValueRange> ranges(static_cast<std::size_t>(n));
  int k = 0;
  for (int i = legend.m_iFirstValid; i <= legend.m_iLastValue; ++i) {
    const double v = legend.m_aValues[i];
    while (k < n - 1 && !(v < legend.m_aIntervals[k + 1].m_dLow)) ++k;
    ValueRange& r = ranges[static_cast<std::size_t>(k)];
    if (r.first > r.last) r.first = i;
    r.last = i;
  }
  return ranges;
}

// UpdateIntervals at `decimals`, from the bounds the caller set.
void IntervalsAt(CLegend& legend, const LegendBounds& given, int decimals) {
  RestoreBounds(legend, given, decimals);
  legend.UpdateIntervals();
}

}  // namespace

int BoundTextFaults(const CLegend& legend, int decimals) {
  const int n = legend.m_iNumIntervals;
  const CLegendInterval* e = legend.m_aIntervals;
  const double unit = std::pow(10.0, std::max(decimals, 0));
  const auto shown = [decimals](double v) { return ShownAt(v, decimals); };
  int faults = 0;
  for (int i = 0; i < n; ++i) {
    // A class that ends below its start, in its numbers or its texts.
    if (e[i].m_dHigh < e[i].m_dLow || shown(e[i].m_dHigh) < shown(e[i].m_dLow)) ++faults;
    // The next class starts one step of the texts above this one's end, as the numbers do:
    // not at the same text, and with no text between.
    if (i + 1 < n && std::round((shown(e[i + 1].m_dLow) - shown(e[i].m_dHigh)) * unit) != 1.0)
      ++faults;
  }
  // The values of a class, shown as the legend shows its bounds, lie within its texts; the
  // values are sorted, so its smallest and largest tell.
  const std::vector<ValueRange> ranges = ValuesByInterval(legend);
  for (int i = 0; i < n; ++i) {
    const ValueRange& r = ranges[static_cast<std::size_t>(i)];
    if (r.first > r.last) continue;
    if (shown(legend.m_aValues[r.first]) < shown(e[i].m_dLow)) ++faults;
    if (shown(legend.m_aValues[r.last]) > shown(e[i].m_dHigh)) ++faults;
  }
  return faults;
}

void UpdateReadableIntervals(CLegend& legend) {
  const LegendBounds given = SaveBounds(legend);
  const int own = legend.m_iDecimals;
  legend.UpdateIntervals();
  if (legend.m_iLastValue < legend.m_iFirstValid) return;  // nothing shown to misstate
  int best = own;
  int fewest = BoundTextFaults(legend, own);
  for (int d = std::max(own, 0) + 1; fewest > 0 && d <= kMostReadableDecimals; ++d) {
    IntervalsAt(legend, given, d);
    const int faults = BoundTextFaults(legend, d);
    if (faults < fewest) {
      fewest = faults;
      best = d;
    }
  }
  if (legend.m_iDecimals != best) IntervalsAt(legend, given, best);
}

}  // namespace vuma
