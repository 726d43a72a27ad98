// The decimals of a variable's values.
#include "vumamap/import/internal/decimals.h"

#include <cmath>

#include "vumamap/vumamap.h"

namespace vuma::import::internal {

double AsWritten(double value, int decimals) {
  if (value == NO_VALUE || !std::isfinite(value)) return value;
  return txt2d(d2txt(value, decimals, L'\0', L'.', 0), L'\0', L'.');
}

int FewestDecimals(double value, int maxDecimals) {
  if (value == NO_VALUE || !std::isfinite(value)) return 0;
  for (int d = 0; d < maxDecimals; ++d) {
    if (AsWritten(value, d) == value) return d;
  }
  return maxDecimals;
}

}  // namespace vuma::import::internal
