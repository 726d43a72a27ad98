// Standard deviation breaks: the mean and whole steps of the sample standard deviation around
// it, the mean a break with an even number of classes and inside the middle class with an odd
// number; breaks beyond the values leave their classes out.
#include "vumamap/theme/methods/method_test_support.h"

#include "vumamap/theme/thematic_map.h"

namespace vuma::theme::test {
namespace {

// Mean 5 and sample standard deviation 2: the squared deviations 4 + 4 + 0 + 4 + 4 over 4.
const std::vector<double> kValues = {3, 7, 5, 3, 7};

TEST(StddevBreaks, StepsOfTheStandardDeviationAroundTheMean) {
  ExpectLows({3, 5}, Lows("stddev", kValues, 2));
  ExpectLows({3, 7}, Lows("stddev", kValues, 3));                       // 3 and 7, middle 5
  ExpectLows({3, 4, 5, 6}, Lows("sd", kValues, 4, {{"sd-step", 0.5}}));  // 4, 5, 6
  ExpectLows({3, 4, 6, 7}, Lows("stddev", kValues, 5, {{"sd-step", 0.5}}));  // 3 is the smallest
  // Seven classes of one deviation: the breaks 1, 3, 7, 9 lie outside or on the ends.
  ExpectLows({3, 7}, Lows("stddev", kValues, 7));
}

TEST(StddevBreaks, NoSpreadMakesOneClassAndTheStepMustBePositive) {
  ExpectLows({4}, Lows("stddev", {4}, 4));
  ExpectLows({4}, Lows("stddev", {4, 4, 4}, 4));
  EXPECT_THROW(Lows("stddev", kValues, 4, {{"sd-step", 0}}), SettingError);
  EXPECT_THROW(Lows("stddev", kValues, 4, {{"sd-step", -1}}), SettingError);
}

}  // namespace
}  // namespace vuma::theme::test
