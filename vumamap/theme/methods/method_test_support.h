// For the methods' tests: the lower bounds a method of the table gives for a few values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "vumamap/theme/class_methods.h"

namespace vuma::theme::test {

// The lower bounds by `method` of `values`, over their own span.
inline std::vector<double> Lows(const char* method, std::vector<double> values, int classes,
                                const MethodParams& params = {}) {
  std::sort(values.begin(), values.end());
  return MethodLowerBounds(MethodNamed(method), values, classes, values.front(), values.back(),
                           params);
}

inline void ExpectLows(const std::vector<double>& expected, const std::vector<double>& actual) {
  ASSERT_EQ(expected.size(), actual.size()) << ::testing::PrintToString(actual);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(expected[i], actual[i], 1e-9 * std::max(1.0, std::abs(expected[i]))) << i;
}

}  // namespace vuma::theme::test
