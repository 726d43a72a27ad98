// The thematic map's views: a zoom re-fits the drawing frame to its area, a re-projection puts
// the area's north at the top, an area across the 180th meridian comes out whole, map
// coordinates are forward-projected as the drawing coordinates were made, and a compiled map
// loaded without map coordinates says what it cannot do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/theme/area_codes.h"
#include "vumamap/theme/map_projection.h"
#include "vumamap/theme/thematic_map.h"

namespace {

using vuma::theme::LoadError;
using vuma::theme::ThematicMap;
using vuma::theme::View;

constexpr char kSampleMap[] = VUMAMAP_SAMPLE_DIR "/nc.map";

struct Extent {
  LONG minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  void Add(const CPoint& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  double Aspect() const { return double(maxX - minX) / double(maxY - minY); }
};

Extent ExtentOf(const CMapOb& area) {
  Extent e;
  for (const CPolygon* ring : vuma::RingsOf(&area)) {
    for (int i = 0; i < ring->GetSize(); ++i) e.Add(ring->GetPoint(i));
  }
  return e;
}

// A view whose drawing coordinates are made for it.
View Fitted(const std::string& zoom, bool refit = false) {
  View view;
  view.zoom = zoom;
  view.fit = true;
  view.refit = refit;
  return view;
}

CMapOb* Area(ThematicMap& map, const std::string& codes) {
  CMapOb* area = nullptr;
  map.Map().Find(*vuma::theme::ParseCodes(codes), area);
  return area;
}

class SampleView : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat st {};
    if (stat(kSampleMap, &st) != 0) GTEST_SKIP() << "no sample map";
  }
  vumatest::BoxRecorder m_boxes;  // the load's warning about the state without polygons
};

TEST_F(SampleView, AZoomFillsTheFrameWithItsAreaInTheWholeMapsProjection) {
  ThematicMap whole;
  whole.Load(kSampleMap, true, 0);
  whole.ApplyView(View());
  const Extent before = ExtentOf(*Area(whole, "37 95"));

  ThematicMap map;
  map.Load(kSampleMap, true, 0);
  map.ApplyView(Fitted("37 95"));
  const Extent after = ExtentOf(*Area(map, "37 95"));
  EXPECT_EQ(after.minX, 0);
  EXPECT_EQ(after.maxY, 0);
  EXPECT_NEAR(std::max(after.maxX - after.minX, after.maxY - after.minY), 32000, 1);
  // The same shape, only larger: the projection is the whole map's.
  EXPECT_NEAR(after.Aspect(), before.Aspect(), 0.01 * before.Aspect());
}

TEST_F(SampleView, ARefitPutsTheNorthernmostPointAtTheTop) {
  // Hyde lies east of the map's middle: in the whole map's projection its northernmost point
  // is not its topmost.
  struct Case {
    bool refit;
    bool northAtTop;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.refit);
    ThematicMap map;
    map.Load(kSampleMap, true, 0);
    map.ApplyView(Fitted("37 95", c.refit));
    float north = -1e9f;
    LONG northY = 0;
    LONG top = INT32_MIN;
    for (const CPolygon* ring : vuma::RingsOf(Area(map, "37 95"))) {
      for (int i = 0; i < ring->GetSize(); ++i) {
        if (ring->GetPointF(i).y > north) {
          north = ring->GetPointF(i).y;
          northY = ring->GetPoint(i).y;
        }
        top = std::max(top, ring->GetPoint(i).y);
      }
    }
    EXPECT_EQ(northY == top, c.northAtTop) << northY << " " << top;
  }
}

TEST_F(SampleView, MapCoordinatesLandOnTheDrawingPointsOfEveryView) {
  for (const char* zoom : {"", "37", "37 55"}) {
    for (const bool refit : {false, true}) {
      SCOPED_TRACE(std::string(zoom) + (refit ? " refit" : ""));
      ThematicMap map;
      map.Load(kSampleMap, true, 0);
      map.ApplyView(Fitted(zoom, refit));
      for (const CPolygon* ring : vuma::RingsOf(Area(map, "37 55"))) {
        for (int i = 0; i < ring->GetSize(); ++i) {
          const tagVUMAPOINTF p = ring->GetPointF(i);
          ASSERT_EQ(map.ToDrawingPoint(p.x, p.y), ring->GetPoint(i));
        }
      }
    }
  }
}

TEST_F(SampleView, WithoutFitEveryViewHasTheLoadsDrawingPoints) {
  ThematicMap map;
  map.Load(kSampleMap, true, 0);
  const CPolygon& hyde = *Area(map, "37 95")->GetPoly(0);
  const std::vector<CPoint> loaded(hyde.GetData(), hyde.GetData() + hyde.GetSize());
  auto points = [&] {
    return std::vector<CPoint>(hyde.GetData(), hyde.GetData() + hyde.GetSize());
  };
  View zoom;
  zoom.zoom = "37 95";
  map.ApplyView(zoom);
  EXPECT_EQ(points(), loaded);
  map.ApplyView(Fitted("37 95", true));
  EXPECT_NE(points(), loaded);
  map.ApplyView(zoom);  // an earlier view's points are made the load's again
  EXPECT_EQ(points(), loaded);
}

TEST_F(SampleView, ACompiledMapWithoutMapCoordinatesSaysSo) {
  vumatest::TempDir dir;
  {
    CVUMAMap map;
    ASSERT_EQ(1, map.Build(CString(kSampleMap), 0, 0));
    ASSERT_EQ(1, map.SaveMpc(CVUMAString(dir.Path("nc.mpc").c_str())));
  }
  const View refit = Fitted("37 95", true);

  ThematicMap without;
  without.Load(dir.Path("nc.mpc"), true, 0);
  try {
    without.ApplyView(refit);
    FAIL() << "no error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("needs the map's coordinates"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("nc.mpc"), std::string::npos);
  }
  EXPECT_THROW(without.ToDrawingPoint(-79, 35), LoadError);
  EXPECT_FALSE(without.ApplyView(Fitted("37 95")).empty());  // the compiled points are drawn

  ThematicMap with;
  with.Load(dir.Path("nc.mpc"), true, 1);
  EXPECT_FALSE(with.ApplyView(refit).empty());
}

// A data file whose compiled map is the newer loads it without map coordinates; a view that
// needs them has the map read again with them and the data linked to it.
TEST_F(SampleView, ADataFilesMapIsGivenItsMapCoordinatesWhenAViewNeedsThem) {
  struct Case {
    const char* what;
    bool compiledStays;  // the compiled map is still there when the view needs it
    bool mapFile;        // the map file is there, older than the compiled map
    bool loads;
  };
  const Case cases[] = {
      {"compiled map", true, false, true},
      {"compiled map gone since, map file", false, true, true},
      {"neither", false, false, false},
  };
  const auto contents = [](const char* path) {
    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  };
  const std::string mdf = contents(VUMAMAP_SAMPLE_DIR "/nc.mdf");
  const std::string mapText = contents(kSampleMap);
  ASSERT_FALSE(mdf.empty());
  ASSERT_FALSE(mapText.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vumatest::TempDir dir;
    const std::string data = dir.Write("nc.mdf", mdf);
    {
      CVUMAMap map;
      ASSERT_EQ(1, map.Build(CString(kSampleMap), 0, 0));
      ASSERT_EQ(1, map.SaveMpc(CVUMAString(dir.Path("nc.mpc").c_str())));
    }
    if (c.mapFile) {
      dir.Write("nc.map", mapText);
      const utimbuf old{946684800, 946684800};  // the compiled map stays the newer
      ASSERT_EQ(0, ::utime(dir.Path("nc.map").c_str(), &old));
    }
    ThematicMap map;
    map.Load(data, true, 1);
    ASSERT_FALSE(map.Map().HasFloatCoords());
    if (!c.compiledStays) {
      ASSERT_EQ(0, std::remove(dir.Path("nc.mpc").c_str()));
    }
    const View view = Fitted("37 95", true);
    if (!c.loads) {
      EXPECT_THROW(map.ApplyView(view), LoadError);
      continue;
    }
    const std::vector<CMapOb*> areas = map.ApplyView(view);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_TRUE(map.Map().HasFloatCoords());
    ASSERT_NE(areas[0]->GetAreaData(), nullptr);  // the data is linked to the new map
    EXPECT_EQ(areas[0]->GetAreaData()->GetValue(0), 338);  // Hyde's BIR74
    if (!c.compiledStays) continue;
    ThematicMap pointed;  // a point by longitude and latitude, without a re-projection
    pointed.Load(data, true, 1);
    View lonLat;
    lonLat.mapCoordinates = true;
    EXPECT_EQ(pointed.ApplyView(lonLat).size(), 100u);
    EXPECT_NO_THROW(pointed.ToDrawingPoint(-79, 35));
  }
}

// A projected map places longitudes and latitudes through the coordinate system its import
// kept beside it, and refuses them without one.
TEST(ProjectedMapView, PlacesALongitudeAndLatitudeThroughItsCoordinateSystem) {
  if (!vuma::theme::ProjectionAvailable()) GTEST_SKIP() << "built without PROJ";
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  const vuma::theme::MapProjection system("EPSG:32119");  // North Carolina, metres
  const auto raleigh = system.Project(-78.64, 35.78);
  ASSERT_TRUE(raleigh);
  const auto square = [](double x, double y) {
    return std::to_string(x - 5000) + " " + std::to_string(y - 5000) + "\n" +
           std::to_string(x - 5000) + " " + std::to_string(y + 5000) + "\n" +
           std::to_string(x + 5000) + " " + std::to_string(y + 5000) + "\n" +
           std::to_string(x + 5000) + " " + std::to_string(y - 5000) + "\n";
  };
  const std::string path = dir.Write(
      "nc.map", "[Map]\nMapName=NC\nLongLat=No\n\n[AreaLevels]\nName=County\n\n"
                "[GeoUnit]\nName=Wake\nAreaStructure=1\n\n[Polygon]\n" +
                    square(raleigh->x, raleigh->y) +
                    "\n[GeoUnit]\nName=Far\nAreaStructure=2\n\n[Polygon]\n" +
                    square(raleigh->x + 50000, raleigh->y) + "\n");
  struct Case {
    const char* what;
    const char* crs;  // the file beside the map; nullptr: none
    bool placed;
  };
  const Case cases[] = {{"kept system", "EPSG:32119\n", true}, {"none", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(dir.Path("nc.prj").c_str());
    if (c.crs != nullptr) dir.Write("nc.prj", c.crs);
    ThematicMap map;
    map.Load(path, true, 1);
    const std::vector<CMapOb*> areas = map.ApplyView(View());
    if (!c.placed) {
      EXPECT_THROW(map.ToDrawingPoint(-78.64, 35.78), LoadError);
      continue;
    }
    EXPECT_TRUE(vuma::AreaContains(areas[0], map.ToDrawingPoint(-78.64, 35.78)));
    EXPECT_FALSE(vuma::AreaContains(areas[1], map.ToDrawingPoint(-78.64, 35.78)));
  }
  dir.Write("nc.prj", "+proj=nonsense\n");
  ThematicMap damaged;
  EXPECT_THROW(damaged.Load(path, true, 1), LoadError);
}

// Built without PROJ, a projected map still loads and draws; what needs its coordinate
// system, and projecting a map, say what to install.
TEST(ProjectedMapView, WithoutProjWhatNeedsAProjectionNamesThePackage) {
  if (vuma::theme::ProjectionAvailable()) GTEST_SKIP() << "built with PROJ";
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  const std::string map = dir.Write(
      "nc.map", "[Map]\nMapName=NC\nLongLat=No\n\n[AreaLevels]\nName=County\n\n"
                "[GeoUnit]\nName=Wake\nAreaStructure=1\n\n[Polygon]\n"
                "0 0\n0 1000\n1000 1000\n1000 0\n");
  dir.Write("nc.prj", "EPSG:32119\n");
  ThematicMap projected;
  projected.Load(map, true, 1);
  EXPECT_EQ(projected.ApplyView(View()).size(), 1u);
  try {
    projected.ToDrawingPoint(-78.64, 35.78);
    ADD_FAILURE() << "placed a longitude and latitude without PROJ";
  } catch (const LoadError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr(dir.Path("nc.prj")));
    EXPECT_THAT(e.what(), testing::HasSubstr("install the Debian package libproj-dev"));
  }
  ThematicMap world;
  world.Load(dir.Write("w.map", "[Map]\nMapName=W\nLongLat=Yes\n\n[AreaLevels]\nName=A\n\n"
                                "[GeoUnit]\nName=A\nAreaStructure=1\n\n[Polygon]\n"
                                "0 0\n0 10\n10 10\n10 0\n"),
             true, 1);
  try {
    world.Project("+proj=robin");
    ADD_FAILURE() << "projected without PROJ";
  } catch (const vuma::theme::SettingError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("projecting into '+proj=robin' needs PROJ"));
    EXPECT_THAT(e.what(), testing::HasSubstr("libproj-dev"));
  }
}

// Two islands on either side of the 180th meridian, in a group, and a third far away.
const char* const kIslands =
    "[Map]\nMapName=Islands\nLongLat=Yes\n\n[AreaLevels]\nName=Group\nName=Island\n\n"
    "[GeoGroup]\nName=Pair\nAreaStructure=1\n\n"
    "[GeoUnit]\nName=West\nAreaStructure=1 1\n\n[Polygon]\n"
    "179.2 -16.8\n179.8 -16.8\n179.8 -16.2\n179.2 -16.2\n\n"
    "[GeoUnit]\nName=East\nAreaStructure=1 2\n\n[Polygon]\n"
    "-179.8 -16.8\n-179.2 -16.8\n-179.2 -16.2\n-179.8 -16.2\n\n[EndGroup]\n";

TEST(IslandsView, AnAreaAcrossThe180thMeridianComesOutWholeAndSideBySide) {
  vumatest::TempDir dir;
  const std::string path = dir.Write("islands.map", kIslands);
  vumatest::BoxRecorder boxes;
  for (const char* zoom : {"", "1"}) {
    SCOPED_TRACE(zoom);
    ThematicMap map;
    map.Load(path, true, 0);
    View view = Fitted(zoom);
    view.level = 2;
    map.ApplyView(view);
    const Extent west = ExtentOf(*Area(map, "1 1"));
    const Extent east = ExtentOf(*Area(map, "1 2"));
    for (const Extent& e : {west, east}) {
      EXPECT_GE(e.minX, 0);
      EXPECT_LE(e.maxX, 32000);
      EXPECT_GE(e.minY, -32000);
      EXPECT_LE(e.maxY, 0);
    }
    EXPECT_LT(west.maxX, east.minX);
    EXPECT_LT(east.minX - west.maxX, west.maxX - west.minX);  // closer than an island is wide
    EXPECT_EQ(map.ToDrawingPoint(-179.8, -16.8),
              map.Map().GetChild(0)->GetChild(1)->GetPoly(0)->GetPoint(0));
  }
}

// A world of one large country and an island state whose two islands lie on either side of
// the 180th meridian: the world needs no unwrapping, the island state does. The country's
// edges run in steps of 85 degrees, as a ring's points follow each other in real maps.
const char* const kWorld =
    "[Map]\nMapName=World\nLongLat=Yes\n\n[AreaLevels]\nName=Country\n\n"
    "[GeoUnit]\nName=Large\nAreaStructure=1\n\n[Polygon]\n"
    "-170 -50\n-85 -50\n0 -50\n85 -50\n170 -50\n170 60\n85 60\n0 60\n-85 60\n-170 60\n\n"
    "[GeoUnit]\nName=Islands\nAreaStructure=2\n\n[Polygon]\n"
    "179.2 -16.8\n179.8 -16.8\n179.8 -16.2\n179.2 -16.2\n\n[Polygon]\n"
    "-179.8 -16.8\n-179.2 -16.8\n-179.2 -16.2\n-179.8 -16.2\n";

TEST(IslandsView, InAWholeWorldAnAreaAcrossThe180thMeridianIsUnwrappedOnItsOwn) {
  vumatest::TempDir dir;
  const std::string path = dir.Write("world.map", kWorld);
  vumatest::BoxRecorder boxes;
  ThematicMap map;
  map.Load(path, true, 0);
  const CPolygon& large = *map.Map().GetChild(0)->GetPoly(0);
  const std::vector<CPoint> loaded(large.GetData(), large.GetData() + large.GetSize());
  const std::vector<CMapOb*> areas = map.ApplyView(Fitted(""));
  ASSERT_EQ(areas.size(), 2u);
  // The large country keeps the drawing points of the load.
  EXPECT_EQ(std::vector<CPoint>(large.GetData(), large.GetData() + large.GetSize()), loaded);
  const CPolygon& west = *areas[1]->GetPoly(0);
  const CPolygon& east = *areas[1]->GetPoly(1);
  Extent w, e;
  for (int i = 0; i < 4; ++i) {
    w.Add(west.GetPoint(i));
    e.Add(east.GetPoint(i));
  }
  EXPECT_LT(w.maxX, e.minX);
  EXPECT_LT(e.minX - w.maxX, w.maxX - w.minX);
  // A point of the island east of the meridian is placed where that island is drawn.
  EXPECT_EQ(map.ToDrawingPoint(-179.8, -16.8, areas[1]), east.GetPoint(0));
  EXPECT_EQ(map.ToDrawingPoint(170, -50, areas[0]), large.GetPoint(4));
}

}  // namespace

// A country whose areas lie closer together across the 180th meridian, as the United States
// with the Aleutians: an island chain east of 172E, a large area west of 170W, and a square
// whose west edge lies on the unwrapped middle of the map, 128W.
const char* const kAcrossCountry =
    "[Map]\nMapName=Across\nLongLat=Yes\n\n[AreaLevels]\nName=Part\n\n"
    "[GeoUnit]\nName=Chain\nAreaStructure=1\n\n[Polygon]\n"
    "172 51\n179.9 51\n179.9 53\n172 53\n\n"
    "[GeoUnit]\nName=North\nAreaStructure=2\n\n[Polygon]\n"
    "-170 55\n-141 55\n-141 70\n-170 70\n\n"
    "[GeoUnit]\nName=Middle\nAreaStructure=3\n\n[Polygon]\n"
    "-128 30\n-120 30\n-120 60\n-128 60\n\n"
    "[GeoUnit]\nName=East\nAreaStructure=4\n\n[Polygon]\n"
    "-100 25\n-68 25\n-68 49\n-100 49\n";

TEST(AcrossView, TheWholeMapIsUnwrappedNorthUpAndFillsTheFrameInEveryView) {
  vumatest::TempDir dir;
  const std::string path = dir.Write("across.map", kAcrossCountry);
  for (const bool fit : {false, true}) {
    SCOPED_TRACE(fit);
    ThematicMap map;
    map.Load(path, true, 0);
    View view;
    view.fit = fit;
    map.ApplyView(view);
    const Extent whole = ExtentOf(map.Map());
    EXPECT_EQ(whole.minX, 0);
    EXPECT_EQ(whole.maxY, 0);
    EXPECT_NEAR(std::max(whole.maxX - whole.minX, whole.maxY - whole.minY), 32000, 1);
    // The middle meridian runs straight up the frame.
    const CPolygon& middle = *Area(map, "3")->GetPoly(0);
    EXPECT_NEAR(middle.GetPoint(0).x, middle.GetPoint(3).x, 1);
    EXPECT_GT(middle.GetPoint(3).y, middle.GetPoint(0).y);
    // The chain lies west of the north, next to it.
    const Extent chain = ExtentOf(*Area(map, "1"));
    const Extent north = ExtentOf(*Area(map, "2"));
    EXPECT_LT(chain.maxX, north.minX);
    EXPECT_LT(north.minX - chain.maxX, 32000 / 10);
    // A zoom of a viewer that keeps the whole map's points has them too.
    View zoom;
    zoom.zoom = "2";
    map.ApplyView(zoom);
    map.ApplyView(View());
    EXPECT_NEAR(middle.GetPoint(0).x, middle.GetPoint(3).x, 1);
    const tagVUMAPOINTF p = middle.GetPointF(0);
    EXPECT_EQ(map.ToDrawingPoint(p.x, p.y), middle.GetPoint(0));
  }
}
