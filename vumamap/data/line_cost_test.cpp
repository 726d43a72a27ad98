// What one very long line costs in memory: reading it through the spec file, and loading the
// map file or map data file that holds it. Each reader may keep the file's bytes, a wide copy
// of the line (4 bytes a character) and what it stores of it, but must not copy the line
// again at every step. Built as an executable of its own, whose operator new counts the heap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/allocation_meter.h"
#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/util/text_spec_file.h"

namespace {

using vumatest::PeakHeapDuring;
using vumatest::TempDir;

// The length of the long lines: large beside everything else a load holds.
constexpr std::size_t kLong = 2 << 20;

const std::string& kMap = datatest::kSmallMapText;
const std::string& kData = datatest::kSmallDataText;
using datatest::Replaced;

// Messages are answered without being kept: what they cost is the library's.
int SilentBox(const CString&, UINT type) {
  return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

TEST(LineCostTest, TheSpecFileKeepsOneWideCopyOfALine) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string line;
    bool bSplit;
    bool bWholeLine;
    std::size_t budget;  // beyond the file's own bytes, in lengths of the line
  };
  const std::string text(kLong, 'v');
  const std::vector<Case> cases = {
      {"key and value", "Key=" + text, true, false, 4},
      {"a line without '='", text, true, false, 4},
      {"a line not split", "Key=" + text, false, false, 4},
      {"and its whole text", "Key=" + text, true, true, 8},
      {"Windows-1252", "Key=\xE9" + text, true, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("long.txt", "[Head]\n" + c.line + "\n");
    CSpecFile spec(0);
    CVUMAString command;
    CVUMAString argument;
    std::size_t length = 0;
    const std::size_t peak = PeakHeapDuring([&] {
      ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
      ASSERT_EQ(spec.GetLine(command, argument, c.bSplit), 0);
      ASSERT_EQ(spec.GetLine(command, argument, c.bSplit), 0);
      length = static_cast<std::size_t>(command.GetLength() + argument.GetLength());
      if (c.bWholeLine) length = static_cast<std::size_t>(spec.GetWholeLine().GetLength());
    });
    EXPECT_GE(length, kLong);
    EXPECT_LE(peak, (1 + c.budget) * kLong + kLong / 4) << peak / kLong << " lengths";
  }
}

TEST(LineCostTest, ALongLineInAMapFileCostsAFewLengthsOfIt) {
  const vumatest::ScopedMessageBoxHandler boxes(SilentBox);
  const std::string text(kLong, 'n');
  struct Case {
    const char* name;
    std::string map;
  };
  const std::vector<Case> cases = {
      {"a name", Replaced(kMap, "Name=County", "Name=" + text)},
      {"an unknown key", Replaced(kMap, "LongLat=No\n", "LongLat=No\n" + text + "=1\n")},
      {"a point line", Replaced(kMap, "1 0\n", "1 " + std::string(kLong, '0') + "\n")},
      {"area codes",
       Replaced(kMap, "AreaStructure=1 1\n", "AreaStructure=1 1" + std::string(kLong, ' ') + "\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("long.map", c.map);
    const std::size_t peak = PeakHeapDuring([&] {
      CVUMAMap map;
      EXPECT_EQ(map.Build(CString(path), 0, 1), 1);
    });
    // The file, the line read, and what is stored or said of it.
    EXPECT_LE(peak, 10 * kLong) << peak / kLong << " lengths";
  }
}

TEST(LineCostTest, ALongLineInAMapDataFileCostsAFewLengthsOfIt) {
  const vumatest::ScopedMessageBoxHandler boxes(SilentBox);
  const std::string text(kLong, 'd');
  struct Case {
    const char* name;
    std::string data;
    int result;
  };
  const std::vector<Case> cases = {
      {"a map file name past the system's limit",
       Replaced(kData, "MapFile=small", "MapFile=" + text), 0},
      {"a text kept", Replaced(kData, "NoValue=NA", "NoValue=" + text), 1},
      {"an unknown key", Replaced(kData, "NoValue=NA\n", "NoValue=NA\n" + text + "=1\n"), 1},
      {"an area name", Replaced(kData, "1\t1\tCounty", "1\t1\t" + text), 1},
      {"a column header line",
       Replaced(kData, "Name\tValue\n", "Name\tValue" + std::string(kLong, '\t') + "\n"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("small.map", kMap);
    const std::string path = dir.Write("long.mdf", c.data);
    const std::size_t peak = PeakHeapDuring([&] {
      CVUMAMap map;
      CVUMAData data;
      data.m_pMap = &map;
      map.m_pMapData = &data;
      EXPECT_EQ(data.Build(CString(path), 1, 1), c.result);
    });
    // As for a map file, and a message that ends the load kept once more, in UTF-8, as the
    // load's recorded failure.
    EXPECT_LE(peak, 11 * kLong) << peak / kLong << " lengths";
  }
}

TEST(LineCostTest, AMapFileNameLongerThanAPathMayBeIsRefusedWithAReason) {
  TempDir dir;
  dir.Write("small.map", kMap);
  CVUMAMap map;
  CVUMAData data;
  data.m_pMap = &map;
  const std::string name(5000, 'm');
  const std::string path =
      dir.Write("long.mdf", Replaced(kData, "MapFile=small", "MapFile=" + name));
  vumatest::BoxRecorder boxes;
  EXPECT_EQ(data.Build(CString(path), 1, 0), 0);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const std::string expected =
      "Can't find Tamlo Map File:  " + name + " (its path is longer than the system allows)";
  EXPECT_EQ(boxes.Boxes()[0].text, expected);
  EXPECT_EQ(data.GetError().ToUtf8(), expected);  // the library's text stays whole
}

}  // namespace
