// The check of a rectangle's four sides, for the floating-point map rectangle and the
// integer drawing one alike.
#pragma once

#include <gtest/gtest.h>

namespace vumatest {

template <class Rect>
void ExpectRect(const Rect& r, decltype(Rect::left) l, decltype(Rect::left) t,
                decltype(Rect::left) rt, decltype(Rect::left) b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

}  // namespace vumatest
