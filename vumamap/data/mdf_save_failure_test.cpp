// SaveMdf failing half way, through a write error in either of its two files or through an
// exception: the earlier map data file stays as it was, no temporary file is left, each
// write error is reported with its file's message, and the next save works.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/random_map.h"
#include "tests/support/save_check.h"
#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/exceptions.h"

namespace {

using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::TempDir;

constexpr int kRecords = 5000;

// Data of two variables for the small map and for 5000 codes it does not have, enough for a
// file of several of the spec file's 64 KiB write-outs; the first value is missing.
void FillLargeData(CVUMAData& data, CVUMAMap& map) {
  data.SetNumDataLevels(2);
  data.SetNumVars(2);
  data.SetNumVarEntries(3);
  data.SetVarName(0, L"Births");
  data.SetVarName(1, L"Rate");
  data.SetVarDecs(1, 3);
  data.SetNoValue(L"NA");
  data.SetMapFile(L"small");
  for (int r = 0; r < kRecords; ++r) {
    CAreaStruct code;
    code.SetCode(0, r % 3);
    code.SetCode(1, r);
    CAreaData rec(code);
    rec.SetNumValues(3);
    rec.SetValue(0, r == 0 ? NO_VALUE : 1000.0 * r);
    rec.SetValue(1, vumatest::Decimal(r * 7919LL, 3));
    data.AddAreaData(rec);
  }
  data.m_pMap = &map;
  map.m_pMapData = &data;
}

TEST(MdfSaveFailure, AWriteErrorAnywhereKeepsTheEarlierFile) {
  vumatest::ProfileScope profile(",", ".");
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;  // without map coordinates: no compiled map file is written
  datatest::BuildSmallMap(map);
  CVUMAData data;
  FillLargeData(data, map);
  const std::string target = dir.Path("target.mdf");
  vumatest::ExpectFailedSavesLoseNothing(
      dir, boxes, target,
      [&] {
        map.SaveMdf(CVUMAString(target));
        return 1;
      },
      {Box{"Cannot open map data file " + target, MB_ICONEXCLAMATION}}, 1, 1);
  EXPECT_GT(vumatest::ReadFile(target).size(), 2u * 65536u);
}

TEST(MdfSaveFailure, AWriteErrorInEitherFileKeepsTheEarlierDataFile) {
  vumatest::ProfileScope profile(",", ".");
  TempDir dir;
  BoxRecorder boxes;
  // A map with map coordinates, so that the compiled map file is written first.
  CVUMAMap source;
  vumatest::Random rng(99);
  vumatest::FillRandomMap(source, rng, vumatest::MapShape{});
  source.SaveMap(CVUMAString(dir.Path("small.map")), nullptr);
  CVUMAMap map;
  ASSERT_EQ(map.Build(CString(dir.Path("small.map")), 0, 0), 1);
  CVUMAData data;
  FillLargeData(data, map);

  const std::string target = dir.Path("target.mdf");
  const std::string compiled = dir.Path("small.mpc");
  boxes.Clear();
  map.SaveMdf(CVUMAString(target));
  ASSERT_TRUE(boxes.Boxes().empty());
  const std::string completeData = vumatest::ReadFile(target);
  const std::string completeMap = vumatest::ReadFile(compiled);
  const auto mapSize = static_cast<long long>(completeMap.size());
  const auto dataSize = static_cast<long long>(completeData.size());
  vumatest::WriteFile(target, "earlier data\n");
  vumatest::WriteFile(compiled, "earlier map\n");
  const std::set<std::string> entries = dir.Entries();

  struct Case {
    long long offset;
    bool bInMap;  // the failure falls in the compiled map file, written first
  };
  for (const Case& c :
       {Case{0, true}, Case{mapSize / 2, true}, Case{mapSize - 1, true}, Case{mapSize, false},
        Case{mapSize + dataSize / 2, false}, Case{mapSize + dataSize - 1, false}}) {
    SCOPED_TRACE("write fails after " + std::to_string(c.offset) + " bytes");
    boxes.Clear();
    vumatest::WriteFile(compiled, "earlier map\n");
    {
      vumatest::FailingWrites failing(c.offset);
      map.SaveMdf(CVUMAString(target));
    }
    const std::vector<Box> expected = {
        c.bInMap ? Box{"Cannot create compiled map file " + compiled, MB_ICONEXCLAMATION}
                 : Box{"Cannot open map data file " + target, MB_ICONEXCLAMATION}};
    EXPECT_EQ(boxes.Boxes(), expected);
    EXPECT_EQ(vumatest::ReadFile(target), "earlier data\n");
    // A compiled map file written completely before the data file failed is the new one.
    EXPECT_EQ(vumatest::ReadFile(compiled), c.bInMap ? "earlier map\n" : completeMap);
    EXPECT_EQ(dir.Entries(), entries);
  }

  boxes.Clear();
  map.SaveMdf(CVUMAString(target));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(vumatest::ReadFile(target), completeData);
  EXPECT_EQ(vumatest::ReadFile(compiled), completeMap);
  EXPECT_EQ(dir.Entries(), entries);
}

TEST(MdfSaveFailure, AnExceptionHalfWayKeepsTheEarlierFile) {
  vumatest::ProfileScope profile(",", ".");
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  datatest::BuildSmallMap(map);
  CVUMAData data;
  FillLargeData(data, map);
  const std::string reference = dir.Path("reference.mdf");
  map.SaveMdf(CVUMAString(reference));

  // A last record that holds fewer values than there are variables: asking for its second
  // value raises, long after the first lines went to the file.
  CAreaData& last = data.GetAreaData(kRecords - 1);
  last.SetNumValues(1);
  const std::string target = dir.Path("target.mdf");
  vumatest::WriteFile(target, "earlier contents\n");
  const std::set<std::string> entries = dir.Entries();
  EXPECT_THROW(map.SaveMdf(CVUMAString(target)), CInvalidArgException);
  EXPECT_EQ(vumatest::ReadFile(target), "earlier contents\n");
  EXPECT_EQ(dir.Entries(), entries);
  EXPECT_TRUE(boxes.Boxes().empty());

  last.SetNumValues(3);
  last.SetValue(1, vumatest::Decimal((kRecords - 1) * 7919LL, 3));
  map.SaveMdf(CVUMAString(target));
  EXPECT_EQ(vumatest::ReadFile(target), vumatest::ReadFile(reference));
  EXPECT_EQ(dir.Entries(), entries);
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
