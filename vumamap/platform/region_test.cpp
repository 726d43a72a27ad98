#include "vumamap/platform/region.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Probe {
  CPoint pt;
  bool inWinding;
  bool inAlternate;
};

void ExpectProbes(const std::vector<CPoint>& ring, const std::vector<Probe>& probes) {
  CRgn winding;
  CRgn alternate;
  ASSERT_TRUE(winding.CreatePolygonRgn(ring.data(), static_cast<int>(ring.size()), WINDING));
  ASSERT_TRUE(alternate.CreatePolygonRgn(ring.data(), static_cast<int>(ring.size()), ALTERNATE));
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "(" << p.pt.x << ", " << p.pt.y << ")");
    EXPECT_EQ(winding.PtInRegion(p.pt) != 0, p.inWinding);
    EXPECT_EQ(alternate.PtInRegion(p.pt.x, p.pt.y) != 0, p.inAlternate);
  }
}

const std::vector<CPoint> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST(RegionTest, Square) {
  ExpectProbes(kSquare, {{{5, 5}, true, true},
                         {{15, 5}, false, false},
                         {{-1, 5}, false, false},
                         {{5, 11}, false, false},
                         {{1, 9}, true, true}});
}

TEST(RegionTest, ClockwiseRingIsInsideToo) {
  const std::vector<CPoint> clockwise(kSquare.rbegin(), kSquare.rend());
  ExpectProbes(clockwise, {{{5, 5}, true, true}, {{15, 5}, false, false}});
}

TEST(RegionTest, FewerThanThreePointsContainNothing) {
  const CPoint points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int count = 0; count < 3; ++count) {
    SCOPED_TRACE(count);
    CRgn rgn;
    EXPECT_FALSE(rgn.CreatePolygonRgn(points, count, WINDING));
    EXPECT_FALSE(rgn.PtInRegion(0, 0));
    EXPECT_FALSE(rgn.PtInRegion(5, 0));
  }
  CRgn rgn;
  EXPECT_FALSE(rgn.CreatePolygonRgn(nullptr, 4, WINDING));
  EXPECT_FALSE(rgn.PtInRegion(5, 5));

  // A failed creation leaves no earlier polygon behind.
  ASSERT_TRUE(rgn.CreatePolygonRgn(points, 4, WINDING));
  EXPECT_TRUE(rgn.PtInRegion(5, 5));
  EXPECT_FALSE(rgn.CreatePolygonRgn(points, 2, WINDING));
  EXPECT_FALSE(rgn.PtInRegion(5, 5));
}

TEST(RegionTest, DegenerateAndDeletedRegionsContainNothing) {
  const std::vector<CPoint> line = {{0, 0}, {5, 5}, {10, 10}};
  ExpectProbes(line, {{{5, 5}, false, false}, {{3, 4}, false, false}});

  CRgn rgn;
  ASSERT_TRUE(rgn.CreatePolygonRgn(kSquare.data(), 4, WINDING));
  rgn.DeleteObject();
  EXPECT_FALSE(rgn.PtInRegion(5, 5));
}

TEST(RegionTest, DoublyWoundPartsFollowTheFillMode) {
  // A five-pointed star drawn in one ring: its centre is wound twice, its tips once.
  const std::vector<CPoint> star = {{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}};
  ExpectProbes(star, {{{0, 0}, true, false},
                      {{10, -10}, true, false},
                      {{0, 80}, true, true},
                      {{80, 28}, true, true},
                      {{0, 120}, false, false},
                      {{90, -60}, false, false}});

  // The square gone round twice.
  std::vector<CPoint> twice = kSquare;
  twice.insert(twice.end(), kSquare.begin(), kSquare.end());
  ExpectProbes(twice, {{{5, 5}, true, false}, {{15, 5}, false, false}});

  // A figure-eight whose two loops run in opposite directions (winding +1 and -1).
  const std::vector<CPoint> eight = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  ExpectProbes(eight, {{{2, 5}, true, true}, {{8, 5}, true, true}, {{5, 1}, false, false}});
}

TEST(RegionTest, HugeCoordinatesDoNotOverflow) {
  constexpr std::int32_t kMin = INT32_MIN;
  constexpr std::int32_t kMax = INT32_MAX;
  // The half of the full plane above the diagonal from corner to corner.
  const std::vector<CPoint> triangle = {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}};
  ExpectProbes(triangle, {{{0, 1}, true, true},
                          {{1, 0}, false, false},
                          {{kMax - 2, kMax - 1}, true, true},
                          {{kMax - 1, kMax - 2}, false, false},
                          {{kMin + 1, kMax - 1}, true, true},
                          {{kMax - 1, kMin + 1}, false, false}});

  const std::vector<CPoint> whole = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
  ExpectProbes(whole, {{{0, 0}, true, true},
                       {{kMax - 1, kMin + 1}, true, true},
                       {{kMin + 1, kMax - 1}, true, true}});
}

TEST(RegionTest, RefersToTheCallersPoints) {
  std::vector<CPoint> points = kSquare;
  CRgn rgn;
  ASSERT_TRUE(rgn.CreatePolygonRgn(points.data(), 4, WINDING));
  EXPECT_TRUE(rgn.PtInRegion(5, 5));
  for (CPoint& p : points) p.x += 100;
  EXPECT_FALSE(rgn.PtInRegion(5, 5));
  EXPECT_TRUE(rgn.PtInRegion(105, 5));
}

}  // namespace
