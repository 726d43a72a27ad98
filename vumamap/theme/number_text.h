// Numbers as hosts print them in tables and reasons: the shortest text that reads back as
// the same value, so that a script can parse what it gets exactly, or as the value rounded to
// the digits a double holds for sure, without the noise of its last bits. Standard library
// only.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace vuma::theme {

template <class T>
std::string ShortestText(T value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// The shortest text that reads back as `value` rounded to `digits` (1 to 17) significant
// digits: 77.3 for the 77.30000000000001 that a bound minus a step may give. A value that is
// not finite as ShortestText gives it.
inline std::string RoundedText(double value, int digits = 12) {
  if (!std::isfinite(value)) return ShortestText(value);
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
  double rounded = value;
  std::from_chars(buf, res.ptr, rounded);
  return ShortestText(rounded);
}

}  // namespace vuma::theme
