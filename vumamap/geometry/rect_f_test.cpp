// Tests of the floating-point rectangle.
#include "vumamap/geometry/rect_f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/rect_check.h"

namespace {

using vumatest::ExpectRect;

TEST(RectF, IsRectNullLooksAtLeftTopAndBottomOnly) {
  struct Case {
    CRectF rect;
    int expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {CRectF(0, 0, 5, 0), 1},     {CRectF(0, 0, 0, 1), 0},   {CRectF(-0.0f, 0, 7, 0), 1},
      {CRectF(0, 0, 0, 0), 1},     {CRectF(1, 0, 0, 0), 0},   {CRectF(0, 2, 0, 0), 0},
      {CRectF(nan, 0, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right
                                    << "," << c.rect.bottom);
    EXPECT_EQ(c.rect.IsRectNull(), c.expected);
  }
}

TEST(RectF, NormalizeRectOrdersEachAxisOnItsOwn) {
  CRectF r(4, 9, 1, 2);
  r.NormalizeRect();
  ExpectRect(r, 1, 2, 4, 9);

  CRectF same(1, 2, 1, 2);
  same.NormalizeRect();
  ExpectRect(same, 1, 2, 1, 2);

  CRectF onlyY(1, 9, 4, 2);
  onlyY.NormalizeRect();
  ExpectRect(onlyY, 1, 2, 4, 9);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  CRectF withNan(nan, 5, 3, 1);
  withNan.NormalizeRect();
  EXPECT_TRUE(std::isnan(withNan.left));
  EXPECT_EQ(withNan.right, 3);
  EXPECT_EQ(withNan.top, 1);
  EXPECT_EQ(withNan.bottom, 5);
}

TEST(RectF, UnionRectTakesExtremesAndReachesTheOriginForANullRectangle) {
  CRectF a(0, 0, 0, 0);
  CRectF b(2, 3, 4, 5);
  CRectF u;
  u.UnionRect(&a, &b);
  ExpectRect(u, 0, 0, 4, 5);

  CRectF c(-1, 7, 3, 8);
  CRectF d(2, -4, 9, 6);
  u.UnionRect(&c, &d);
  ExpectRect(u, -1, -4, 9, 8);
}

TEST(RectF, UnionRectIntoOneOfItsOperandsMatchesASeparateResult) {
  CRectF a(1, 5, 3, 9);
  const CRectF b(-2, 6, 2, 12);
  CRectF bCopy(b);
  CRectF separate;
  separate.UnionRect(&a, &bCopy);

  CRectF self(a);
  self.UnionRect(&self, &bCopy);
  ExpectRect(self, separate.left, separate.top, separate.right, separate.bottom);

  CRectF other(b);
  CRectF aCopy(a);
  other.UnionRect(&aCopy, &other);
  ExpectRect(other, separate.left, separate.top, separate.right, separate.bottom);
}

TEST(RectF, UnionRectTakesTheSecondOnNotANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  CRectF a(nan, 1, 2, 3);
  CRectF b(5, nan, 1, 1);
  CRectF u;
  u.UnionRect(&a, &b);
  EXPECT_EQ(u.left, 5);
  EXPECT_TRUE(std::isnan(u.top));
  EXPECT_EQ(u.right, 2);
  EXPECT_EQ(u.bottom, 3);
}

TEST(RectF, WidthAndHeightKeepTheirSign) {
  EXPECT_EQ(CRectF(5, 0, 2, 0).Width(), -3);
  EXPECT_EQ(CRectF(0, 9, 0, 4).Height(), -5);
  EXPECT_EQ(CRectF(1, 2, 4, 8).Width(), 3);
}

TEST(RectF, AssignmentAndCopyTakeAllFourCoordinates) {
  CRectF a(1, 2, 3, 4);
  CRectF b(a);
  ExpectRect(b, 1, 2, 3, 4);
  CRectF c;
  c = CRectF(5, 6, 7, 8);
  ExpectRect(c, 5, 6, 7, 8);
}

}  // namespace
