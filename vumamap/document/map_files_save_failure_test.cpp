// SaveMpc and WriteTreeFile failing half way: the earlier file stays as it was and no
// temporary file is left, also when an exception leaves SaveMpc, and the next save works.
// (The messages of SaveMpc at each offset are checked with the compiled map file tests.)
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "tests/support/random_map.h"
#include "tests/support/save_check.h"
#include "tests/support/test_support.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/document/mapfiles_test_support.h"
#include "vumamap/platform/archive.h"

namespace {

using mapfilestest::FloatMap;
using vumatest::BoxRecorder;
using vumatest::TempDir;

// An area of a host's own kind whose compiled record cannot be stored in the map pass, after
// the whole drawing pass went out.
class UnstorableNode : public CMapOb {
 public:
  using CMapOb::CMapOb;
  void Serialize(CArchive& ar, int bMapPass, bool bOldFormat) override {
    if (bThrow && ar.IsStoring() && bMapPass) throw std::runtime_error("cannot be stored");
    CMapOb::Serialize(ar, bMapPass, bOldFormat);
  }
  bool bThrow = true;
};

// A random map with drawing coordinates, then one area whose ring of 5000 points makes the
// file span many of the archive's 4096-byte buffers.
void FillLargeMap(CVUMAMap& map, CMapOb* last) {
  vumatest::Random rng(31);
  vumatest::MapShape shape;
  shape.bDrawing = true;
  vumatest::FillRandomMap(map, rng, shape);
  auto* ring = new CPolygon;
  for (int i = 0; i < 5000; ++i) {
    ring->AddPointF(static_cast<float>(i), static_cast<float>(-i));
    ring->AddPoint(i, -i);
  }
  last->AddPoly(ring);
  map.AddChild(last);
}

TEST(MapFilesSaveFailure, SaveMpcWorksAgainAfterAFailedSave) {
  TempDir dir;
  BoxRecorder boxes;
  FloatMap map;
  CAreaStruct code;
  code.SetCode(0, 99999);
  FillLargeMap(map, new CMapOb(L"Last", code));
  const std::string target = dir.Path("target.mpc");
  ASSERT_EQ(map.SaveMpc(CVUMAString(target)), 1);
  const std::string complete = vumatest::ReadFile(target);
  const auto size = static_cast<long long>(complete.size());
  vumatest::WriteFile(target, "earlier contents\n");
  {
    vumatest::FailingWrites failing(size);  // the last byte is the last one allowed
    EXPECT_EQ(map.SaveMpc(CVUMAString(target)), 1);
  }
  EXPECT_EQ(vumatest::ReadFile(target), complete);

  vumatest::WriteFile(target, "earlier contents\n");
  {
    vumatest::FailingWrites failing(size / 2);
    EXPECT_EQ(map.SaveMpc(CVUMAString(target)), 0);
  }
  EXPECT_EQ(vumatest::ReadFile(target), "earlier contents\n");
  boxes.Clear();
  EXPECT_EQ(map.SaveMpc(CVUMAString(target)), 1);
  EXPECT_EQ(vumatest::ReadFile(target), complete);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"target.mpc"});
}

TEST(MapFilesSaveFailure, AnExceptionOutOfSaveMpcKeepsTheEarlierFile) {
  TempDir dir;
  BoxRecorder boxes;
  FloatMap map;
  CAreaStruct code;
  code.SetCode(0, 99999);
  auto* last = new UnstorableNode(L"Last", code);
  FillLargeMap(map, last);
  last->bThrow = false;
  const std::string reference = dir.Path("reference.mpc");
  ASSERT_EQ(map.SaveMpc(CVUMAString(reference)), 1);
  ASSERT_GT(vumatest::ReadFile(reference).size(), 8u * 4096u);

  last->bThrow = true;
  const std::string target = dir.Path("target.mpc");
  vumatest::WriteFile(target, "earlier contents\n");
  const std::set<std::string> entries = dir.Entries();
  EXPECT_THROW(map.SaveMpc(CVUMAString(target)), std::runtime_error);
  EXPECT_EQ(vumatest::ReadFile(target), "earlier contents\n");
  EXPECT_EQ(dir.Entries(), entries);
  EXPECT_TRUE(boxes.Boxes().empty());

  last->bThrow = false;
  EXPECT_EQ(map.SaveMpc(CVUMAString(target)), 1);
  EXPECT_EQ(vumatest::ReadFile(target), vumatest::ReadFile(reference));
  EXPECT_EQ(dir.Entries(), entries);
}

TEST(MapFilesSaveFailure, AWriteErrorAnywhereKeepsTheEarlierTreeFile) {
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  vumatest::Random rng(47);
  vumatest::FillRandomMap(map, rng, vumatest::MapShape{});
  // Enough areas for a file of several of the spec file's 64 KiB write-outs.
  for (int i = 0; i < 6000; ++i) {
    CAreaStruct code;
    code.SetCode(0, 10000 + i);
    map.AddChild(new CMapOb(vumatest::RandomName(rng), code));
  }
  const std::string target = dir.Path("target.tree");
  vumatest::ExpectFailedSavesLoseNothing(
      dir, boxes, target,
      [&] { return map.WriteTreeFile(CVUMAString(target), CVUMAString(L"https://example.org/a")); },
      {}, 0, 1);
  EXPECT_GT(vumatest::ReadFile(target).size(), 2u * 65536u);
}

}  // namespace
