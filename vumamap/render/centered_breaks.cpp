// Class bounds centred on a value.
#include "vumamap/render/centered_breaks.h"

#include <algorithm>
#include <cmath>

namespace vuma::render {

namespace {

// The lower bounds of k classes of the sorted, non-empty values of one side, whose range runs
// from `lo` to `hi` (the centre is one of them).
std::vector<double> SideLows(const std::vector<double>& v, int k, Method method, double lo,
                             double hi) {
  std::vector<double> lows;
  const auto c = v.size();
  switch (method) {
    case Method::kWidths:
      for (int i = 0; i < k; ++i) lows.push_back((hi - lo) * i / k + lo);
      break;
    case Method::kJenks:
      lows = NaturalBreaks(v, k);
      // Fewer distinct values than classes: the classes left over stay empty.
      while (static_cast<int>(lows.size()) < k) lows.push_back(lows.back());
      break;
    case Method::kCounts:
    case Method::kBounds:
      for (int i = 0; i < k; ++i) lows.push_back(v[static_cast<std::size_t>(i) * c / k]);
      break;
  }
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

std::vector<double> CenteredLowerBounds(std::vector<double> values, int classes, Method method,
                                        double center) {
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
  if (!below.empty()) low = Edges(SideLows(below, perSide, method, below.front(), center), center);
  if (!above.empty()) {
    high = Edges(SideLows(above, perSide, method, center, above.back()), above.back());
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

}  // namespace vuma::render
