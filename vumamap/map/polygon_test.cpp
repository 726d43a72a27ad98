// CPolygon: the lists of map points and drawing points.
#include "vumamap/map/polygon.h"

#include <gtest/gtest.h>

#include "vumamap/platform/exceptions.h"

namespace {

TEST(PolygonLists, AddAndRemoveMapPoints) {
  CPolygon poly;
  EXPECT_EQ(0, poly.AddPointF(0, 0));
  for (int i = 1; i < 7; ++i) poly.AddPointF(static_cast<float>(i), 0);
  EXPECT_EQ(7, poly.AddPointF(tagVUMAPOINTF{7, 1}));
  poly.RemovePointF(2);
  ASSERT_EQ(7, poly.GetSizeF());
  EXPECT_EQ(1.0f, poly.GetPointF(1).x);
  EXPECT_EQ(3.0f, poly.GetPointF(2).x);  // the later points moved down
  EXPECT_THROW(poly.RemovePointF(7), CInvalidArgException);
  EXPECT_THROW(poly.GetPointF(-1), CInvalidArgException);
  EXPECT_EQ(7, poly.GetSizeF());
}

TEST(PolygonLists, DrawingPointsAreSeparateFromMapPoints) {
  CPolygon poly;
  EXPECT_EQ(nullptr, poly.GetData());
  poly.AddPointF(1, 1);
  poly.AddPointF(2, 2);
  CPoint pt(3, -4);
  poly.AddPoint(pt);
  poly.AddPoint(5, -6);
  ASSERT_EQ(2, poly.GetSize());
  ASSERT_NE(nullptr, poly.GetData());
  EXPECT_EQ(CPoint(5, -6), poly.GetData()[1]);
  poly.GetPoint(0).x = 30;
  EXPECT_EQ(30, poly.GetPoint(0).x);
  EXPECT_THROW(poly.GetPoint(2), CInvalidArgException);
  poly.RemoveAllPoints();
  EXPECT_EQ(0, poly.GetSize());
  EXPECT_EQ(nullptr, poly.GetData());
  EXPECT_EQ(2, poly.GetSizeF());
}

}  // namespace
