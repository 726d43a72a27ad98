// Tests of the map data file reader: the heading, the header keys and their checks, the
// version question, the map label, and the finding and loading of the map it names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/data/map_file_path.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/internal/fault_injection.h"

namespace {

using vumatest::Box;
using vumatest::Code;
using vumatest::Utf8;

const std::string kCounts = "AreaLevels=1\nVariables=1\nThousands=Comma\nDecimal=Dot\n";
const std::string kData = "[Data]\nState\tName\tValue\n1\t~\t5\n";

// ASCII letters in capitals, as message 16004 shows a path.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A map file of one level with the units (1) and (2), each with a square.
std::string TextMap(const std::string& name) {
  return "[Map]\nVersion=Tamlo 7.0\nMapName=" + name +
         "\nLongLat=No\n\n[AreaLevels]\nName=State\n"
         "[GeoUnit]\nName=One\nAreaStructure=1\n[Polygon]\n0 0\n1 0\n1 1\n0 1\n"
         "[GeoUnit]\nName=Two\nAreaStructure=2\n[Polygon]\n1 0\n2 0\n2 1\n1 1\n";
}

class MdfReader : public testing::Test {
 protected:
  MdfReader() {
    datatest::BuildSmallMap(map);
    data.m_pMap = &map;
  }

  int Load(const std::string& text, int bLoadMap = 0, int bQuiet = 0) {
    return data.Build(CString(dir.Write("test.mdf", text)), bLoadMap, bQuiet);
  }

  // A compiled map file written from a map file of that map name.
  void WriteCompiledMap(const std::string& path, const std::string& name) {
    vumatest::BoxRecorder quiet;
    CVUMAMap source;
    ASSERT_EQ(source.Build(CString(dir.Write("source.map", TextMap(name))), 1, 0), 1);
    ASSERT_EQ(source.SaveMpc(CString(path)), 1);
  }

  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  CVUMAMap map;
  CVUMAData data;
};

TEST_F(MdfReader, FileThatCannotBeOpened) {
  for (int bQuiet : {0, 1}) {
    SCOPED_TRACE(bQuiet);
    vumatest::BoxRecorder recorder;
    CVUMAData fresh;
    const std::string path = dir.Path("missing.mdf");
    EXPECT_EQ(fresh.Build(CString(path), 0, bQuiet), 0);
    const std::string message = "Cannot open map data file " + path;
    EXPECT_EQ(Utf8(fresh.GetError()), message);
    EXPECT_EQ(recorder.Boxes(), (bQuiet ? std::vector<Box>{} : std::vector<Box>{{message, MB_OK}}));
  }
}

// A read that fails part way (an I/O error) fails the load with the message of a file that
// cannot be read, quiet or not.
TEST_F(MdfReader, ReadErrorPartWay) {
  std::string text = "[MapDataFile]\n" + kCounts + "[Data]\nState\tName\tValue\n";
  for (int i = 0; i < 150000; ++i) text += std::to_string(i) + "\t~\t" + std::to_string(i * 3) + "\n";
  const std::string path = dir.Write("big.mdf", text);
  for (int bQuiet : {0, 1}) {
    SCOPED_TRACE(bQuiet);
    vumatest::BoxRecorder recorder;
    CVUMAData fresh;
    vuma::fault::FailReadsAfter(static_cast<long long>(text.size() / 2));
    const int result = fresh.Build(CString(path), 0, bQuiet);
    vuma::fault::FailReadsAfter(-1);
    EXPECT_EQ(0, result);
    const std::string message = "Cannot open map data file " + path;
    EXPECT_EQ(Utf8(fresh.GetError()), message);
    EXPECT_EQ(recorder.Boxes(), (bQuiet ? std::vector<Box>{} : std::vector<Box>{{message, MB_OK}}));
  }
}

TEST_F(MdfReader, NotAMapDataFile) {
  const std::vector<std::string> texts = {"", "\n  \n\n", "[Map]\nMapName=x\n",
                                          "Version=Tamlo 7.0\n[MapDataFile]\n"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    vumatest::BoxRecorder recorder;
    CVUMAData fresh;
    EXPECT_EQ(fresh.Build(CString(dir.Write("bad.mdf", text)), 0, 0), 0);
    EXPECT_EQ(recorder.Boxes(), std::vector<Box>({{"Not a valid Lumaro data file", MB_OK}}));
    EXPECT_EQ(Utf8(fresh.GetError()), "Not a valid Lumaro data file");
  }
}

TEST_F(MdfReader, HeadingsKeysAndKeywordsInAnyCase) {
  ASSERT_EQ(Load("[mapdatafile]\nversion=tamlo 7.0\nareaLEVELS=1\nVARIABLES=1\nthousands=sPaCe\n"
                 "decimal=comma\nnovalue=-\nlinkto=page.htm\nmaplabel=~\n[DATA]\nS\tN\tV\n"
                 "1\t~\t1 234,5\n2\t~\t-\n"),
            1);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(data.GetNumDataLevels(), 1);
  EXPECT_EQ(data.GetNumVars(), 1);
  EXPECT_EQ(data.GetNumVarEntries(), 2);
  EXPECT_EQ(data.GetThousand(), L' ');
  EXPECT_EQ(data.GetDecimal(), L',');
  EXPECT_EQ(Utf8(data.GetNoValue()), "-");
  EXPECT_EQ(Utf8(data.GetLinkToFile()), "page.htm");
  EXPECT_FALSE(data.IsOldFormat());
  ASSERT_EQ(data.GetNumAreas(), 2);
  EXPECT_EQ(data.GetAreaData(0).GetValue(0), 1234.5);
  EXPECT_EQ(data.GetAreaData(1).GetValue(0), NO_VALUE);
}

TEST_F(MdfReader, FileWithoutDataSectionLoadsWithoutTheChecks) {
  map.SetName(L"Old name");
  ASSERT_EQ(Load("[MapDataFile]\nThousands=Dot\nDecimal=Dot\nMapLabel=Region\n"), 1);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(data.GetNumAreas(), 0);
  EXPECT_EQ(Utf8(map.GetName()), "Region");
}

TEST_F(MdfReader, SeparatorKeywordsAndTheirCheck) {
  const std::string same = "Thousands parameter must not be the same as Decimal parameter";
  struct Case {
    std::string lines;
    int result;
    std::vector<std::string> messages;
    wchar_t thousand, decimal;
  };
  const std::vector<Case> cases = {
      {"Thousands=Dot\nDecimal=Dot\n", 0, {same}, L'.', L'.'},
      {"Thousands=Apostrophe\nDecimal=Dot\n", 1, {"Invalid Thousands parameter"}, L',', L'.'},
      {"Thousands=Apostrophe\nDecimal=Comma\n",
       0,
       {"Invalid Thousands parameter", same},
       L',',
       L','},
      {"Thousands=Comma\nDecimal=Space\n", 1, {"Invalid Decimal parameter"}, L',', L'.'},
      {"Thousands=Comma \nDecimal=Dot\n", 1, {"Invalid Thousands parameter"}, L',', L'.'},
      {"", 0, {same}, L'\0', L'\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    vumatest::BoxRecorder recorder;
    CVUMAData fresh;
    fresh.m_pMap = &map;
    const std::string text = "[MapDataFile]\nAreaLevels=1\nVariables=1\n" + c.lines + kData;
    EXPECT_EQ(fresh.Build(CString(dir.Write("sep.mdf", text)), 0, 0), c.result);
    std::vector<Box> expected;
    for (const std::string& m : c.messages) expected.push_back({m, MB_OK});
    EXPECT_EQ(recorder.Boxes(), expected);
    EXPECT_EQ(Utf8(fresh.GetError()), c.messages.back());
    EXPECT_EQ(fresh.GetThousand(), c.thousand);
    EXPECT_EQ(fresh.GetDecimal(), c.decimal);
  }
}

TEST_F(MdfReader, CountsThatTheDataSectionCannotHoldAreRefused) {
  struct Case {
    std::string lines;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"Variables=1\n", "Missing AreaLevels statement"},
      {"AreaLevels=1\n", "Missing Variables statement"},
      {"AreaLevels=0\nVariables=1\n", "Missing AreaLevels statement"},
      {"AreaLevels=8\nVariables=1\n", "Missing AreaLevels statement"},
      {"AreaLevels=-3\nVariables=1\n", "Missing AreaLevels statement"},
      {"AreaLevels=1\nVariables=-1\n", "Missing Variables statement"},
      {"AreaLevels=1\nVariables=-2147483648\n", "Missing Variables statement"},
      {"AreaLevels=1\nVariables=10001\n", "Missing Variables statement"},
      {"AreaLevels=1\nVariables=99999999999\n", "Missing Variables statement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    vumatest::BoxRecorder recorder;
    CVUMAData fresh;
    fresh.m_pMap = &map;
    const std::string text = "[MapDataFile]\nThousands=Comma\nDecimal=Dot\n" + c.lines + kData;
    EXPECT_EQ(fresh.Build(CString(dir.Write("counts.mdf", text)), 0, 0), 0);
    EXPECT_EQ(recorder.Boxes(), std::vector<Box>({{c.message, MB_OK}}));
    EXPECT_EQ(fresh.GetNumAreas(), 0);
    // A count that no list can take sizes none.
    if (fresh.GetNumVars() < 0 || fresh.GetNumVars() > CVUMAData::kMaxVariables) {
      EXPECT_EQ(fresh.GetNumVarEntries(), 0);
    }
  }
}

TEST_F(MdfReader, LargestCountsAreAccepted) {
  std::string names;
  for (int j = 0; j < CVUMAData::kMaxVariables; ++j) names += "\tv" + std::to_string(j);
  const std::string text = "[MapDataFile]\nThousands=Comma\nDecimal=Dot\nAreaLevels=7\nVariables=" +
                           std::to_string(CVUMAData::kMaxVariables) +
                           "\n[Data]\nL1\tL2\tL3\tL4\tL5\tL6\tL7\tName" + names + "\n";
  ASSERT_EQ(Load(text), 1);
  EXPECT_EQ(data.GetNumVarEntries(), CVUMAData::kMaxVariables + 1);
  EXPECT_EQ(Utf8(data.GetVarName(CVUMAData::kMaxVariables - 1)), "v9999");
  EXPECT_EQ(Utf8(map.GetLevelName(7)), "L7");
}

TEST_F(MdfReader, VersionDecidesTheFormat) {
  struct Case {
    const char* version;
    bool old;
  };
  const std::vector<Case> cases = {
      {"QORB 4.1", true}, {"Tamlo 7.0", false}, {"Tamlo 2.9", true}, {"Tamlo 3.0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CVUMAData fresh;
    fresh.m_pMap = &map;
    ASSERT_EQ(fresh.Build(CString(dir.Write(
                              "v.mdf", "[MapDataFile]\nVersion=" + std::string(c.version) + "\n")),
                          0, 0),
              1);
    EXPECT_EQ(fresh.IsOldFormat(), c.old);
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MdfReader, UnknownVersionAsksWhetherToGoOn) {
  const Box question{"Spec file version is not Tamlo 7.0 or QORB 4.1; try to load it anyway?",
                     MB_YESNO | MB_ICONQUESTION};
  // "qorb 4.1" is no known literal: only the exact spelling names the old format.
  const std::string text = "[MapDataFile]\nVersion=QORB 4.1\nVersion=qorb 4.1\n" + kCounts + kData;
  struct Case {
    int bQuiet;
    std::deque<int> answers;
    int result;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {0, {IDNO}, 0, {question}}, {0, {IDYES}, 1, {question}}, {1, {}, 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bQuiet);
    vumatest::BoxRecorder recorder(c.answers);
    CVUMAData fresh;
    fresh.m_pMap = &map;
    fresh.SetError(L"before");
    EXPECT_EQ(fresh.Build(CString(dir.Write("q.mdf", text)), 0, c.bQuiet), c.result);
    EXPECT_EQ(recorder.Boxes(), c.boxes);
    EXPECT_EQ(Utf8(fresh.GetError()), "before");
    EXPECT_TRUE(fresh.IsOldFormat());  // the question leaves the format as it was
    EXPECT_EQ(fresh.GetNumAreas(), c.result);
  }
}

TEST_F(MdfReader, UnknownKeyIsReportedAndTheLoadGoesOn) {
  const std::string text = "[MapDataFile]\nColour=3\n" + kCounts + kData;
  for (int bQuiet : {0, 1}) {
    SCOPED_TRACE(bQuiet);
    vumatest::BoxRecorder recorder;
    CVUMAData fresh;
    fresh.m_pMap = &map;
    EXPECT_EQ(fresh.Build(CString(dir.Write("key.mdf", text)), 0, bQuiet), 1);
    const std::string message = "Unrecognized command at line 2:\nColour";
    EXPECT_EQ(Utf8(fresh.GetError()), message);
    EXPECT_EQ(recorder.Boxes(), (bQuiet ? std::vector<Box>{} : std::vector<Box>{{message, MB_OK}}));
    EXPECT_EQ(fresh.GetNumAreas(), 1);
  }
}

TEST_F(MdfReader, OtherSectionIsSkippedAndMustBeFollowedByANewHeading) {
  const std::string skipped = "Invalid section heading at line 2:\n[Other]";
  ASSERT_EQ(Load("[MapDataFile]\n[Other]\nAreaLevels=5\n[MapDataFile]\n" + kCounts + kData), 1);
  EXPECT_EQ(boxes.Boxes(), std::vector<Box>({{skipped, MB_OK}}));
  EXPECT_EQ(data.GetNumDataLevels(), 1);
  EXPECT_EQ(data.GetNumAreas(), 1);

  vumatest::BoxRecorder recorder;
  CVUMAData fresh;
  fresh.m_pMap = &map;
  EXPECT_EQ(
      fresh.Build(CString(dir.Write("o.mdf", "[MapDataFile]\n[Other]\nx=1\n" + kCounts + kData)), 0,
                  0),
      0);
  EXPECT_EQ(recorder.Boxes(),
            std::vector<Box>({{skipped, MB_OK}, {"Not a valid Lumaro data file", MB_OK}}));
}

TEST_F(MdfReader, MapLabelAndTheDrawRootsName) {
  struct Case {
    const char* lines;
    const char* rootName;
  };
  const std::vector<Case> cases = {
      {"MapLabel=~\n", "Small"}, {"MapLabel=  Region\n", "Region"}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    CVUMAMap fresh;
    datatest::BuildSmallMap(fresh);
    CVUMAData loaded;
    loaded.m_pMap = &fresh;
    ASSERT_EQ(
        loaded.Build(CString(dir.Write("l.mdf", "[MapDataFile]\n" + std::string(c.lines))), 0, 0),
        1);
    EXPECT_EQ(Utf8(fresh.GetName()), c.rootName);
    EXPECT_EQ(Utf8(loaded.GetMapLabel()), c.rootName);
  }
}

TEST_F(MdfReader, LoadMapFlagClearIgnoresMapFile) {
  dir.Write("usa.map", TextMap("Text Map"));
  ASSERT_EQ(Load("[MapDataFile]\nMapFile=usa\n" + kCounts + "[Data]\nS\tN\tV\n", 0, 0), 1);
  EXPECT_TRUE(data.GetMapFile().IsEmpty());
  EXPECT_EQ(map.GetNumChildren(), 2);
  EXPECT_EQ(map.IsBuilt(), 0);
}

TEST_F(MdfReader, WithoutAMapTheDataAloneAreRead) {
  CVUMAData alone;
  const std::string text = "[MapDataFile]\nMapFile=usa\nMapLabel=L\n" + kCounts + kData;
  ASSERT_EQ(alone.Build(CString(dir.Write("alone.mdf", text)), 1, 0), 1);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(alone.GetMapFile().IsEmpty());
  EXPECT_EQ(Utf8(alone.GetMapLabel()), "L");
  ASSERT_EQ(alone.GetNumAreas(), 1);
  EXPECT_EQ(alone.GetAreaData(0).GetValue(0), 5.0);
}

TEST_F(MdfReader, MapFileMissingOrNotFound) {
  struct Case {
    std::string value;
    std::string message;
  };
  dir.Write("usa.map", TextMap("Text Map"));
  const std::vector<Case> cases = {
      {"", "No Map File specified in Tamlo Map Data File"},
      {"nowhere", "Can't find Tamlo Map File:  nowhere"},
      {"usa.map", "Can't find Tamlo Map File:  usa.map"},  // looks for usa.map.mpc and usa.map.map
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    for (int bQuiet : {0, 1}) {
      vumatest::BoxRecorder recorder;
      CVUMAMap fresh;
      CVUMAData loaded;
      loaded.m_pMap = &fresh;
      EXPECT_EQ(loaded.Build(CString(dir.Write("m.mdf", "[MapDataFile]\nMapFile=" + c.value + "\n" +
                                                            kCounts + kData)),
                             1, bQuiet),
                0);
      EXPECT_EQ(Utf8(loaded.GetError()), c.message);
      EXPECT_EQ(Utf8(loaded.GetMapFile()), c.value);
      EXPECT_EQ(recorder.Boxes(),
                (bQuiet ? std::vector<Box>{} : std::vector<Box>{{c.message, MB_OK}}));
      EXPECT_EQ(fresh.GetNumChildren(), 0);
    }
  }
}

TEST_F(MdfReader, CompiledMapFileWhenAtLeastAsNewAsTheMapFile) {
  struct Case {
    const char* name;
    bool compiled, text;
    long compiledTime, textTime;
    const char* loaded;
  };
  const std::vector<Case> cases = {
      {"same time", true, true, 1000000, 1000000, "Compiled Map"},
      {"compiled newer", true, true, 1000001, 1000000, "Compiled Map"},
      {"compiled older", true, true, 999999, 1000000, "Text Map"},
      {"compiled only", true, false, 1000000, 0, "Compiled Map"},
      {"map file only", false, true, 0, 1000000, "Text Map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vumatest::TempDir folder;
    if (c.compiled) {
      WriteCompiledMap(folder.Path("usa.mpc"), "Compiled Map");
      vumatest::SetModTime(folder.Path("usa.mpc"), c.compiledTime);
    }
    if (c.text) {
      folder.Write("usa.map", TextMap("Text Map"));
      vumatest::SetModTime(folder.Path("usa.map"), c.textTime);
    }
    const std::string path =
        folder.Write("data.mdf", "[MapDataFile]\nMapFile=usa\nMapLabel=~\n" + kCounts + kData);
    vumatest::BoxRecorder recorder;
    CVUMAMap fresh;
    CVUMAData loaded;
    loaded.m_pMap = &fresh;
    ASSERT_EQ(loaded.Build(CString(path), 1, 0), 1);
    EXPECT_TRUE(recorder.Boxes().empty());
    EXPECT_EQ(Utf8(fresh.GetName()), c.loaded);
    EXPECT_EQ(Utf8(loaded.GetMapLabel()), c.loaded);
    EXPECT_EQ(loaded.IsTextMapUsed(), std::string(c.loaded) == "Text Map" ? 1 : 0);
    EXPECT_EQ(fresh.IsBuilt(), 1);
    EXPECT_EQ(fresh.GetNumChildren(), 2);
    EXPECT_EQ(Utf8(loaded.GetMapFile()), "usa");
    ASSERT_EQ(loaded.GetNumAreas(), 1);
    CMapOb* one = nullptr;
    ASSERT_TRUE(fresh.Find(Code({1}), one));
    EXPECT_EQ(Utf8(one->GetName()), "One");
  }
}

TEST_F(MdfReader, MapFileValueInAFolderOrAbsolute) {
  vumatest::TempDir elsewhere;
  elsewhere.Write("usa.map", TextMap("Absolute Map"));
  dir.Write("data/maps/usa.map", TextMap("Relative Map"));
  dir.Write("maps/usa.map", TextMap("Beside Map"));
  dir.Write("data/x:y.map", TextMap("Colon Map"));
  dir.Write("data/maps/back\\slash.map", TextMap("Backslash Map"));
  struct Case {
    std::string value;
    const char* loaded;
  };
  const std::vector<Case> cases = {
      {"maps\\usa", "Relative Map"},
      {"maps/usa", "Relative Map"},
      // Written where '\' separates folders: it separates them here too.
      {"..\\maps\\usa", "Beside Map"},
      {"../maps/usa", "Beside Map"},
      {elsewhere.Path("usa"), "Absolute Map"},
      // A ':' names no drive here: the value lies in the data file's folder.
      {"x:y", "Colon Map"},
      // Beside a '/', a '\' is a character of a name.
      {"maps/back\\slash", "Backslash Map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CVUMAMap fresh;
    CVUMAData loaded;
    loaded.m_pMap = &fresh;
    ASSERT_EQ(loaded.Build(CString(dir.Write("data/m.mdf", "[MapDataFile]\nMapFile=" + c.value +
                                                               "\nMapLabel=~\n" + kCounts + kData)),
                           1, 0),
              1);
    EXPECT_EQ(Utf8(fresh.GetName()), c.loaded);
    EXPECT_EQ(Utf8(loaded.GetMapFile()), c.value);
    EXPECT_EQ(Utf8(loaded.GetDataDir()), dir.Dir() + "/data/");
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MdfReader, AMapFolderKeepsEveryMapOutsideItClosed) {
  // The served folder, with a map of its own, a link that leads out, and a map file inside
  // beside a compiled one outside (through a link): the second try must not open either.
  vumatest::TempDir outside;
  outside.Write("usa.map", TextMap("Outside Map"));
  WriteCompiledMap(outside.Path("usa.mpc"), "Outside Compiled Map");
  const std::string served = dir.Path("served");
  dir.Write("served/data/inside.map", TextMap("Inside Map"));
  ASSERT_EQ(::symlink(outside.Path("usa.map").c_str(), (served + "/data/linked.map").c_str()), 0);
  dir.Write("served/data/mixed.map", TextMap("Inside Mixed Map"));
  ASSERT_EQ(::symlink(outside.Path("usa.mpc").c_str(), (served + "/data/mixed.mpc").c_str()), 0);
  // A compiled map file inside that fails to load, and its map file a link that leads out.
  ASSERT_EQ(::symlink(outside.Path("usa.map").c_str(), (served + "/data/broken.map").c_str()), 0);
  dir.Write("served/data/broken.mpc", "This is no compiled map file, only some text.");
  struct Case {
    std::string value;
    const char* unconfined;  // the map loaded without a map folder
    const char* confined;    // with the served folder as the map folder; null: refused
    std::string refusal = "";  // the message of the refusal, when not the one of a map outside
  };
  // From served/data up to the root, and down to the other folder.
  const std::string up = "../../../.." + outside.Dir() + "/usa";
  std::string upBackslashed = up;
  std::replace(upBackslashed.begin(), upBackslashed.end(), '/', '\\');
  const std::vector<Case> cases = {
      {"inside", "Inside Map", "Inside Map"},
      {up, "Outside Compiled Map", nullptr},
      {upBackslashed, "Outside Compiled Map", nullptr},
      {outside.Path("usa"), "Outside Compiled Map", nullptr},
      {"linked", "Outside Map", nullptr},
      {"mixed", "Outside Compiled Map", "Inside Mixed Map"},
      {"broken", "Outside Map", nullptr,
       "'MapFile' parameter points to invalid file:  " + Upper(served + "/data/broken.mpc")},
  };
  for (const bool bConfined : {false, true}) {
    vuma::SetMapFolder(bConfined ? CVUMAString(CString(served)) : CVUMAString());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value + (bConfined ? " confined" : ""));
      boxes.Clear();
      CVUMAMap fresh;
      CVUMAData loaded;
      loaded.m_pMap = &fresh;
      const std::string path = dir.Write("served/data/m.mdf", "[MapDataFile]\nMapFile=" +
                                                                  c.value + "\nMapLabel=~\n" +
                                                                  kCounts + kData);
      const char* expected = bConfined ? c.confined : c.unconfined;
      EXPECT_EQ(loaded.Build(CString(path), 1, 0), expected ? 1 : 0);
      if (expected) {
        EXPECT_EQ(Utf8(fresh.GetName()), expected);
      } else {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  !c.refusal.empty() ? c.refusal
                                     : "Can't find Tamlo Map File:  " + c.value +
                                           " (it lies outside the folder map files are read from)");
        EXPECT_EQ(fresh.GetNumChildren(), 0);
      }
    }
  }
  vuma::SetMapFolder(CVUMAString());
  EXPECT_TRUE(vuma::GetMapFolder().IsEmpty());
}

TEST_F(MdfReader, FailedCompiledMapFileFallsBackToTheMapFile) {
  const std::string notCompiled = "This is no compiled map file, only some text.";
  struct Case {
    const char* name;
    bool text;
    int result;
  };
  const std::vector<Case> cases = {{"map file there", true, 1}, {"map file missing", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vumatest::TempDir folder;
    folder.Write("usa.mpc", notCompiled);
    vumatest::SetModTime(folder.Path("usa.mpc"), 2000000);
    if (c.text) {
      folder.Write("usa.map", TextMap("Text Map"));
      vumatest::SetModTime(folder.Path("usa.map"), 1000000);
    }
    const std::string path =
        folder.Write("data.mdf", "[MapDataFile]\nMapFile=usa\n" + kCounts + kData);
    vumatest::BoxRecorder recorder;
    CVUMAMap fresh;
    CVUMAData loaded;
    loaded.m_pMap = &fresh;
    loaded.SetError(L"before");
    EXPECT_EQ(loaded.Build(CString(path), 1, 1), c.result);
    EXPECT_EQ(loaded.IsTextMapUsed(), 1);
    EXPECT_EQ(fresh.IsBuilt(), c.result);
    EXPECT_EQ(fresh.GetNumChildren(), c.text ? 2 : 0);
    ASSERT_FALSE(recorder.Boxes().empty());  // the map loader reports the refused file
    EXPECT_EQ(recorder.Boxes()[0].text.rfind("'MapFile' parameter points to invalid file:  ", 0),
              0u);
    if (!c.text) {
      EXPECT_EQ(Utf8(loaded.GetError()), "before");
    }
  }
}

TEST_F(MdfReader, FailedMapFileLoadDoesNotStopTheData) {
  vumatest::TempDir folder;
  folder.Write("usa.map", "no map heading here\n");
  const std::string path =
      folder.Write("data.mdf", "[MapDataFile]\nMapFile=usa\n" + kCounts + kData);
  CVUMAMap fresh;
  CVUMAData loaded;
  loaded.m_pMap = &fresh;
  EXPECT_EQ(loaded.Build(CString(path), 1, 1), 1);
  EXPECT_EQ(fresh.IsBuilt(), 0);
  EXPECT_EQ(loaded.IsTextMapUsed(), 1);
  EXPECT_EQ(loaded.GetNumAreas(), 1);
}

TEST_F(MdfReader, NorthCarolinaSample) {
  const std::filesystem::path sample(VUMAMAP_SAMPLE_DIR);
  for (const char* name : {"nc.mdf", "nc.map"})
    std::filesystem::copy_file(sample / name, dir.Path(name));
  CVUMAMap nc;
  CVUMAData loaded;
  loaded.m_pMap = &nc;
  ASSERT_EQ(loaded.Build(CString(dir.Path("nc.mdf")), 1, 1), 1);
  EXPECT_EQ(nc.IsBuilt(), 1);
  EXPECT_EQ(loaded.IsTextMapUsed(), 1);
  ASSERT_EQ(loaded.GetNumAreas(), 100);
  ASSERT_EQ(loaded.GetNumVars(), 6);
  const char* names[] = {"BIR74", "SID74", "NWBIR74", "BIR79", "SID79", "NWBIR79"};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(Utf8(loaded.GetVarName(j)), names[j]);
  const double first[] = {4672, 13, 1243, 5767, 11, 1397};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(loaded.GetAreaData(0).GetValue(j), first[j]);
  EXPECT_EQ(Utf8(loaded.GetMapLabel()), Utf8(nc.GetName()));
  EXPECT_FALSE(nc.GetName().IsEmpty());

  nc.SetAreaDataPointers(&loaded);
  int counties = 0;
  int linked = 0;
  std::vector<CMapOb*> pending{&nc};
  while (!pending.empty()) {
    CMapOb* node = pending.back();
    pending.pop_back();
    if (node->GetNumChildren() == 0) {
      ++counties;
      if (node->GetAreaData() != nullptr) {
        ++linked;
        EXPECT_TRUE(node->GetAreaData()->GetArea() == node->GetArea());
      }
    }
    for (int i = 0; i < node->GetNumChildren(); ++i) pending.push_back(node->GetChild(i));
  }
  EXPECT_EQ(counties, 100);
  EXPECT_EQ(linked, 100);
}

}  // namespace
