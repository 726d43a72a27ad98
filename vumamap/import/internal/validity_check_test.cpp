// The validity check: the invalid geometries of a layer of many features, in batches on any
// number of threads, tallied as a check of one feature after another tallies them.
#include "vumamap/import/internal/validity_check.h"

#include <gtest/gtest.h>
#include <ogr_geometry.h>

#include <cstdlib>
#include <set>
#include <string>

namespace vuma::import::internal {
namespace {

std::unique_ptr<OGRGeometry> FromWkt(const std::string& wkt) {
  OGRGeometry* g = nullptr;
  EXPECT_EQ(OGRERR_NONE, OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &g));
  return std::unique_ptr<OGRGeometry>(g);
}

// Features 1 to n, squares but the bow ties at `invalid`, whose crossing is at (k + 1, 1).
Tally CheckSquares(int n, const std::set<int>& invalid, const char* threads) {
  setenv("VUMAMAP_THREADS", threads, 1);
  Tally tally;
  {
    ValidityCheck check(tally);
    for (int k = 1; k <= n; ++k) {
      const std::string x0 = std::to_string(k), x1 = std::to_string(k + 2);
      const std::string wkt =
          invalid.count(k) != 0
              ? "POLYGON ((" + x0 + " 0," + x0 + " 2," + x1 + " 0," + x1 + " 2," + x0 + " 0))"
              : "POLYGON ((" + x0 + " 0," + x0 + " 2," + x1 + " 2," + x1 + " 0," + x0 + " 0))";
      check.Add("feature " + std::to_string(k), FromWkt(wkt), 5);
    }
    check.Finish();
  }
  unsetenv("VUMAMAP_THREADS");
  return tally;
}

TEST(ValidityCheck, TalliesTheInvalidInTheFeaturesOrderOnAnyNumberOfThreads) {
  // Over two batches of geometries, the first invalid one in the second.
  const std::set<int> invalid = {4100, 4101, 9000, 9999};
  for (const char* threads : {"1", "3", "16"}) {
    SCOPED_TRACE(threads);
    const Tally tally = CheckSquares(10000, invalid, threads);
    EXPECT_EQ(4, tally.count);
    ASSERT_EQ(3u, tally.examples.size());
    EXPECT_EQ("feature 4100: Self-intersection[4101 1]", tally.examples[0]);
    EXPECT_EQ("feature 4101: Self-intersection[4102 1]", tally.examples[1]);
    EXPECT_EQ("feature 9000: Self-intersection[9001 1]", tally.examples[2]);
  }
}

TEST(ValidityCheck, AValidLayerAndAnEmptyOneTallyNothing) {
  EXPECT_EQ(0, CheckSquares(50, {}, "4").count);
  EXPECT_EQ(0, CheckSquares(0, {}, "4").count);
}

}  // namespace
}  // namespace vuma::import::internal
