// What reclassifying a legend at other decimals needs, for the legend and the hosts above it:
// the bounds its caller set, kept aside and put back, and a number as its texts show it.
// Calls the legend only.
#pragma once

#include "vumamap/legend/legend.h"
#include "vumamap/platform/api.h"

namespace vuma {

// The bounds of every interval slot, kept before a classification moves them (user bounds
// are raised in place by a step that depends on the decimals).
struct LegendBounds {
  double low[CLegend::kMaxIntervals + 1];
  double high[CLegend::kMaxIntervals + 1];
};

VUMAMAP_API LegendBounds SaveBounds(const CLegend& legend);

// The kept bounds put back and the legend's decimals set to `decimals`, ready for it to be
// classified again.
VUMAMAP_API void RestoreBounds(CLegend& legend, const LegendBounds& given, int decimals);

// A number as the legend shows it at `decimals` (the rounding of its fixed-point text), read
// back; a number that is not finite stays as it is.
VUMAMAP_API double ShownAt(double value, int decimals);

}  // namespace vuma
