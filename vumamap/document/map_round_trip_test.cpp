// Round trips of the map file: generated maps written with SaveMap and loaded back with
// CVUMAMap::Build hold the same tree, and the texts the file cannot carry as they are come
// back as the reader makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/progress_recorder.h"
#include "tests/support/random_map.h"
#include "tests/support/test_support.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/message_box.h"

namespace {

using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::TempDir;

const Box kMissingPolygons{"WARNING:  .MAP file has GeoGroup(s) and/or GeoUnit(s) with no polygons",
                           MB_OK};

bool HasAreaWithoutPolygons(CVUMAMap& map) {
  for (CMapOb* node : vumatest::Nodes(map)) {
    if (node != &map && node->GetNumPolygons() == 0) return true;
  }
  return false;
}

TEST(MapRoundTrip, SaveMapThenBuildGivesTheSameTree) {
  for (const std::uint32_t seed : vumatest::Seeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    vumatest::Random rng(seed);
    vumatest::MapShape shape = vumatest::RandomShape(rng);
    CVUMAMap original;
    vumatest::FillRandomMap(original, rng, shape);

    TempDir dir;
    BoxRecorder boxes;
    const std::string path = dir.Path("round.map");
    original.SaveMap(CVUMAString(path), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());

    CVUMAMap back;
    ASSERT_EQ(back.Build(CString(path), 0, 0), 1);
    EXPECT_EQ(vumatest::HeaderDifference(original, back), "");
    EXPECT_EQ(vumatest::TreeDifference(original, back, vumatest::kMapPoints | vumatest::kHolesLast),
              "");
    EXPECT_EQ(
        HasAreaWithoutPolygons(original) ? std::vector<Box>{kMissingPolygons} : std::vector<Box>{},
        boxes.Boxes());

    // What was read back writes the same file again.
    const std::string again = dir.Path("again.map");
    back.SaveMap(CVUMAString(again), nullptr);
    EXPECT_EQ(vumatest::ReadFile(path), vumatest::ReadFile(again));
  }
}

TEST(MapRoundTrip, AProgressDialogDoesNotChangeTheFile) {
  vumatest::Random rng(7);
  CVUMAMap map;
  vumatest::FillRandomMap(map, rng, vumatest::MapShape{});
  TempDir dir;
  BoxRecorder boxes;
  vumatest::ProgressRecorder progress;
  map.SaveMap(CVUMAString(dir.Path("plain.map")), nullptr);
  CProgressDlg dlg(0);
  map.SaveMap(CVUMAString(dir.Path("progress.map")), &dlg);
  EXPECT_EQ(vumatest::ReadFile(dir.Path("plain.map")),
            vumatest::ReadFile(dir.Path("progress.map")));
  int nodes = 0;
  map.Count(nodes);
  // One step per area.
  EXPECT_EQ(progress.positions.size(), static_cast<std::size_t>(nodes - 1));
  EXPECT_EQ(dlg.GetPos(), (nodes - 1) * dlg.GetStep());
}

// Builds a one-area map with the given texts, saves it and loads it back.
struct TextCase {
  std::wstring mapName;
  std::wstring levelName;
  std::wstring areaName;
};

void SaveAndLoad(const TextCase& c, CVUMAMap& back, std::string& file) {
  CVUMAMap map;
  map.SetName(CVUMAString(c.mapName.c_str()));
  map.AddLevelName(CVUMAString(c.mapName.c_str()));
  map.AddLevelName(CVUMAString(c.levelName.c_str()));
  CAreaStruct code;
  code.SetCode(0, 1);
  auto* area = new CMapOb(CVUMAString(c.areaName.c_str()), code);
  auto* ring = new CPolygon;
  ring->AddPointF(1.5f, 2.5f);
  area->AddPoly(ring);
  map.AddChild(area);
  TempDir dir;
  const std::string path = dir.Path("texts.map");
  map.SaveMap(CVUMAString(path), nullptr);
  file = vumatest::ReadFile(path);
  ASSERT_EQ(back.Build(CString(path), 0, 0), 1);
}

TEST(MapRoundTrip, LeadingBlanksAndTabs) {
  // Names lose leading white space on reading; level names, the map's entry 0 included, keep
  // theirs; tabs inside and blanks at the end stay everywhere.
  BoxRecorder boxes;
  CVUMAMap back;
  std::string file;
  SaveAndLoad({L"  Map\tname ", L" \tLevel ", L"  Area\tone  "}, back, file);
  EXPECT_EQ(vumatest::Utf8(back.GetName()), "Map\tname ");
  EXPECT_EQ(vumatest::Utf8(back.GetLevelName(0)), "  Map\tname ");
  EXPECT_EQ(vumatest::Utf8(back.GetLevelName(1)), " \tLevel ");
  ASSERT_EQ(back.GetNumChildren(), 1) << file;
  EXPECT_EQ(vumatest::Utf8(back.GetChild(0)->GetName()), "Area\tone  ");
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MapRoundTrip, LineBreaksInTextsBecomeBlanks) {
  // A line break would end the key's line and start a line of its own in the file.
  BoxRecorder boxes;
  CVUMAMap back;
  std::string file;
  SaveAndLoad({L"Map\nname", L"Level\r\nname", L"Area\rname\n[GeoUnit]"}, back, file);
  EXPECT_EQ(vumatest::Utf8(back.GetName()), "Map name");
  EXPECT_EQ(vumatest::Utf8(back.GetLevelName(0)), "Map name");
  EXPECT_EQ(vumatest::Utf8(back.GetLevelName(1)), "Level  name");
  ASSERT_EQ(back.GetNumChildren(), 1) << file;
  EXPECT_EQ(vumatest::Utf8(back.GetChild(0)->GetName()), "Area name [GeoUnit]");
  EXPECT_EQ(back.GetChild(0)->GetNumPolygons(), 1);
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
