#include "vumamap/platform/float_conv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(TruncToInt32Test, TruncatesTowardZeroAndSaturates) {
  struct Case {
    float value;
    std::int32_t expected;
  };
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {0.0f, 0},
      {-0.0f, 0},
      {0.9f, 0},
      {-0.9f, 0},
      {1.5f, 1},
      {-1.5f, -1},
      {123456.75f, 123456},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {-2147483520.0f, -2147483520},
      {2147483648.0f, INT32_MAX},
      {3e9f, INT32_MAX},
      {-2147483648.0f, INT32_MIN},
      {-2147483904.0f, INT32_MIN},  // the next float below -2^31
      {-3e9f, INT32_MIN},
      {kInf, INT32_MAX},
      {-kInf, INT32_MIN},
      {std::numeric_limits<float>::max(), INT32_MAX},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::denorm_min(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value);
    EXPECT_EQ(vuma::TruncToInt32(c.value), c.expected);
  }
}

}  // namespace
