// Categories: one class per distinct value, the codes of a categorical variable; beyond the
// seven classes a legend holds, the six lowest codes (the six largest categories, as an
// import numbers them) and one class for the rest, the legend's "Other".
#include <cstddef>

#include "vumamap/theme/internal/break_methods.h"

namespace vuma::theme::methods {

std::vector<double> CategoryBreaks(const BreaksInput& in) {
  constexpr std::size_t kClasses = CLegend::kMaxIntervals;
  std::vector<double> breaks;
  const std::vector<double>& v = in.sorted;
  for (std::size_t i = 1; i < v.size() && breaks.size() + 1 < kClasses; ++i) {
    if (v[i] > v[i - 1]) breaks.push_back(v[i]);
  }
  return breaks;
}

}  // namespace vuma::theme::methods
