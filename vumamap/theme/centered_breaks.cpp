// Class bounds centred on a value.
#include "vumamap/theme/centered_breaks.h"

#include <algorithm>
#include <cmath>

#include "vumamap/theme/thematic_map.h"

namespace vuma::theme {

namespace {

// The lower bounds of k classes of the sorted, non-empty values of one side, whose span runs
// from `lo` to `hi` (the centre is one of them). Classes a method does not make (fewer
// distinct values than classes, say) stay empty, so that each side keeps its half: first the
// one between the centre and the side's nearest value, then at the top.
std::vector<double> SideLows(const std::vector<double>& v, int k, const ClassMethod& method,
                             double lo, double hi, const MethodParams& params) {
  const ClassMethod& m = method.fitsCenter ? method : MethodNamed("counts");
  std::vector<double> lows = MethodLowerBounds(m, v, k, lo, hi, params);
  const bool gapAtCenter = v.front() > lo && (lows.size() == 1 || v.front() < lows[1]);
  if (static_cast<int>(lows.size()) < k && gapAtCenter) lows.insert(lows.begin() + 1, v.front());
  while (static_cast<int>(lows.size()) < k) lows.push_back(lows.back());
  return lows;
}

// The class edges of one side, bottom to top: its lower bounds and its upper end.
std::vector<double> Edges(std::vector<double> lows, double top) {
  lows.push_back(top);
  return lows;
}

// Edges reflected through the centre, bottom to top.
std::vector<double> Mirrored(const std::vector<double>& edges, double center) {
  std::vector<double> out;
  for (auto it = edges.rbegin(); it != edges.rend(); ++it) out.push_back(2 * center - *it);
  return out;
}

}  // namespace

std::vector<double> CenteredLowerBounds(std::vector<double> values, int classes,
                                        const ClassMethod& method, double center,
                                        const MethodParams& params) {
  values.erase(std::remove_if(values.begin(), values.end(),
                              [](double v) { return v == NO_VALUE || !std::isfinite(v); }),
               values.end());
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  if (classes <= 1) return {values.front()};

  const auto split = std::lower_bound(values.begin(), values.end(), center);
  const std::vector<double> below(values.begin(), split);
  const std::vector<double> above(split, values.end());
  const bool odd = classes % 2 != 0;
  const int perSide = classes / 2 + (odd ? 1 : 0);

  // Each side's edges, bottom to top; the centre is the top of the one below and the bottom
  // of the one above.
  std::vector<double> low;
  std::vector<double> high;
  if (!below.empty()) low = Edges(SideLows(below, perSide, method, below.front(), center, params), center);
  if (!above.empty()) {
    high = Edges(SideLows(above, perSide, method, center, above.back(), params), above.back());
    high.front() = center;
  }
  if (low.empty()) low = Mirrored(high, center);
  if (high.empty()) high = Mirrored(low, center);

  // The lower bounds: every edge of the lower side but its top, then those of the upper side
  // but its top; with an odd number the centre, between the two innermost classes, is no bound.
  std::vector<double> lows(low.begin(), low.end() - 1);
  lows.insert(lows.end(), high.begin() + (odd ? 1 : 0), high.end() - 1);
  return lows;
}

}  // namespace vuma::theme
