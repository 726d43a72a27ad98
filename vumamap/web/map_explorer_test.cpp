// The viewer's answers, the offline page and the files a viewer may read, on a small map of
// two regions with three districts written for each test.
#include "vumamap/web/map_explorer.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "tests/support/test_support.h"
#include "vumamap/web/input_files.h"
#include "vumamap/web/offline_page.h"

namespace {

using nlohmann::json;
using vuma::web::Answer;
using vuma::web::MapExplorer;
using vuma::web::Params;

// Region 1 holds districts A (x 0..10) and B (x 10..20); region 2 holds C (x 20..40), whose
// name in the data file would end a script element.
const char kMap[] =
    "[Map]\nMapName=Two regions\nLongLat=No\n\n[AreaLevels]\nName=Region\nName=District\n\n"
    "[GeoGroup]\nName=North\nAreaStructure=1\n\n"
    "[GeoUnit]\nName=A\nAreaStructure=1 1\n\n[Polygon]\n0 0\n10 0\n10 10\n0 10\n\n"
    "[GeoUnit]\nName=B\nAreaStructure=1 2\n\n[Polygon]\n10 0\n20 0\n20 10\n10 10\n\n"
    "[EndGroup]\n\n"
    "[GeoGroup]\nName=South\nAreaStructure=2\n\n"
    "[GeoUnit]\nName=C\nAreaStructure=2 1\n\n[Polygon]\n20 0\n40 0\n40 10\n20 10\n\n"
    "[EndGroup]\n";

const char kData[] =
    "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=two\nAreaLevels=2\nVariables=2\n"
    "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n\n[Data]\n"
    "Region\tDistrict\tName\tPOP\tJOBS\n1\t1\tA\t100\t10\n1\t2\tB\t300\tNA\n2\t1\tC</script><b>\t200\t50\n";

class Explorer : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("two.map", kMap);
    mdf = dir.Write("two.mdf", kData);
    map.Load(mdf, true, 0);
  }

  json Ok(const Answer& answer) {
    EXPECT_EQ(answer.status, 200) << answer.json;
    return json::parse(answer.json);
  }

  // The drawing point in the middle of an area's first ring.
  static std::pair<long, long> Middle(const json& area) {
    const json& ring = area["rings"][0];
    long sx = 0, sy = 0;
    const std::size_t n = ring.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
      sx += ring[2 * i].get<long>();
      sy += ring[2 * i + 1].get<long>();
    }
    return {sx / static_cast<long>(n), sy / static_cast<long>(n)};
  }

  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  std::string mdf;
  vuma::theme::ThematicMap map;
};

TEST_F(Explorer, FactsNameTheLevelsAndVariables) {
  MapExplorer explorer(map);
  const json facts = Ok(explorer.Facts());
  EXPECT_EQ(facts["name"], "Two regions");
  EXPECT_EQ(facts["file"], "two.mdf");
  EXPECT_EQ(facts["variables"], json({"POP", "JOBS"}));
  EXPECT_EQ(facts["levels"], json::parse(R"([{"level":1,"name":"Region","areas":2},
                                               {"level":2,"name":"District","areas":3}])"));
  EXPECT_EQ(facts["defaultLevel"], 2);
}

TEST_F(Explorer, SceneColoursEveryAreaByItsLegendInterval) {
  MapExplorer explorer(map);
  const json scene = Ok(explorer.Scene({{"var", "JOBS"}, {"intervals", "2"}, {"px", "0"}}));
  EXPECT_EQ(scene["title"], "JOBS - Two regions");
  ASSERT_EQ(scene["areas"].size(), 3u);
  const json& legend = scene["legend"];
  ASSERT_EQ(legend.size(), 3u);  // two intervals and the no-data entry for B
  EXPECT_TRUE(legend[2]["noData"].get<bool>());
  EXPECT_EQ(legend[2]["count"], 1);
  std::map<std::string, std::string> fills;
  for (const json& a : scene["areas"]) fills[a["name"]] = a["fill"];
  EXPECT_EQ(fills["A"], legend[0]["color"]);
  EXPECT_EQ(fills["B"], legend[2]["color"]);
  EXPECT_EQ(fills["C</script><b>"], legend[1]["color"]);
  EXPECT_EQ(scene["areas"][1]["value"], "<no data>");
}

TEST_F(Explorer, SceneNamesThePaletteItsAreasAreColouredBy) {
  MapExplorer explorer(map);
  const struct {
    Params params;
    const char* palette;
  } cases[] = {
      {{}, "YlGnBu"},                                 // the hosts' default
      {{{"method", "categories"}}, "Set2"},           // categories' default
      {{{"palette", "Reds"}}, "Reds"},
      {{{"scheme", "1"}}, ""},                        // a scheme, even the first, replaces it
      {{{"colors", "#ff0000,#00ff00"}}, ""},
  };
  for (const auto& c : cases) {
    Params params = c.params;
    params.emplace_back("px", "0");
    EXPECT_EQ(Ok(explorer.Scene(params))["palette"], c.palette) << c.palette;
  }
  vuma::theme::ThematicMap outlines;
  outlines.Load(dir.Path("two.map"), true, 0);
  EXPECT_EQ(Ok(MapExplorer(outlines).Scene({}))["palette"], "");
}

TEST_F(Explorer, TheLegendHasTheScenesHeadings) {
  MapExplorer explorer(map);
  const struct {
    Params params;
    const char* title;
    const char* heading;
  } cases[] = {
      {{}, "POP - Two regions", "POP"},
      {{{"unit", "people"}}, "POP - Two regions", "POP (people)"},
      {{{"var", "JOBS"}, {"var2", "POP"}, {"calc", "ratio"}}, "JOBS / POP (Ratio): Two regions",
       "JOBS / POP (Ratio)"},
      {{{"title", "Jobs"}, {"legend-title", "Jobs per person"}}, "Jobs", "Jobs per person"},
  };
  for (const auto& c : cases) {
    const json legend = Ok(explorer.Legend(c.params));
    EXPECT_EQ(legend["title"], c.title);
    EXPECT_EQ(legend["legendTitle"], c.heading);
    const json scene = Ok(explorer.Scene(c.params));
    EXPECT_EQ(legend["title"], scene["title"]);
    EXPECT_EQ(legend["legendTitle"], scene["legendTitle"]);
  }
  vuma::theme::ThematicMap outlines;
  outlines.Load(dir.Path("two.map"), true, 0);
  const json alone = Ok(MapExplorer(outlines).Legend({{"title", "Outlines"}}));
  EXPECT_EQ(alone["title"], "Outlines");
  EXPECT_EQ(alone["legendTitle"], "");
}

TEST_F(Explorer, AScaleBarNeedsAMapWhoseScaleIsKnown) {
  // The fixture's plane coordinates belong to no known system: no bar can tell its scale.
  MapExplorer explorer(map);
  EXPECT_TRUE(Ok(explorer.Scene({{"px", "0"}}))["scaleBar"].is_null());
  const Answer bar = explorer.Scene({{"scale-bar", "km"}});
  EXPECT_EQ(bar.status, 400);
  EXPECT_NE(json::parse(bar.json)["error"].get<std::string>().find("coordinate system"),
            std::string::npos)
      << bar.json;
}

TEST_F(Explorer, AGraticuleNeedsAMapWhoseCoordinateSystemIsKnown) {
  // As the scale bar: the plane coordinates have no longitude and latitude to draw lines of.
  MapExplorer explorer(map);
  EXPECT_EQ(Ok(explorer.Scene({{"px", "0"}}))["graticule"], json::array());
  const Answer lines = explorer.Scene({{"graticule", "10"}});
  EXPECT_EQ(lines.status, 400);
  EXPECT_NE(json::parse(lines.json)["error"].get<std::string>().find("coordinate system"),
            std::string::npos)
      << lines.json;
}

TEST_F(Explorer, EveryRequestSetsTheWholeView) {
  // A zoomed request must not leave its zoom root behind for the next one.
  MapExplorer explorer(map);
  EXPECT_EQ(Ok(explorer.Scene({{"zoom", "2"}}))["areas"].size(), 1u);
  const json whole = Ok(explorer.Scene({}));
  EXPECT_EQ(whole["areas"].size(), 3u);
  EXPECT_EQ(whole["view"]["zoom"], "");
  const json legend = Ok(explorer.Legend({}));
  int counted = 0;
  for (const json& row : legend["legend"]) counted += row["count"].get<int>();
  EXPECT_EQ(counted, 3);
}

TEST_F(Explorer, ZoomsInAndOutAsTheLibraryDoes) {
  MapExplorer explorer(map);
  const json in = Ok(explorer.Zoom({{"level", "1"}, {"in", "1"}}));
  EXPECT_TRUE(in["changed"].get<bool>());
  EXPECT_EQ(in["view"], json::parse(R"({"zoom":"1","rootName":"North","level":2})"));
  const json out = Ok(explorer.Zoom({{"zoom", "1"}, {"level", "2"}, {"out", "1"}}));
  EXPECT_TRUE(out["changed"].get<bool>());
  EXPECT_EQ(out["view"]["zoom"], "");
  EXPECT_EQ(out["view"]["level"], 1);
  const json top = Ok(explorer.Zoom({{"level", "1"}, {"out", "1"}}));
  EXPECT_FALSE(top["changed"].get<bool>());
}

TEST_F(Explorer, HitNamesTheAreaUnderThePoint) {
  MapExplorer explorer(map);
  const json scene = Ok(explorer.Scene({{"px", "0"}}));
  for (const json& area : scene["areas"]) {
    const auto [x, y] = Middle(area);
    const json hit = Ok(explorer.Hit({{"x", std::to_string(x)}, {"y", std::to_string(y)}}));
    ASSERT_EQ(hit["areas"].size(), 1u) << area["name"];
    EXPECT_EQ(hit["areas"][0]["name"], area["name"]);
    EXPECT_EQ(hit["areas"][0]["codes"], area["codes"]);
    EXPECT_EQ(hit["areas"][0]["value"], area["value"]);
  }
  EXPECT_TRUE(Ok(explorer.Hit({{"x", "-500"}, {"y", "100"}}))["areas"].empty());
}

TEST_F(Explorer, BadRequestsGet400WithAReason) {
  MapExplorer explorer(map);
  const struct {
    Answer answer;
    const char* reason;
  } cases[] = {
      {explorer.Scene({{"px", "-1"}}), "px wants a whole number from 0 to 16000, not '-1'"},
      {explorer.Scene({{"var", "NOPE"}}), "no variable 'NOPE' in the file (its variables: POP, JOBS)"},
      {explorer.Scene({{"zoom", "9"}}), "no area has the codes 9"},
      {explorer.Scene({{"zoom", "1"}, {"level", "0"}}), "no area at level 0 under 'North'"},
      {explorer.Hit({{"x", "1"}}), "hit needs the drawing point x and y"},
      {explorer.Hit({{"x", "1"}, {"y", "2.5"}}),
       "y wants a whole number from -2147483648 to 2147483647, not '2.5'"},
      {explorer.Zoom({}), "zoom needs either in=CODES or out=1"},
      {explorer.Zoom({{"in", "1"}, {"out", "1"}}), "zoom needs either in=CODES or out=1"},
      {explorer.Zoom({{"in", "7 7"}}), "no area has the codes '7 7'"},
      {explorer.Legend({{"in", "1"}}), "unknown parameter 'in'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.answer.status, 400) << c.reason;
    EXPECT_EQ(json::parse(c.answer.json), json({{"error", c.reason}}));
  }
}

TEST_F(Explorer, AMapAloneTakesOnlyItsView) {
  vuma::theme::ThematicMap outlines;
  outlines.Load(dir.Path("two.map"), true, 0);
  MapExplorer explorer(outlines);
  const json scene = Ok(explorer.Scene({{"level", "1"}}));
  EXPECT_EQ(scene["areas"].size(), 2u);
  EXPECT_TRUE(scene["areas"][0]["fill"].is_null());
  const Answer themed = explorer.Scene({{"intervals", "3"}});
  EXPECT_EQ(themed.status, 400);
  EXPECT_NE(themed.json.find("needs a map data file"), std::string::npos);
}

TEST_F(Explorer, ConcurrentRequestsGetTheAnswersTheyWouldGetAlone) {
  MapExplorer explorer(map);
  const std::vector<Params> settings = {{{"intervals", "2"}},
                                        {{"var", "JOBS"}, {"method", "widths"}},
                                        {{"zoom", "1"}},
                                        {{"level", "1"}, {"scheme", "3"}, {"reverse", "1"}}};
  std::vector<std::string> alone;
  for (const Params& s : settings) alone.push_back(explorer.Scene(s).json);
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        const std::size_t k = static_cast<std::size_t>(t + i) % settings.size();
        if (explorer.Scene(settings[k]).json != alone[k]) ++wrong[static_cast<std::size_t>(t)];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

// A map in degrees loaded compiled, without map coordinates: the page loads them, which
// replaces the map; every view must still be read from the map loaded last.
TEST(OfflinePageOfACompiledMap, ReadsEachViewFromTheMapWithItsCoordinates) {
  vumatest::TempDir dir;
  std::string inDegrees = kMap;
  inDegrees.replace(inDegrees.find("LongLat=No"), 10, "LongLat=Yes");
  dir.Write("two.map", inDegrees);
  {
    CVUMAMap compiled;
    ASSERT_EQ(1, compiled.Build(CString(dir.Path("two.map").c_str()), 0, 0));
    ASSERT_EQ(1, compiled.SaveMpc(CVUMAString(dir.Path("two.mpc").c_str())));
  }
  const utimbuf old{946684800, 946684800};  // the compiled map is the newer, and is loaded
  ASSERT_EQ(0, ::utime(dir.Path("two.map").c_str(), &old));
  vuma::theme::ThematicMap map;
  map.Load(dir.Write("two.mdf", kData), true, 0);
  ASSERT_FALSE(map.Map().HasFloatCoords());

  const std::string page = vuma::web::OfflinePage(map, vuma::web::Setting{}, 400);
  const std::string open = "<script id=\"vumamap-data\" type=\"application/json\">";
  const auto begin = page.find(open);
  ASSERT_NE(begin, std::string::npos);
  const auto end = page.find("</script>", begin);
  const json data = json::parse(page.substr(begin + open.size(), end - begin - open.size()));
  ASSERT_EQ(data["views"].size(), 4u);
  EXPECT_EQ(data["views"][1]["rootName"], "Two regions");
  EXPECT_EQ(data["views"][2]["zoom"], "1");
  EXPECT_EQ(data["views"][2]["rootName"], "North");
  EXPECT_EQ(data["views"][3]["zoom"], "2");
  EXPECT_EQ(data["views"][3]["rootName"], "South");
}

TEST_F(Explorer, OfflinePageCarriesItsDataSafely) {
  const std::string page = vuma::web::OfflinePage(map, vuma::web::Setting{}, 400);
  EXPECT_EQ(page.find("<link rel=\"stylesheet\""), std::string::npos);
  EXPECT_EQ(page.find("src=\"viewer.js\""), std::string::npos);
  EXPECT_EQ(page.find("C</script>"), std::string::npos);  // the area's name cannot end the data
  const std::string open = "<script id=\"vumamap-data\" type=\"application/json\">";
  const auto begin = page.find(open);
  ASSERT_NE(begin, std::string::npos);
  const auto end = page.find("</script>", begin);
  const json data = json::parse(page.substr(begin + open.size(), end - begin - open.size()));
  EXPECT_EQ(data["choices"]["labels"], json({"POP", "JOBS"}));
  // The setting's view, the whole map's and each region's.
  ASSERT_EQ(data["views"].size(), 4u);
  EXPECT_EQ(data["views"][2]["zoom"], "1");
  EXPECT_EQ(data["views"][2]["parent"], "");
  EXPECT_EQ(data["views"][2]["themes"][0]["legends"].size(), 7u);
  // Every area drawn in any view: three districts and two regions.
  EXPECT_EQ(data["areas"].size(), 5u);
  EXPECT_EQ(data["choices"]["values"][1][1], nullptr);  // B has no JOBS
}

class Inputs : public ::testing::Test {
 protected:
  std::string DataNaming(const std::string& mapFile) {
    return dir.Write("in/d.mdf", "[MapDataFile]\nMapFile=" + mapFile +
                                     "\nAreaLevels=1\nVariables=1\n[Data]\n");
  }
  vumatest::TempDir dir;
};

TEST_F(Inputs, AMapBesideItsDataFileOrBelowItIsRead) {
  dir.Write("in/m.map", kMap);
  dir.Write("in/sub/m.map", kMap);
  // A colon names no drive here: C:\maps\out lies in a folder "C:" beside the data file.
  for (const char* name : {"m", "sub/m", "sub\\m", "missing", "C:\\maps\\out"})
    EXPECT_NO_THROW(vuma::web::RequireConfinedInputs(DataNaming(name))) << name;
}

// The data file named from the working folder, its map by an absolute path.
TEST_F(Inputs, AnAbsoluteMapPathInsideTheFolderIsRead) {
  dir.Write("in/m.map", kMap);
  dir.Write("in/sub/m.map", kMap);
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(dir.Path("").c_str()), 0);
  for (const std::string& name : {dir.Path("in/m"), dir.Path("in/sub/m")}) {
    DataNaming(name);
    EXPECT_NO_THROW(vuma::web::RequireConfinedInputs("in/d.mdf")) << name;
  }
  for (const std::string& name : {dir.Path("in/../m"), dir.Path("in/sub/../../m"), dir.Path("m")}) {
    DataNaming(name);
    EXPECT_THROW(vuma::web::RequireConfinedInputs("in/d.mdf"), vuma::theme::LoadError) << name;
  }
  ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(Inputs, ACompiledMapThatLinksOutOfTheFolderIsRefused) {
  dir.Write("in/m.map", kMap);
  dir.Write("elsewhere/m.mpc", "compiled");
  ASSERT_EQ(::symlink(dir.Path("elsewhere/m.mpc").c_str(), dir.Path("in/m.mpc").c_str()), 0);
  EXPECT_THROW(vuma::web::RequireConfinedInputs(DataNaming("m")), vuma::theme::LoadError);
  dir.Write("in/k.map", kMap);
  dir.Write("in/real/k.mpc", "compiled");
  ASSERT_EQ(::symlink(dir.Path("in/real/k.mpc").c_str(), dir.Path("in/k.mpc").c_str()), 0);
  EXPECT_NO_THROW(vuma::web::RequireConfinedInputs(DataNaming("k")));
}

TEST_F(Inputs, ARelativePathIsTakenFromTheWorkingFolder) {
  dir.Write("in/m.map", kMap);
  dir.Write("out.map", kMap);
  DataNaming("m");
  dir.Write("in/e.mdf", "[MapDataFile]\nMapFile=../out\n");
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(dir.Path("in").c_str()), 0);
  EXPECT_NO_THROW(vuma::web::RequireConfinedInputs("d.mdf"));
  EXPECT_THROW(vuma::web::RequireConfinedInputs("e.mdf"), vuma::theme::LoadError);
  ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(Inputs, AMapOutsideTheDataFilesFolderIsRefused) {
  dir.Write("out.map", kMap);
  dir.Write("in/sub/x.map", kMap);
  ASSERT_EQ(::symlink(dir.Path("out.map").c_str(), dir.Path("in/link.map").c_str()), 0);
  for (const std::string& name :
       {std::string("../out"), std::string("sub/../../out"), std::string("..\\out"),
        dir.Path("out"), std::string("link")}) {
    EXPECT_THROW(vuma::web::RequireConfinedInputs(DataNaming(name)), vuma::theme::LoadError)
        << name;
  }
}

}  // namespace
