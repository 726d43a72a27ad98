// Maximum breaks: the breaks in the middle of the k - 1 widest gaps between consecutive
// distinct values; of gaps equally wide, the lower first. The reference is R's classInt,
// style "maximum".
#include <algorithm>
#include <cstddef>

#include "vumamap/theme/internal/break_methods.h"

namespace vuma::theme::methods {

std::vector<double> MaxGapBreaks(const BreaksInput& in) {
  const std::vector<double>& v = in.sorted;
  std::vector<std::size_t> gaps;  // i: the gap between v[i - 1] and v[i]
  for (std::size_t i = 1; i < v.size(); ++i) {
    if (v[i] > v[i - 1]) gaps.push_back(i);
  }
  const auto wanted = std::min(gaps.size(), static_cast<std::size_t>(std::max(0, in.classes - 1)));
  const auto wider = [&](std::size_t a, std::size_t b) {
    const double wa = v[a] - v[a - 1];
    const double wb = v[b] - v[b - 1];
    return wa > wb || (wa == wb && a < b);
  };
  std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(wanted), gaps.end(), wider);
  gaps.resize(wanted);
  std::sort(gaps.begin(), gaps.end());
  std::vector<double> breaks;
  for (std::size_t i : gaps) breaks.push_back(v[i - 1] + (v[i] - v[i - 1]) / 2);
  return breaks;
}

}  // namespace vuma::theme::methods
