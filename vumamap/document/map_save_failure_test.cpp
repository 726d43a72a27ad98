// SaveMap failing half way, through a write error or an exception: the earlier map file stays
// as it was, no temporary file is left, a write error is reported as a file that cannot be
// opened, and the next save works.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/progress_recorder.h"
#include "tests/support/random_map.h"
#include "tests/support/save_check.h"
#include "tests/support/test_support.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/util/progress_dlg.h"

namespace {

using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::TempDir;

// A map whose file spans several of the spec file's 64 KiB write-outs: a random tree whose
// every area has one more ring of 2000 points.
void FillLargeMap(CVUMAMap& map) {
  vumatest::Random rng(2024);
  vumatest::MapShape shape;
  shape.maxDepth = 3;
  vumatest::FillRandomMap(map, rng, shape);
  for (CMapOb* node : vumatest::Nodes(map)) {
    if (node == &map) continue;
    auto* ring = new CPolygon;
    for (int i = 0; i < 2000; ++i) {
      const float x = vumatest::RandomCoordinate(rng, 999.0, true);
      ring->AddPointF(x, vumatest::RandomCoordinate(rng, 999.0, true));
    }
    node->AddPoly(ring);
  }
}

TEST(MapSaveFailure, AWriteErrorAnywhereKeepsTheEarlierFile) {
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  FillLargeMap(map);
  const std::string target = dir.Path("target.map");
  vumatest::ExpectFailedSavesLoseNothing(
      dir, boxes, target,
      [&] {
        map.SaveMap(CVUMAString(target), nullptr);
        return 1;
      },
      {Box{"Cannot open map file " + target, MB_ICONEXCLAMATION}}, 1, 1);
  EXPECT_GT(vumatest::ReadFile(target).size(), 3u * 65536u);
}

// Throws out of the progress dialog at its n-th position, noting the size of the file that
// is being written then: the one in the folder that was not there before.
class ThrowingProgress : public CProgressObserver {
 public:
  ThrowingProgress(int n, const TempDir& dir, const std::set<std::string>& before)
      : m_left(n), m_dir(dir), m_before(before) {}
  ThrowingProgress(const ThrowingProgress&) = delete;
  ThrowingProgress& operator=(const ThrowingProgress&) = delete;

  void OnPos(int) override {
    if (--m_left != 0) return;
    for (const std::string& name : m_dir.Entries()) {
      if (m_before.count(name) == 0)
        newFiles.push_back(vumatest::ReadFile(m_dir.Path(name)).size());
    }
    throw std::runtime_error("stopped half way");
  }

  std::vector<std::size_t> newFiles;

 private:
  int m_left;
  const TempDir& m_dir;
  const std::set<std::string>& m_before;
  vumatest::ProgressObserverScope m_installed{this};  // last, so that it is the first to go
};

TEST(MapSaveFailure, AnExceptionHalfWayKeepsTheEarlierFile) {
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  FillLargeMap(map);
  const std::string reference = dir.Path("reference.map");
  map.SaveMap(CVUMAString(reference), nullptr);
  const std::string target = dir.Path("target.map");
  vumatest::WriteFile(target, "earlier contents\n");
  const std::set<std::string> entries = dir.Entries();

  int nodes = 0;
  map.Count(nodes);
  {
    ThrowingProgress progress(nodes / 2, dir, entries);
    CProgressDlg dlg(0);
    EXPECT_THROW(map.SaveMap(CVUMAString(target), &dlg), std::runtime_error);
    // A half-written file stood beside the target when the exception started.
    ASSERT_EQ(progress.newFiles.size(), 1u);
    EXPECT_GT(progress.newFiles[0], 0u);
  }
  EXPECT_EQ(vumatest::ReadFile(target), "earlier contents\n");
  EXPECT_EQ(dir.Entries(), entries);
  EXPECT_TRUE(boxes.Boxes().empty());

  map.SaveMap(CVUMAString(target), nullptr);
  EXPECT_EQ(vumatest::ReadFile(target), vumatest::ReadFile(reference));
  EXPECT_EQ(dir.Entries(), entries);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MapSaveFailure, ASaveThroughALinkKeepsTheLink) {
  // The new file takes the place of the file the link leads to, not of the link.
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  vumatest::Random rng(5);
  vumatest::FillRandomMap(map, rng, vumatest::MapShape{});
  const std::string reference = dir.Path("reference.map");
  map.SaveMap(CVUMAString(reference), nullptr);
  const std::string file = dir.Path("file.map");
  vumatest::WriteFile(file, "earlier contents\n");
  const std::string link = dir.Path("link.map");
  ASSERT_EQ(::symlink("file.map", link.c_str()), 0);

  map.SaveMap(CVUMAString(link), nullptr);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(vumatest::ReadFile(file), vumatest::ReadFile(reference));
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"file.map", "link.map", "reference.map"}));
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
