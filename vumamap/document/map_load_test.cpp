// CVUMAMap::Build: the choice of file kind, the map file path with its progress dialog and
// cancel, the steps after every load, the file status, and a real sample map.
#include "vumamap/document/vuma_map.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/progress_recorder.h"
#include "tests/support/test_support.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"

namespace {

using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::ProgressRecorder;
using vumatest::TempDir;
using vumatest::Utf8;

void ExpectSameStatus(const CFileStatus& expected, const CFileStatus& actual) {
  EXPECT_EQ(expected.m_ctime, actual.m_ctime);
  EXPECT_EQ(expected.m_mtime, actual.m_mtime);
  EXPECT_EQ(expected.m_atime, actual.m_atime);
  EXPECT_EQ(expected.m_size, actual.m_size);
  EXPECT_EQ(expected.m_attribute, actual.m_attribute);
  EXPECT_EQ(Utf8(expected.m_szFullName), Utf8(actual.m_szFullName));
}

CFileStatus SomeStatus() {
  CFileStatus status;
  status.m_mtime = CTime(12345);
  status.m_size = 99;
  status.m_szFullName = CString(L"/earlier");
  return status;
}

TEST(MapLoad, TheLastThreeLettersChooseTheFileKind) {
  struct Case {
    const char* name;
    bool bCompiled;
  };
  const std::vector<Case> cases = {
      {"map.MPC", true}, {"map.Mpc", true},      {"mapmpc", true},
      {"mpc", true},     {"map.mpc.bak", false}, {"map.map", false},
      {"pc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    CVUMAMap map;
    const std::string path = dir.Path(c.name);  // no such file
    EXPECT_EQ(0, map.Build(CString(path), 0, 0));
    if (c.bCompiled) {
      EXPECT_EQ((std::vector<Box>{{"Error: could not open compiled map file " + path +
                                       " for reading",
                                   MB_ICONSTOP}}),
                boxes.Boxes());
    } else {
      EXPECT_TRUE(boxes.Boxes().empty());  // a map file that cannot be opened: no message
    }
  }
}

TEST(MapLoad, AMapFileThatCannotBeOpenedRecordsItsStatus) {
  TempDir dir;
  ASSERT_EQ(0, mkdir(dir.Path("folder.map").c_str(), 0700));
  for (const std::string& path : {dir.Path("missing.map"), dir.Path("folder.map")}) {
    SCOPED_TRACE(path);
    BoxRecorder boxes;
    CVUMAMap map;
    map.SetFileStatus(SomeStatus());
    EXPECT_EQ(0, map.Build(CString(path), 0, 1));
    EXPECT_TRUE(boxes.Boxes().empty());
    CFileStatus expected;
    CFile::GetStatus(CString(path), expected);
    ExpectSameStatus(expected, map.GetFileStatus());
    EXPECT_EQ(0, map.HasFloatCoords());  // nothing else was done
  }
}

TEST(MapLoad, ALoadedMapFileRecordsItsStatus) {
  TempDir dir;
  const std::string text = "[Map]\nMapName=M\n[GeoUnit]\n[Polygon]\n0 0\n1 1\n";
  const std::string path = dir.Write("m.map", text);
  CVUMAMap map;
  map.SetFileStatus(SomeStatus());
  ASSERT_EQ(1, map.Build(CString(path), 0, 0));
  CFileStatus expected;
  ASSERT_TRUE(CFile::GetStatus(CString(path), expected));
  ExpectSameStatus(expected, map.GetFileStatus());
  EXPECT_EQ(text.size(), map.GetFileStatus().m_size);
}

TEST(MapLoad, WithoutAMapHeadingNothingIsReadAndTheStepsAfterStillRun) {
  struct Case {
    const char* name;
    int bProgress;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {"quiet", 0, {{"Didn't find [MAP] section heading", MB_OK}}},
      {"with progress", 1,
       {{"Didn't find [MAP] section heading", MB_OK},
        {"Map file not loaded.", MB_ICONINFORMATION}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    CVUMAMap map;
    EXPECT_EQ(0, map.Build(CString(dir.Write("m.map", "MapName=M\n[GeoUnit]\nName=A\n")),
                           0, c.bProgress));
    EXPECT_EQ(c.boxes, boxes.Boxes());
    EXPECT_EQ(0, map.GetNumChildren());
    EXPECT_EQ(0, map.GetNumMapLevels());
    EXPECT_EQ(1, map.HasFloatCoords());
    EXPECT_EQ(1, map.GetDrawLevel());
    EXPECT_NE(0, map.GetFileStatus().m_size);
  }
}

TEST(MapLoad, AFailedReadKeepsWhatWasReadAndNormalizesIt) {
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  const std::string text =
      "[Map]\nMapName=M\n[AreaLevels]\nName=Unit\n"
      "[GeoUnit]\nName=A\nAreaStructure=1\n[Polygon]\n0 0\n4 0\n4 2\n"
      "[GeoUnit]\nName=B\nAreaStructure=2\n[Polygon]\n1\n";
  EXPECT_EQ(0, map.Build(CString(dir.Write("m.map", text)), 0, 0));
  EXPECT_EQ((std::vector<Box>{{"Bad coordinates at line 16", MB_OK}}), boxes.Boxes());
  ASSERT_EQ(1, map.GetNumChildren());
  CMapOb* a = map.GetChild(0);
  EXPECT_EQ("A", Utf8(a->GetName()));
  EXPECT_EQ(&map, a->GetParent());
  EXPECT_EQ(1, a->GetLevel());
  EXPECT_EQ(1, a->IsDrawn());
  EXPECT_EQ(0, map.IsDrawn());
  EXPECT_EQ(1, map.HasFloatCoords());
  // Normalized in the frame of the points read: 4 wide, 2 high.
  const CPolygon* poly = a->GetPoly(0);
  ASSERT_EQ(3, poly->GetSize());
  EXPECT_EQ(CPoint(0, -16000), poly->GetPoint(0));
  EXPECT_EQ(CPoint(32000, -16000), poly->GetPoint(1));
  EXPECT_EQ(CPoint(32000, 0), poly->GetPoint(2));
}

// A read that fails part way (an I/O error) does not load the map, though the areas read
// before it stay and are normalized as after any failed read.
TEST(MapLoad, AReadErrorPartWayFailsTheLoad) {
  TempDir dir;
  BoxRecorder boxes;
  std::string text = "[Map]\nMapName=M\n[AreaLevels]\nName=Unit\n[GeoUnit]\nName=A\n"
                     "AreaStructure=1\n[Polygon]\n";
  for (int i = 0; i < 200000; ++i) text += std::to_string(i % 1000) + ".25 " + std::to_string(i % 7) + "\n";
  const std::string path = dir.Write("m.map", text);
  vuma::fault::FailReadsAfter(static_cast<long long>(text.size() / 2));
  CVUMAMap map;
  const int result = map.Build(CString(path), 0, 0);
  vuma::fault::FailReadsAfter(-1);
  EXPECT_EQ(0, result);
  ASSERT_EQ(1, map.GetNumChildren());
  const CPolygon* poly = map.GetChild(0)->GetPoly(0);
  EXPECT_GT(poly->GetSizeF(), 0);
  EXPECT_LT(poly->GetSizeF(), 200000);
  EXPECT_EQ(poly->GetSizeF(), poly->GetSize());
  EXPECT_TRUE(boxes.Boxes().empty());
}

// A map file of a few thousand bytes: one unit whose polygon has `points` points.
std::string LongMap(int points) {
  std::string text = "[Map]\nMapName=M\n[AreaLevels]\nName=Unit\n[GeoUnit]\nName=A\n[Polygon]\n";
  for (int i = 0; i < points; ++i)
    text += std::to_string(i) + ".1250 " + std::to_string(i % 7) + ".5000\n";
  return text;
}

TEST(MapLoad, TheProgressDialogCountsThousandsOfBytes) {
  TempDir dir;
  BoxRecorder boxes;
  ProgressRecorder progress;
  const std::string text = LongMap(600);
  const int thousands = static_cast<int>(text.size() / 1000);
  ASSERT_GE(thousands, 5);
  CVUMAMap map;
  ASSERT_EQ(1, map.Build(CString(dir.Write("m.map", text)), 0, 1));
  EXPECT_EQ(1, progress.created);
  EXPECT_EQ(1, progress.destroyed);
  EXPECT_EQ("Loading map file ... please wait", progress.status);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, thousands}}), progress.ranges);
  ASSERT_FALSE(progress.positions.empty());
  EXPECT_EQ(thousands, progress.positions.back());
  for (std::size_t i = 1; i < progress.positions.size(); ++i)
    EXPECT_LE(progress.positions[i - 1], progress.positions[i]);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(MapLoad, CancelMeansTheMapIsNotLoaded) {
  struct Case {
    const char* name;
    int cancelAtCall;  // looks: "[AreaLevels]", "[GeoUnit]", then every fifth point
  };
  const std::vector<Case> cases = {
      {"at a heading", 1},
      {"in the polygon reader", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    ProgressRecorder progress(c.cancelAtCall);
    CVUMAMap map;
    EXPECT_EQ(0, map.Build(CString(dir.Write("m.map", LongMap(600))), 0, 1));
    EXPECT_EQ(c.cancelAtCall, progress.cancelChecks);
    EXPECT_EQ((std::vector<Box>{{"Map file not loaded.", MB_ICONINFORMATION}}), boxes.Boxes());
    EXPECT_EQ(0, map.GetNumChildren());  // the unit being read when Cancel came is dropped
    EXPECT_EQ(1, progress.destroyed);
  }
}

TEST(MapLoad, AReadThatFailsWithProgressAddsMapNotLoaded) {
  TempDir dir;
  BoxRecorder boxes;
  ProgressRecorder progress;
  CVUMAMap map;
  EXPECT_EQ(0, map.Build(CString(dir.Write("m.map", "[Map]\n[GeoUnit]\n")), 0, 1));
  EXPECT_EQ((std::vector<Box>{{"No AreaLevels in map file", MB_OK},
                              {"Map file not loaded.", MB_ICONINFORMATION}}),
            boxes.Boxes());
}

TEST(MapLoad, DeepNestingFailsWithoutExhaustingTheStack) {
  TempDir dir;
  BoxRecorder boxes;
  std::string text = "[Map]\nMapName=M\n";
  for (int i = 0; i < 10000; ++i) text += "[GeoGroup]\n";
  CVUMAMap map;
  EXPECT_EQ(0, map.Build(CString(dir.Write("m.map", text)), 0, 0));
  // The 65th group, on line 2 + 65, is one level too many.
  EXPECT_EQ((std::vector<Box>{{"Error at line 67\n[GeoGroup]", MB_OK}}), boxes.Boxes());
  EXPECT_EQ(0, map.GetNumChildren());
}

void CountTree(const CMapOb& node, int& nodes, int& polygons, int& points, int& drawn) {
  ++nodes;
  for (int p = 0; p < node.GetNumPolygons(); ++p) {
    ++polygons;
    points += node.GetPoly(p)->GetSizeF();
    drawn += node.GetPoly(p)->GetSize();
  }
  for (int i = 0; i < node.GetNumChildren(); ++i)
    CountTree(*node.GetChild(i), nodes, polygons, points, drawn);
}

TEST(MapLoad, TheNorthCarolinaSample) {
  const std::string path = VUMAMAP_SAMPLE_MAP;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) GTEST_SKIP() << "no sample map at " << path;
  BoxRecorder boxes;
  CVUMAMap map;
  ASSERT_EQ(1, map.Build(CString(path), 0, 0));
  // The state group has no polygon of its own.
  EXPECT_EQ((std::vector<Box>{
                {"WARNING:  .MAP file has GeoGroup(s) and/or GeoUnit(s) with no polygons", MB_OK}}),
            boxes.Boxes());
  EXPECT_EQ((std::vector<std::string>{"North Carolina SIDS", "State", "County"}),
            (std::vector<std::string>{Utf8(map.GetLevelName(0)), Utf8(map.GetLevelName(1)),
                                      Utf8(map.GetLevelName(2))}));
  EXPECT_EQ(3, map.GetNumMapLevels());
  EXPECT_EQ("North Carolina SIDS", Utf8(map.GetName()));
  EXPECT_EQ(1, map.IsLongLat());
  ASSERT_EQ(1, map.GetNumChildren());
  const CMapOb* state = map.GetChild(0);
  EXPECT_EQ("North Carolina", Utf8(state->GetName()));
  EXPECT_EQ(100, state->GetNumChildren());
  EXPECT_EQ("Alamance", Utf8(state->GetChild(0)->GetName()));
  EXPECT_EQ(2, state->GetChild(0)->GetLevel());
  int nodes = 0, polygons = 0, points = 0, drawn = 0;
  CountTree(map, nodes, polygons, points, drawn);
  EXPECT_EQ(102, nodes);
  EXPECT_EQ(108, polygons);
  EXPECT_EQ(2421, points);
  EXPECT_EQ(2421, drawn);
  const CRectF& bound = map.GetBoundRectF();
  EXPECT_GT(bound.top, bound.bottom);
  EXPECT_LT(bound.left, bound.right);
  EXPECT_EQ(static_cast<ULONGLONG>(st.st_size), map.GetFileStatus().m_size);
}

}  // namespace
