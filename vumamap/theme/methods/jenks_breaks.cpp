// Natural breaks, through the library's exact NaturalBreaks.
#include "vumamap/theme/internal/break_methods.h"

namespace vuma::theme::methods {

std::vector<double> JenksBreaks(const BreaksInput& in) {
  std::vector<double> lows = NaturalBreaks(in.sorted, in.classes);
  if (!lows.empty()) lows.erase(lows.begin());  // the smallest value
  return lows;
}

}  // namespace vuma::theme::methods
