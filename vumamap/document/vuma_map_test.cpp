// CVUMAMap: the "[Map]" and "[AreaLevels]" reader, the document bound, the polygon check,
// the map file writer and the level-name table.
#include "vumamap/document/vuma_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/rect_check.h"
#include "tests/support/test_support.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"
#include "vumamap/util/progress_dlg.h"

namespace {

using vumatest::Box;
using vumatest::BoxRecorder;
using vumatest::Code;
using vumatest::ExpectRect;
using vumatest::TempDir;
using vumatest::Utf8;

std::vector<std::string> LevelNames(const CVUMAMap& map) {
  std::vector<std::string> names;
  for (int i = 0; i < map.GetNumMapLevels(); ++i) names.push_back(Utf8(map.GetLevelName(i)));
  return names;
}

// One unit with a polygon, so that no area lacks one.
const std::string kUnit = "[GeoUnit]\nName=A\nAreaStructure=1\n[Polygon]\n0 0\n2 0\n2 1\n";

std::string NameLines(const char* key, int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += std::string(key) + "=L" + std::to_string(i) + "\n";
  return lines;
}

TEST(MapHeader, Cases) {
  struct Case {
    const char* name;
    std::string text;
    int result;
    std::vector<std::string> levels;
    std::string mapName;
    int longLat;
    int children;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {"a map name and no AreaLevels", "[Map]\nMapName=M\n" + kUnit, 1, {"M"}, "M", 0, 1, {}},
      {"AreaLevels and no map name", "[Map]\n[AreaLevels]\nName=State\n" + kUnit, 1, {"State"},
       "", 0, 1, {}},
      {"no level name before the first area", "[Map]\nVersion=Tamlo 7.0\n" + kUnit, 0, {}, "",
       0, 0, {{"No AreaLevels in map file", MB_OK}}},
      {"the map name keeps its blanks as level name 0", "[Map]\nMapName=  Two\n" + kUnit, 1,
       {"  Two"}, "Two", 0, 1, {}},
      {"lines before the heading are skipped",
       "MapName=skipped\n[AreaLevels]\n[Map]\nMapName=M\n" + kUnit, 1, {"M"}, "M", 0, 1, {}},
      {"keys in any case", "[map]\nmapname=M\n[arealevels]\nNAME=S\n" + kUnit, 1, {"M", "S"},
       "M", 0, 1, {}},
      {"LongLat yes", "[Map]\nMapName=M\nLongLat=yes\n" + kUnit, 1, {"M"}, "M", 1, 1, {}},
      {"LongLat True", "[Map]\nMapName=M\nLongLat=True\n" + kUnit, 1, {"M"}, "M", 0, 1, {}},
      {"LongLat 1", "[Map]\nMapName=M\nLongLat=1\n" + kUnit, 1, {"M"}, "M", 0, 1, {}},
      {"any version, an unknown key", "[Map]\nVersion=9\nColour=3\nMapName=M\n" + kUnit, 1,
       {"M"}, "M", 0, 1, {{"Error at line 3\nColour", MB_OK}}},
      {"an unexpected heading in the Map part", "[Map]\n[EndGroup]\nMapName=M\n" + kUnit, 1,
       {"M"}, "M", 0, 1, {{"Error at line 2\n[EndGroup]", MB_OK}}},
      {"an unknown key in AreaLevels",
       "[Map]\nMapName=M\n[AreaLevels]\nBogus=1\nName=State\n" + kUnit, 1, {"M", "State"}, "M",
       0, 1, {{"Unrecognized command at line 4:\nBogus", MB_OK}}},
      {"a heading in AreaLevels skips its section",
       "[Map]\nMapName=M\n[AreaLevels]\nName=State\n[Polygon]\n1 2\nName=Lost\n" + kUnit, 1,
       {"M", "State"}, "M", 0, 1, {{"Invalid section heading at line 5:\n[Polygon]", MB_OK}}},
      {"a ninth level name from AreaLevels",
       "[Map]\nMapName=M\n[AreaLevels]\n" + NameLines("Name", 8) + kUnit, 1,
       {"M", "L1", "L2", "L3", "L4", "L5", "L6", "L7"}, "M", 0, 1,
       {{"Unrecognized command at line 11:\nName", MB_OK}}},
      {"a ninth level name from MapName", "[Map]\n" + NameLines("MapName", 9) + kUnit, 1,
       {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"}, "L9", 0, 1,
       {{"Unrecognized command at line 10:\nMapName", MB_OK}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    CVUMAMap map;
    EXPECT_EQ(c.result, map.Build(CString(dir.Write("m.map", c.text)), 0, 0));
    EXPECT_EQ(c.levels, LevelNames(map));
    EXPECT_EQ(c.mapName, Utf8(map.GetName()));
    EXPECT_EQ(c.longLat, map.IsLongLat());
    EXPECT_EQ(c.children, map.GetNumChildren());
    EXPECT_EQ(c.boxes, boxes.Boxes());
  }
}

TEST(MapHeader, TheDocumentBoundHasTopTheGreatestY) {
  TempDir dir;
  CVUMAMap map;
  ASSERT_EQ(1, map.Build(CString(dir.Write("m.map",
                                           "[Map]\nMapName=M\n"
                                           "[GeoUnit]\nAreaStructure=1\n[Polygon]\n0 0\n2 1\n"
                                           "[GeoUnit]\nAreaStructure=2\n[Polygon]\n5 -3\n6 -2\n")),
                         0, 0));
  ExpectRect(map.GetBoundRectF(), 0, 1, 6, -3);
}

TEST(MapHeader, TheDocumentBoundCoversEveryRunOfAreas) {
  TempDir dir;
  BoxRecorder boxes;
  CVUMAMap map;
  // The stray heading ends the first run of top-level areas; a second run follows.
  const std::string text =
      "[Map]\nMapName=M\n"
      "[GeoUnit]\nName=A\nAreaStructure=1\n[Polygon]\n0 0\n1 1\n"
      "[GeoGroup]\nName=G\nAreaStructure=2\n[Polygon]\n5 5\n6 6\n[EndGroup]\n"
      "[Stray]\nx=1\n"
      "[GeoUnit]\nName=B\nAreaStructure=3\n[Polygon]\n10 -4\n11 -3\n";
  ASSERT_EQ(1, map.Build(CString(dir.Write("m.map", text)), 0, 0));
  EXPECT_EQ(3, map.GetNumChildren());
  EXPECT_EQ((std::vector<Box>{{"Error at line 16\n[Stray]", MB_OK}}), boxes.Boxes());
  ExpectRect(map.GetBoundRectF(), 0, 6, 11, -4);
}

TEST(MapDocument, ConstructorValues) {
  CVUMAMap map;
  EXPECT_EQ(&map, map.GetDrawRoot());
  EXPECT_EQ(1, map.GetDrawLevel());
  EXPECT_EQ(0, map.IsLongLat());
  EXPECT_EQ(0, map.GetNumMapLevels());
  EXPECT_EQ(0, map.IsBuilt());
  EXPECT_EQ(0, map.m_aiZoomLevel[0]);
  EXPECT_EQ(0, map.GetTitle().GetSize());
  EXPECT_EQ(0, map.GetNumChildren());
  EXPECT_TRUE(map.GetMapDataFile().IsEmpty());
  EXPECT_TRUE(map.GetMapFileBase().IsEmpty());
  EXPECT_EQ(0, map.GetFileStatus().m_mtime.GetTime());
  const char* calcNames[] = {"Percent change", "Percent", "Ratio", "Difference"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(calcNames[i], Utf8(map.GetCalcName(i)));
  EXPECT_TRUE(map.GetCalcName(4).IsEmpty());
  EXPECT_TRUE(map.GetCalcName(-1).IsEmpty());
}

TEST(MapDocument, TheLevelNameTable) {
  CVUMAMap map;
  for (int i = 0; i < CVUMAMap::kMaxLevels; ++i)
    EXPECT_TRUE(map.AddLevelName(CVUMAString(std::to_wstring(i))));
  EXPECT_FALSE(map.AddLevelName(CVUMAString(L"ninth")));
  EXPECT_EQ(CVUMAMap::kMaxLevels, map.GetNumMapLevels());
  EXPECT_EQ("7", Utf8(map.GetLevelName(7)));
  EXPECT_TRUE(map.GetLevelName(8).IsEmpty());
  EXPECT_TRUE(map.GetLevelName(-1).IsEmpty());

  map.SetLevelName(2, CVUMAString(L"two"));
  map.SetLevelName(8, CVUMAString(L"outside"));
  EXPECT_EQ("two", Utf8(map.GetLevelName(2)));
  EXPECT_TRUE(map.GetLevelName(8).IsEmpty());

  map.SetNumMapLevels(0);
  EXPECT_TRUE(map.AddLevelName(CVUMAString(L"first")));
  EXPECT_EQ("first", Utf8(map.GetLevelName(0)));
  EXPECT_EQ("two", Utf8(map.GetLevelName(2)));  // the names are not touched
  map.SetNumMapLevels(20);
  EXPECT_EQ(CVUMAMap::kMaxLevels, map.GetNumMapLevels());
  map.SetNumMapLevels(-3);
  EXPECT_EQ(0, map.GetNumMapLevels());
}

TEST(MapDocument, SetTitleLeavesOneLine) {
  CVUMAMap map;
  map.SetTitle(CVUMAString(L"first"));
  map.SetTitle(CVUMAString(L"second"));
  ASSERT_EQ(1, map.GetTitle().GetSize());
  EXPECT_EQ("second", Utf8(map.GetTitle()[0]));
}

TEST(MapDocument, GetBoundRectByCode) {
  CVUMAMap map;
  map.SetBoundRect(CRect(0, 0, 32000, -20000));
  CMapOb* unit = map.InsertArea(CVUMAString(L"u"), Code({3, 4}));
  unit->SetBoundRect(CRect(10, -10, 20, -30));
  EXPECT_EQ(CRect(10, -10, 20, -30), map.GetBoundRect(Code({3, 4})));
  EXPECT_EQ(CRect(0, 0, 0, 0), map.GetBoundRect(Code({3})));
  EXPECT_EQ(CRect(0, 0, 32000, -20000), map.GetBoundRect(Code({9})));
  EXPECT_EQ(CRect(0, 0, 32000, -20000), map.GetBoundRect());
}

TEST(MapDocument, CheckForMissingPolygonsWarnsOnce) {
  CVUMAMap map;
  map.SetBoundRect(CRect(1, 1, 1, 1));
  for (LONG g : {1, 2}) {
    for (LONG u : {1, 2}) map.InsertArea(CVUMAString(L"u"), Code({g, u}))->AddPoly(new CPolygon);
  }
  CRect rect(0, 0, 32000, -16000);
  {
    BoxRecorder boxes;
    EXPECT_EQ(1, map.CheckForMissingPolygons(rect));
    EXPECT_EQ((std::vector<Box>{
                  {"WARNING:  .MAP file has GeoGroup(s) and/or GeoUnit(s) with no polygons",
                   MB_OK}}),
              boxes.Boxes());
  }
  EXPECT_EQ(rect, map.GetChild(0)->GetBoundRect());
  EXPECT_EQ(rect, map.GetChild(1)->GetBoundRect());
  EXPECT_EQ(CRect(0, 0, 0, 0), map.GetChild(1)->GetChild(0)->GetBoundRect());
  EXPECT_EQ(CRect(1, 1, 1, 1), map.GetBoundRect());  // the document itself is not examined

  for (int g = 0; g < 2; ++g) map.GetChild(g)->AddPoly(new CPolygon);
  BoxRecorder boxes;
  EXPECT_EQ(0, map.CheckForMissingPolygons(rect));
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Every node of the tree with its name, code, hole flags and map points, in tree order.
std::string Dump(const CMapOb& node, int depth = 0) {
  std::string s = std::string(static_cast<std::size_t>(depth) * 2, ' ') + "'" +
                  Utf8(node.GetName()) + "' [" + Utf8(node.GetArea().GetAreasStr()) + "]\n";
  for (int p = 0; p < node.GetNumPolygons(); ++p) {
    const CPolygon& poly = *node.GetPoly(p);
    s += std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') +
         (poly.IsHole() ? "hole" : "ring");
    for (int i = 0; i < poly.GetSizeF(); ++i) {
      char point[64];
      std::snprintf(point, sizeof point, " %.9g,%.9g", static_cast<double>(poly.GetPointF(i).x),
                    static_cast<double>(poly.GetPointF(i).y));
      s += point;
    }
    s += "\n";
  }
  for (int i = 0; i < node.GetNumChildren(); ++i) s += Dump(*node.GetChild(i), depth + 1);
  return s;
}

const std::string kTreeAreas =
    "[GeoGroup]\nName=  North\nAreaStructure=37\n"
    "[Polygon]\n-80.5 36.25\n-79 36.5\n-79.5 35.1234\n"
    "[GeoUnit]\nName=Alamance  \nAreaStructure=37 1\n"
    "[Polygon]\n-79.2462 35.8682\n-79.238 35.8372\n-79.541 35.837\n"
    "[Polygon]\nHole=Yes\n-79.3 35.9\n-79.31 35.91\n-79.32 35.9\n"
    "[GeoUnit]\nName=Alexander\nAreaStructure=37 3\n"
    "[Polygon]\n-81.1089 35.7719\n-81.1273 35.789\n-81.1414 35.8233\n"
    "[EndGroup]\n"
    "[GeoUnit]\nName=Lone\nAreaStructure=45,9\n"
    "[Polygon]\n-80 34.5\n-80.0001 34.6\n-79.9 34.55\n";

TEST(MapSave, RoundTripGivesTheSameMap) {
  struct Case {
    const char* name;
    const char* longLat;
    const char* savedLongLat;
  };
  const std::vector<Case> cases = {{"longitude and latitude", "Yes", "Yes"},
                                   {"plain", "No", "No"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    CVUMAMap first;
    ASSERT_EQ(1, first.Build(CString(dir.Write("in.map", std::string("[Map]\nMapName=  My Map\n"
                                                                     "LongLat=") +
                                                             c.longLat +
                                                             "\n[AreaLevels]\nName=State\n"
                                                             "Name=County\n" + kTreeAreas)),
                             0, 0));
    const std::string saved = dir.Path("saved.map");
    CProgressDlg dlg;
    dlg.SetStep(1);
    first.SaveMap(CVUMAString(saved), &dlg);
    EXPECT_EQ(4, dlg.GetPos());  // one step per area written

    // The map name once, as entry 0, and the area levels after it.
    const std::string header = std::string("[Map]\nVersion=Tamlo 7.0\nMapName=  My Map\nLongLat=") +
                               c.savedLongLat +
                               "\n\n[AreaLevels]\nName=State\nName=County\n\n[GeoGroup]\n";
    EXPECT_EQ(header, vumatest::ReadFile(saved).substr(0, header.size()));

    CVUMAMap second;
    ASSERT_EQ(1, second.Build(CString(saved), 0, 0));
    EXPECT_EQ(Dump(first), Dump(second));
    EXPECT_EQ(LevelNames(first), LevelNames(second));
    EXPECT_EQ((std::vector<std::string>{"  My Map", "State", "County"}), LevelNames(second));
    EXPECT_EQ("My Map", Utf8(second.GetName()));
    EXPECT_EQ(first.IsLongLat(), second.IsLongLat());
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

TEST(MapSave, AnEmptyLevelTableStillWritesTheMapName) {
  TempDir dir;
  CVUMAMap map;
  map.SetName(CVUMAString(L"Named"));
  map.InsertArea(CVUMAString(L"u"), Code({1}))->AddPoly(new CPolygon);
  const std::string saved = dir.Path("saved.map");
  map.SaveMap(CVUMAString(saved), nullptr);
  EXPECT_EQ(
      "[Map]\nVersion=Tamlo 7.0\nMapName=Named\nLongLat=No\n\n[AreaLevels]\n"
      "\n[GeoUnit]\nName=u\nAreaStructure=1\n\n[Polygon]\n",
      vumatest::ReadFile(saved));
}

TEST(MapSave, AFileThatCannotBeWrittenIsReported) {
  struct Case {
    const char* name;
    bool bFailWrites;
  };
  for (const Case& c : {Case{"cannot open", false}, Case{"write fails", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    BoxRecorder boxes;
    CVUMAMap map;
    map.AddLevelName(CVUMAString(L"M"));
    const std::string path =
        c.bFailWrites ? dir.Write("old.map", "old contents\n") : dir.Path("missing/new.map");
    if (c.bFailWrites) vuma::fault::FailWritesAfter(10);
    map.SaveMap(CVUMAString(path), nullptr);
    vuma::fault::FailWritesAfter(-1);
    EXPECT_EQ((std::vector<Box>{{"Cannot open map file " + path, MB_ICONEXCLAMATION}}),
              boxes.Boxes());
    EXPECT_EQ(c.bFailWrites ? "old contents\n" : "<missing>", vumatest::ReadFile(path));
  }
}

}  // namespace
