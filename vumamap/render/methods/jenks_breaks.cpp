// Natural breaks, through the library's exact NaturalBreaks.
#include "vumamap/render/internal/break_methods.h"

namespace vuma::render::methods {

std::vector<double> JenksBreaks(const BreaksInput& in) {
  std::vector<double> lows = NaturalBreaks(in.sorted, in.classes);
  if (!lows.empty()) lows.erase(lows.begin());  // the smallest value
  return lows;
}

}  // namespace vuma::render::methods
