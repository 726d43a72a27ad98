// Categories: a class per distinct code, and beyond seven the six lowest codes and the rest.
#include "vumamap/theme/methods/method_test_support.h"

namespace vuma::theme::test {
namespace {

TEST(CategoryBreaks, OneClassPerCodeAndTheRestTogetherBeyondSeven) {
  ExpectLows({1, 2, 3}, Lows("categories", {3, 1, 1, 2, 3}, 5));
  ExpectLows({2, 5}, Lows("category", {5, 2, 5}, 1));  // codes absent from the view: no class
  ExpectLows({4}, Lows("categories", {4}, 5));
  ExpectLows({1, 2, 3, 4, 5, 6, 7}, Lows("categories", {9, 8, 7, 6, 5, 4, 3, 2, 1}, 5));
  ExpectLows({1, 2, 3, 4, 5, 6, 7}, Lows("categories", {1, 2, 3, 4, 5, 6, 7}, 2));
}

}  // namespace
}  // namespace vuma::theme::test
