// Round trips of the compiled map file: generated maps, normalized from their map file or
// carrying drawing coordinates of their own, written with SaveMpc and read back with
// CVUMAMap::Build hold the same tree in every stored field, and write the same bytes again.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/random_map.h"
#include "tests/support/test_support.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/document/mapfiles_test_support.h"

namespace {

using mapfilestest::FloatMap;
using vumatest::BoxRecorder;
using vumatest::TempDir;

constexpr unsigned kEveryField = vumatest::kMapPoints | vumatest::kDrawing | vumatest::kMapBounds;

// Saves `map`, reads it back with and without the map pass and compares; then saves what
// was read and expects the same bytes.
void ExpectRoundTrip(CVUMAMap& map, const TempDir& dir) {
  BoxRecorder boxes;
  const std::string path = dir.Path("round.mpc");
  ASSERT_EQ(map.SaveMpc(CVUMAString(path)), 1);

  CVUMAMap back;
  ASSERT_EQ(back.Build(CString(path), 1, 0), 1);
  EXPECT_EQ(back.HasFloatCoords(), 1);
  EXPECT_EQ(back.IsOldMpcFormat(), 0);
  EXPECT_EQ(vumatest::HeaderDifference(map, back), "");
  EXPECT_EQ(vumatest::TreeDifference(map, back, kEveryField), "");

  const std::string again = dir.Path("again.mpc");
  ASSERT_EQ(back.SaveMpc(CVUMAString(again)), 1);
  EXPECT_EQ(vumatest::ReadFile(path), vumatest::ReadFile(again));

  // Without the map pass: everything but the map points and bounds.
  CVUMAMap drawing;
  ASSERT_EQ(drawing.Build(CString(path), 0, 0), 1);
  EXPECT_EQ(drawing.HasFloatCoords(), 0);
  EXPECT_EQ(vumatest::HeaderDifference(map, drawing), "");
  EXPECT_EQ(vumatest::TreeDifference(map, drawing, vumatest::kDrawing), "");
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(CompiledMapRoundTrip, MapsNormalizedFromTheirMapFile) {
  for (const std::uint32_t seed : vumatest::Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    vumatest::Random rng(seed);
    vumatest::MapShape shape = vumatest::RandomShape(rng);
    CVUMAMap generated;
    vumatest::FillRandomMap(generated, rng, shape);

    TempDir dir;
    CVUMAMap loaded;
    {
      BoxRecorder boxes;  // areas without polygons are reported
      generated.SaveMap(CVUMAString(dir.Path("source.map")), nullptr);
      ASSERT_EQ(loaded.Build(CString(dir.Path("source.map")), 0, 0), 1);
    }
    ExpectRoundTrip(loaded, dir);
  }
}

TEST(CompiledMapRoundTrip, MapsWithDrawingCoordinatesOfTheirOwn) {
  for (const std::uint32_t seed : vumatest::Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    vumatest::Random rng(seed);
    vumatest::MapShape shape = vumatest::RandomShape(rng);
    shape.bDrawing = true;
    FloatMap map;
    vumatest::FillRandomMap(map, rng, shape);
    TempDir dir;
    ExpectRoundTrip(map, dir);
  }
}

}  // namespace
