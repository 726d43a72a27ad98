// Tests of CAreaData: construction, copies and the record comparison.
#include "vumamap/data/area_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/area_code.h"
#include "vumamap/data/data_test_support.h"

namespace {

using datatest::Record;
using vumatest::Code;

TEST(AreaData, NewRecordsHoldNoValues) {
  const CAreaData empty;
  EXPECT_EQ(empty.GetNumValues(), 0);
  EXPECT_TRUE(empty.GetArea() == CAreaStruct());
  const CAreaData coded(Code({4, 2}));
  EXPECT_TRUE(coded.GetArea() == Code({4, 2}));
  EXPECT_THROW(coded.GetValue(0), CInvalidArgException);
}

TEST(AreaData, ValueIndexOutsideTheListRaisesAndChangesNothing) {
  CAreaData rec = Record(Code({1}), {1.5, 2.5});
  EXPECT_THROW(rec.SetValue(2, 9.0), CInvalidArgException);
  EXPECT_THROW(rec.SetValue(-1, 9.0), CInvalidArgException);
  EXPECT_THROW(rec.GetValue(2), CInvalidArgException);
  EXPECT_EQ(rec.GetNumValues(), 2);
  EXPECT_EQ(rec.GetValue(1), 2.5);
}

TEST(AreaData, CopiesAreIndependent) {
  CAreaData source = Record(Code({3, 1}), {1.0, NO_VALUE, 0.0});
  CAreaData copy(source);
  CAreaData assigned = Record(Code({9}), {7.0});
  assigned = source;
  source.SetValue(0, 42.0);
  source.SetArea(Code({5}));
  for (const CAreaData* rec : {&copy, &assigned}) {
    EXPECT_TRUE(rec->GetArea() == Code({3, 1}));
    ASSERT_EQ(rec->GetNumValues(), 3);
    EXPECT_EQ(rec->GetValue(0), 1.0);
    EXPECT_EQ(rec->GetValue(1), NO_VALUE);
  }
}

TEST(AreaData, ComparisonLooksAtThisRecordsValuesOnly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    CAreaData a;
    CAreaData b;
    int expected;
  };
  const std::vector<Case> cases = {
      {"equal", Record(Code({1}), {1, 2}), Record(Code({1}), {1, 2}), 1},
      {"other holds more", Record(Code({1}), {1, 2}), Record(Code({1}), {1, 2, 5}), 1},
      {"other holds fewer", Record(Code({1}), {1, 2, 5}), Record(Code({1}), {1, 2}), 0},
      {"codes differ", Record(Code({1}), {1, 2}), Record(Code({2}), {1, 2}), 0},
      {"a value differs", Record(Code({1}), {1, 2}), Record(Code({1}), {1, 3}), 0},
      {"missing values", Record(Code({1}), {NO_VALUE}), Record(Code({1}), {NO_VALUE}), 1},
      {"missing against zero", Record(Code({1}), {NO_VALUE}), Record(Code({1}), {0.0}), 0},
      {"signed zeros", Record(Code({1}), {-0.0}), Record(Code({1}), {0.0}), 1},
      {"NaN never equal", Record(Code({1}), {nan}), Record(Code({1}), {nan}), 0},
      {"no values", CAreaData(Code({1})), Record(Code({1}), {4}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.expected);
  }
}

}  // namespace
