// Class bounds centred on a value: each side classified on its own, the middle boundary (or
// the middle class) on the centre, an empty side mirrored, and values that take no part.
#include "vumamap/theme/centered_breaks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using vuma::theme::CenteredLowerBounds;
using vuma::theme::MethodNamed;

void ExpectNear(const std::vector<double>& expected, const std::vector<double>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 1e-9) << i;
}

TEST(CenteredBreaks, EachSideOfTheCentreIsClassifiedOnItsOwn) {
  struct Case {
    const char* what;
    std::vector<double> values;
    int classes;
    const char* method;
    double center;
    std::vector<double> lows;
  };
  const std::vector<Case> cases = {
      {"widths, even: the centre is the middle boundary",
       {-10, -2, 5, 30},
       4,
       "widths",
       0,
       {-10, -5, 0, 15}},
      {"widths, odd: the middle class holds the centre",
       {-10, -2, 5, 30},
       5,
       "widths",
       0,
       {-10, -10 + 10.0 / 3, -10 + 20.0 / 3, 10, 20}},
      {"counts, even", {-4, -3, -2, -1, 1, 2, 3, 4, 5, 6}, 4, "counts", 0, {-4, -2, 0, 4}},
      {"counts, off zero", {1, 2, 3, 4, 6, 7, 8, 9}, 2, "counts", 5, {1, 5}},
      {"jenks, even", {-10, -9, -1, 1, 2, 9, 10}, 4, "jenks", 0, {-10, -1, 0, 9}},
      {"a value on the centre counts above it", {-1, 0, 1}, 2, "counts", 0, {-1, 0}},
      {"nothing below: the classes above are mirrored",
       {1, 4, 10},
       4,
       "widths",
       0,
       {-10, -5, 0, 5}},
      {"nothing above: the classes below are mirrored", {-8, -3}, 2, "widths", 0, {-8, 0}},
      {"one class: the smallest value", {-3, 2, 7}, 1, "widths", 0, {-3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(c.lows, CenteredLowerBounds(c.values, c.classes, MethodNamed(c.method), c.center));
  }
}

TEST(CenteredBreaks, MissingInfiniteAndNotANumberTakeNoPart) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ExpectNear({-10, 0},
             CenteredLowerBounds({NO_VALUE, -10, inf, -inf, nan, 10}, 2, MethodNamed("widths"), 0));
  EXPECT_TRUE(CenteredLowerBounds({NO_VALUE, nan}, 4, MethodNamed("counts"), 0).empty());
  EXPECT_TRUE(CenteredLowerBounds({}, 4, MethodNamed("jenks"), 0).empty());
}

TEST(CenteredBreaks, FewerDistinctValuesThanClassesLeaveClassesEmpty) {
  // Natural breaks find one class above zero: the 3s take the outer class, the inner one
  // (0 to 3) stays empty.
  ExpectNear({-2, -1, 0, 3}, CenteredLowerBounds({-2, -1, 3, 3}, 4, MethodNamed("jenks"), 0));
}

}  // namespace

// Values equal to the centre belong to the side above it: they shape its classes, not the
// classes below, whose top the centre is.
TEST(CenteredBreaks, ValuesAtTheCentreFallOnTheSideAboveIt) {
  const std::vector<double> values = {-6, -5, -4, -3, 0, 0, 0, 0, 5, 9};
  // Below: -6..-3 in two classes of two; above: four zeros, 5 and 9, whose counts start at 0.
  EXPECT_EQ(CenteredLowerBounds(values, 4, MethodNamed("counts"), 0, {}),
            (std::vector<double>{-6, -4, 0, 0}));
}
