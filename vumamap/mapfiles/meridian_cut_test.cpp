// Rings cut at a meridian: pieces on either side, closed along it, the area kept; rings round
// a pole closed over it; latitudes kept within a band.
#include "vumamap/mapfiles/meridian_cut.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vuma::CutAtMeridian;
using vuma::LonLatRing;

double Area(const LonLatRing& ring) {
  double sum = 0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    sum += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
  return std::fabs(sum) / 2;
}

struct Piece {
  double minX, maxX, minY, maxY, area;
};

Piece Bounds(const LonLatRing& ring) {
  Piece b{1e9, -1e9, 1e9, -1e9, Area(ring)};
  for (const vuma::LonLat& p : ring) {
    b.minX = std::min(b.minX, p.x);
    b.maxX = std::max(b.maxX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

struct Case {
  const char* name;
  LonLatRing ring;
  double cut;
  double maxLatitude;
  std::vector<Piece> pieces;  // in the order of the strips, west first
};

TEST(CutAtMeridian, CutsRingsIntoPiecesWithinTheStripAndKeepsTheirArea) {
  const std::vector<Case> cases = {
      {"NoCut", {{10, 0}, {20, 0}, {20, 10}, {10, 10}}, 180, 90, {{10, 20, 0, 10, 100}}},
      {"Across180",
       {{170, 0}, {-170, 0}, {-170, 10}, {170, 10}},
       180,
       90,
       {{-180, -170, 0, 10, 100}, {170, 180, 0, 10, 100}}},
      // Written east of 180, as some sources do: the part beyond is moved a turn west.
      {"Beyond180",
       {{170, 0}, {190, 0}, {190, 10}, {170, 10}},
       180,
       90,
       {{-180, -170, 0, 10, 100}, {170, 180, 0, 10, 100}}},
      // A projection around 100W tears the globe at 80E.
      {"AcrossAnotherMeridian",
       {{70, 0}, {90, 0}, {90, 10}, {70, 10}},
       80,
       90,
       {{-280, -270, 0, 10, 100}, {70, 80, 0, 10, 100}}},
      // Around 150E the globe tears at 30W: a ring across it, and one that ends on it from the
      // west, which must lie at the east edge.
      {"AcrossTheCutOf150E",
       {{-73, 60}, {-12, 60}, {-12, 80}, {-73, 80}},
       330,
       90,
       {{-30, -12, 60, 80, 18 * 20}, {287, 330, 60, 80, 43 * 20}}},
      {"EndingOnTheCutFromTheWest",
       {{-40, 0}, {-30, 0}, {-30, 10}, {-40, 10}},
       330,
       90,
       {{320, 330, 0, 10, 100}}},
      {"RoundTheSouthPole",
       {{-180, -70}, {-90, -70}, {0, -70}, {90, -70}},
       180,
       90,
       {{-180, 180, -90, -70, 360 * 20}}},
      {"BeyondTheBand", {{0, 80}, {10, 80}, {10, 89}, {0, 89}}, 180, 85, {{0, 10, 80, 85, 50}}},
      {"WhollyBeyondTheBand", {{0, 86}, {10, 86}, {10, 89}, {0, 89}}, 180, 85, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LonLatRing> pieces = CutAtMeridian(c.ring, c.cut, c.maxLatitude);
    std::sort(pieces.begin(), pieces.end(),
              [](const LonLatRing& a, const LonLatRing& b) { return Bounds(a).minX < Bounds(b).minX; });
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Piece got = Bounds(pieces[i]);
      const Piece& want = c.pieces[i];
      EXPECT_NEAR(got.minX, want.minX, 1e-8);
      EXPECT_NEAR(got.maxX, want.maxX, 1e-8);
      EXPECT_NEAR(got.minY, want.minY, 1e-8);
      EXPECT_NEAR(got.maxY, want.maxY, 1e-8);
      EXPECT_NEAR(got.area, want.area, 1e-6);
    }
  }
}

TEST(CutAtMeridian, ARingThatNeedsNoCutComesBackAsItWas) {
  const LonLatRing ring = {{-179.9, 51.2}, {-179.1, 51.2}, {-179.5, 51.9}};
  const std::vector<LonLatRing> pieces = CutAtMeridian(ring, 180);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0].size(), ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(pieces[0][i].x, ring[i].x);
    EXPECT_EQ(pieces[0][i].y, ring[i].y);
  }
}

TEST(OppositeMeridian, LiesOppositeTheCentralOne) {
  EXPECT_EQ(vuma::OppositeMeridian(0), 180);
  EXPECT_EQ(vuma::OppositeMeridian(-100), 80);
  EXPECT_EQ(vuma::OppositeMeridian(100), 280);
  EXPECT_EQ(vuma::OppositeMeridian(180), 360);
  EXPECT_EQ(vuma::OppositeMeridian(-180), 360);
  EXPECT_EQ(vuma::OppositeMeridian(-540), 360);
}

}  // namespace
