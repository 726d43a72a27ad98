// Conversion of a 32-bit float to a 32-bit integer that is defined for every input: it
// truncates toward zero, saturates at the integer limits and gives 0 for not-a-number.
#pragma once

#include <cmath>
#include <cstdint>

namespace vuma {

inline std::int32_t TruncToInt32(float value) {
  if (std::isnan(value)) return 0;
  // 2147483648.0f is exactly 2^31; every float below it truncates into range.
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace vuma
