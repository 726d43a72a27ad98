// The recorded failure (vuma::LastFailure) of each way a load or save of a map file, a
// compiled map file or a map data file ends: its message number, text, file and line, quiet
// or not, afresh for each load, and the message in view while a box is up.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/exceptions.h"
#include "vumamap/platform/file.h"
#include "vumamap/resources/message_record.h"
#include "vumamap/resources/resource_ids.h"

namespace {

using vumatest::BoxRecorder;
using vumatest::TempDir;

const std::string& kMap = datatest::kSmallMapText;
const std::string& kData = datatest::kSmallDataText;
using datatest::Replaced;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

int LoadMap(const std::string& path) {
  CVUMAMap map;
  return map.Build(CString(path), 1, 1);
}

int LoadData(const std::string& path, int bQuiet = 1) {
  CVUMAMap map;
  CVUMAData data;
  data.m_pMap = &map;
  map.m_pMapData = &data;
  return data.Build(CString(path), 1, bQuiet);
}

// A compiled map file of kMap saved at `path` through `save`, with the map's coordinates
// or (floatCoords false) without them.
int SaveMap(const TempDir& dir, const std::function<int(CVUMAMap&)>& save,
            bool floatCoords = true) {
  CVUMAMap map;
  const std::string source = dir.Write("source.map", kMap);
  if (!map.Build(CString(source), 1, 0)) return -1;
  if (!floatCoords) {
    const std::string compiled = dir.Path("source.mpc");
    if (!map.SaveMpc(CVUMAString(CString(compiled)))) return -1;
    CVUMAMap drawingOnly;
    if (!drawingOnly.Build(CString(compiled), 0, 0)) return -1;
    return save(drawingOnly);
  }
  return save(map);
}

struct Case {
  const char* name;
  std::function<int(const TempDir&)> run;  // the load or save; its result
  UINT id;
  std::string text;  // "%F": the file the case names; "%U": it in capitals
  std::string file;  // the file's name in the folder
  int line;
};

std::string Expand(std::string text, const std::string& file) {
  for (std::size_t at; (at = text.find("%F")) != std::string::npos;) text.replace(at, 2, file);
  for (std::size_t at; (at = text.find("%U")) != std::string::npos;)
    text.replace(at, 2, Upper(file));
  return text;
}

TEST(LoadFailure, EachWayALoadOrSaveEndsIsRecordedWithItsNumberTextFileAndLine) {
  const std::vector<Case> cases = {
      // The map file reader.
      {"a map file that is no map",
       [](const TempDir& d) { return LoadMap(d.Write("x.map", "MapName=Small\n")); },
       IDS_NO_MAP_HEADING, "Didn't find [MAP] section heading", "x.map", 0},
      {"a map file without area levels",
       [](const TempDir& d) {
         const std::string levels = "[AreaLevels]\nName=State\nName=County\n";
         return LoadMap(d.Write("x.map", Replaced(Replaced(kMap, "MapName=Small\n", ""), levels, "")));
       },
       IDS_NO_AREA_LEVELS, "No AreaLevels in map file", "x.map", 0},
      {"a bad area code",
       [](const TempDir& d) {
         return LoadMap(d.Write("x.map", Replaced(kMap, "AreaStructure=1 1", "AreaStructure=1 x")));
       },
       IDS_BAD_AREA_STRUCTURE, "Bad area structure at line 12\nAreaStructure", "x.map", 12},
      {"a bad point line",
       [](const TempDir& d) { return LoadMap(d.Write("x.map", Replaced(kMap, "1 0\n", "1\n"))); },
       IDS_BAD_COORDINATES, "Bad coordinates at line 15", "x.map", 15},
      // The compiled map file reader and writer.
      {"a missing compiled map file",
       [](const TempDir& d) { return LoadMap(d.Path("x.mpc")); }, IDS_CANNOT_OPEN_MPC,
       "Error: could not open compiled map file %F for reading", "x.mpc", 0},
      {"a damaged compiled map file",
       [](const TempDir& d) { return LoadMap(d.Write("x.mpc", std::string(40, 'X'))); },
       IDS_INVALID_MAP_FILE, "'MapFile' parameter points to invalid file:  %U", "x.mpc", 0},
      {"a compiled map file whose folder is missing",
       [](const TempDir& d) {
         return SaveMap(d, [&](CVUMAMap& m) { return m.SaveMpc(CVUMAString(CString(d.Path("no/x.mpc")))); });
       },
       IDS_CANNOT_CREATE_MPC, "Cannot create compiled map file %F", "no/x.mpc", 0},
      {"a compiled map file of a map without its coordinates",
       [](const TempDir& d) {
         return SaveMap(d, [&](CVUMAMap& m) { return m.SaveMpc(CVUMAString(CString(d.Path("x.mpc")))); },
                        false);
       },
       IDS_NO_FLOAT_COORDS, "Cannot save .MPC file; no floating point coordinates loaded.", "x.mpc",
       0},
      {"a map file whose folder is missing",
       [](const TempDir& d) {
         return SaveMap(d, [&](CVUMAMap& m) { return m.SaveMap(CVUMAString(CString(d.Path("no/x.map"))), nullptr); });
       },
       IDS_CANNOT_OPEN_MAP, "Cannot open map file %F", "no/x.map", 0},
      // The map data file reader.
      {"a missing map data file", [](const TempDir& d) { return LoadData(d.Path("x.mdf")); },
       IDS_CANNOT_OPEN_MDF, "Cannot open map data file %F", "x.mdf", 0},
      {"a file that is no map data file",
       [](const TempDir& d) { return LoadData(d.Write("x.mdf", kMap)); }, IDS_NOT_DATA_FILE,
       "Not a valid Lumaro data file", "x.mdf", 0},
      {"a missing map",
       [](const TempDir& d) {
         return LoadData(d.Write("x.mdf", Replaced(kData, "MapFile=small", "MapFile=nosuch")));
       },
       IDS_CANT_FIND_MAP, "Can't find Tamlo Map File:  nosuch", "x.mdf", 0},
      {"an unknown area, cancelled",
       [](const TempDir& d) {
         d.Write("small.map", kMap);
         const std::string path = d.Write("x.mdf", kData + "1\t7\tNowhere\t3\n");
         BoxRecorder boxes({IDOK, IDCANCEL});  // the first: the state has no polygons of its own
         return LoadData(path, 0);
       },
       IDS_AREA_NOT_FOUND, "Area in .MDF not found in map file:\n\nName  =  Nowhere\nAreaCodes  =  1 / 7",
       "x.mdf", 13},
      {"a line short of values",
       [](const TempDir& d) {
         d.Write("small.map", kMap);
         return LoadData(d.Write("x.mdf", kData + "1\t1\tCounty\n"));
       },
       IDS_FEW_VALUES, "Not enough data values at line 13", "x.mdf", 13},
      {"a data file's map with a bad line",
       [](const TempDir& d) {
         d.Write("small.map", Replaced(kMap, "1 0\n", "1\n"));
         // The data reader goes on without the map: the map's load is what failed.
         CVUMAMap map;
         CVUMAData data;
         data.m_pMap = &map;
         map.m_pMapData = &data;
         data.Build(CString(d.Write("x.mdf", kData)), 1, 1);
         return map.IsBuilt();
       },
       IDS_BAD_COORDINATES, "Bad coordinates at line 15", "small.map", 15},
      // The map data file writer.
      {"a map data file whose folder is missing",
       [](const TempDir& d) {
         return SaveMap(d, [&](CVUMAMap& m) {
           CVUMAData data;
           data.m_pMap = &m;
           m.m_pMapData = &data;
           m.SaveMdf(CVUMAString(CString(d.Path("no/x.mdf"))));
           m.m_pMapData = nullptr;
           return 0;
         });
       },
       IDS_CANNOT_CREATE_MPC, "Cannot create compiled map file %F", "no/x.mpc", 0},
      {"a map data file of a map without coordinates whose folder is missing",
       [](const TempDir& d) {
         return SaveMap(
             d,
             [&](CVUMAMap& m) {
               CVUMAData data;
               data.m_pMap = &m;
               m.m_pMapData = &data;
               m.SaveMdf(CVUMAString(CString(d.Path("no/x.mdf"))));
               m.m_pMapData = nullptr;
               return 0;
             },
             false);
       },
       IDS_CANNOT_OPEN_MDF, "Cannot open map data file %F", "no/x.mdf", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const BoxRecorder silent;
    EXPECT_EQ(c.run(dir), 0);
    const vuma::MessageRecord& failure = vuma::LastFailure();
    EXPECT_EQ(failure.id, c.id);
    EXPECT_EQ(failure.text, Expand(c.text, dir.Path(c.file)));
    EXPECT_EQ(failure.file, dir.Path(c.file));
    EXPECT_EQ(failure.line, c.line);
  }
}

TEST(LoadFailure, AMissingMapFileRecordsNoMessageAndSaysWhyThroughTheFileError) {
  TempDir dir;
  const BoxRecorder silent;
  vuma::ClearFileError();
  EXPECT_EQ(LoadMap(dir.Path("x.map")), 0);
  EXPECT_FALSE(vuma::LastFailure());
  EXPECT_EQ(vuma::FirstFileError(), ENOENT);
}

TEST(LoadFailure, AShortCompiledMapFileLeavesByItsExceptionAndNoEarlierReasonStays) {
  TempDir dir;
  const BoxRecorder silent;
  EXPECT_EQ(LoadData(dir.Path("earlier.mdf")), 0);  // a failure of an earlier load
  ASSERT_TRUE(vuma::LastFailure());
  ASSERT_EQ(SaveMap(dir, [&](CVUMAMap& m) { return m.SaveMpc(CVUMAString(CString(dir.Path("x.mpc")))); }), 1);
  std::filesystem::resize_file(dir.Path("x.mpc"), 60);
  EXPECT_THROW(LoadMap(dir.Path("x.mpc")), CArchiveException);
  EXPECT_FALSE(vuma::LastFailure());
}

TEST(LoadFailure, ALoadThatSucceedsLeavesNoneAlsoAfterAFailureOfItsOwnItRecovered) {
  TempDir dir;
  dir.Write("small.map", kMap);
  // A newer compiled map file that is damaged: the data reader falls back to the map file.
  const std::string compiled = dir.Write("small.mpc", std::string(40, 'X'));
  vumatest::SetModTime(compiled, 4000000000);
  const std::string path = dir.Write("x.mdf", kData);
  EXPECT_EQ(LoadData(dir.Path("none.mdf")), 0);
  ASSERT_TRUE(vuma::LastFailure());
  const BoxRecorder boxes;
  EXPECT_EQ(LoadData(path, 0), 1);
  EXPECT_FALSE(vuma::LastFailure()) << vuma::LastFailure().text;
  ASSERT_FALSE(boxes.Boxes().empty());  // the damaged file was still said
  EXPECT_EQ(boxes.Boxes()[0].text.rfind("'MapFile' parameter points to invalid file:", 0), 0u);
}

TEST(LoadFailure, TheMessageInViewIsToldByNumberWhileItsBoxIsUp) {
  TempDir dir;
  const std::string path =
      dir.Write("x.map", Replaced(kMap, "[Polygon]\n0 0\n1 0\n1 1\n", ""));  // no polygons
  std::vector<UINT> ids;
  const vumatest::ScopedMessageBoxHandler boxes([&](const CString&, UINT) {
    ids.push_back(vuma::MessageInView().id);
    return IDOK;
  });
  EXPECT_EQ(LoadMap(path), 1);
  EXPECT_EQ(ids, std::vector<UINT>{IDS_MISSING_POLYGONS});
  EXPECT_FALSE(vuma::MessageInView());
}

}  // namespace
