// Plain values classified by the library's methods.
#include "vumamap/python/classify.h"

#include <algorithm>
#include <cmath>

#include "vumamap/render/thematic_map.h"
#include "vumamap/vumamap.h"

namespace vuma::python {

namespace {

std::vector<double> Present(const double* values, long long n) {
  std::vector<double> present;
  present.reserve(static_cast<std::size_t>(n));
  for (long long i = 0; i < n; ++i) {
    if (std::isfinite(values[i])) present.push_back(values[i]);
  }
  return present;
}

// Lower bounds at every (m / k)-th of the sorted values, equal ones merged.
std::vector<double> EqualCountBounds(std::vector<double> present, int k) {
  std::sort(present.begin(), present.end());
  std::vector<double> lows;
  const std::size_t m = present.size();
  for (int i = 0; i < k; ++i) {
    const double low = present[m * static_cast<std::size_t>(i) / static_cast<std::size_t>(k)];
    if (lows.empty() || low > lows.back()) lows.push_back(low);
  }
  return lows;
}

std::vector<double> EqualWidthBounds(double lo, double hi, int k) {
  std::vector<double> lows = {lo};
  for (int i = 1; i < k && hi > lo; ++i) lows.push_back(lo + (hi - lo) * i / k);
  return lows;
}

}  // namespace

Classes Classify(const double* values, long long n, const std::string& method, int k,
                 const std::vector<double>& bounds) {
  if (k < 1 || k > CLegend::kMaxIntervals)
    throw render::SettingError("k wants 1 to 7, not " + std::to_string(k));
  if (method != "jenks" && method != "counts" && method != "widths" && method != "bounds")
    throw render::SettingError("method wants counts, widths, bounds or jenks, not '" + method +
                               "'");
  if (method == "bounds") render::CheckBreaks(bounds, static_cast<int>(bounds.size()) + 1);
  std::vector<double> present = Present(values, n);
  Classes c;
  if (present.empty()) return c;
  const auto [lo, hi] = std::minmax_element(present.begin(), present.end());
  const double min = *lo;
  const double max = *hi;
  if (method == "jenks")
    c.edges = NaturalBreaks(std::move(present), k);
  else if (method == "counts")
    c.edges = EqualCountBounds(std::move(present), k);
  else if (method == "widths")
    c.edges = EqualWidthBounds(min, max, k);
  else {
    c.edges = {std::min(min, bounds.front())};
    c.edges.insert(c.edges.end(), bounds.begin(), bounds.end());
  }
  c.edges.push_back(std::max(max, c.edges.back()));
  c.counts.assign(c.edges.size() - 1, 0);
  return c;
}

void AssignClasses(const double* values, long long n, Classes& classes, long long* out) {
  const std::vector<double>& e = classes.edges;
  if (e.empty()) {
    std::fill(out, out + n, -1);
    return;
  }
  // The inner edges: a value's class is the number of them at or below it.
  const double* inner = e.data() + 1;
  const double* innerEnd = e.data() + e.size() - 1;
  for (long long i = 0; i < n; ++i) {
    const double v = values[i];
    if (!std::isfinite(v)) {
      out[i] = -1;
      continue;
    }
    const long long cls = std::upper_bound(inner, innerEnd, v) - inner;
    out[i] = cls;
    ++classes.counts[static_cast<std::size_t>(cls)];
  }
}

}  // namespace vuma::python
