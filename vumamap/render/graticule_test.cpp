// The graticule: a line clipped to the map and cut out of the insets' boxes; the lines of a
// longitude-and-latitude map, in the library's conic and projected at render time, found at
// the drawing points of their longitudes and latitudes, kept out of a box; the refusals (a
// map of unknown coordinates, a step too fine for the map); and the lines drawn by SVG and
// PNG.
#include "vumamap/render/graticule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "tests/support/test_support.h"
#include "vumamap/render/cairo_writer.h"
#include "vumamap/render/output_sink.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/png_test_support.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/svg_writer.h"

namespace {

using vuma::render::BuildGraticule;
using vuma::render::ClipLine;
using vuma::render::DrawingRect;
using vuma::render::Polyline;

TEST(Graticule, ALineIsClippedToTheMapAndCutOutOfTheHoles) {
  const DrawingRect keep{0, 100, -100, 0};
  const std::vector<DrawingRect> holes = {{0, 30, -100, -70}};
  const struct {
    Polyline line;
    std::vector<Polyline> pieces;
    const char* what;
  } cases[] = {
      {{{-50, -50}, {150, -50}}, {{{0, -50}, {100, -50}}}, "across the map"},
      {{{10, -50}, {50, -50}, {90, -50}}, {{{10, -50}, {50, -50}, {90, -50}}}, "inside, whole"},
      {{{10, -120}, {10, 20}}, {{{10, -70}, {10, 0}}}, "out of the box at the bottom left"},
      {{{-10, -80}, {50, -80}, {50, -20}}, {{{30, -80}, {50, -80}, {50, -20}}},
       "leaving the box, then turning"},
      {{{5, -95}, {25, -75}}, {}, "in the box"},
      {{{-20, 20}, {-10, 40}}, {}, "off the map"},
      {{{50, -50}, {120, -50}, {120, -40}, {50, -40}}, {{{50, -50}, {100, -50}}, {{100, -40}, {50, -40}}},
       "out and back in: two pieces"},
      {{{100, -10}, {100, -60}}, {{{100, -10}, {100, -60}}}, "along the map's edge"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClipLine(c.line, keep, holes), c.pieces) << c.what;
}

// A block of longitude and latitude, 90 to 70 west and 30 to 45 north.
const char* const kBlock =
    "[Map]\nMapName=Block\nLongLat=Yes\n\n[AreaLevels]\nName=Part\n\n"
    "[GeoUnit]\nName=West\nAreaStructure=1\n\n[Polygon]\n-90 30\n-80 30\n-80 45\n-90 45\n\n"
    "[GeoUnit]\nName=East\nAreaStructure=2\n\n[Polygon]\n-80 30\n-70 30\n-70 45\n-80 45\n";

struct BlockMap {
  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  vuma::theme::ThematicMap map;
  std::vector<CMapOb*> areas;
  DrawingRect extent;
  explicit BlockMap(const std::string& crs = "", const char* text = kBlock) {
    map.Load(dir.Write("block.map", text), true, 1);
    if (!crs.empty()) map.Project(crs);
    vuma::theme::View view;
    view.mapCoordinates = true;
    areas = map.ApplyView(view);
    vuma::DrawingExtent e;
    for (CMapOb* area : areas)
      for (const CPolygon* ring : vuma::RingsOf(area)) e.Add(*ring);
    extent = {double(e.minX), double(e.maxX), double(e.minY), double(e.maxY)};
  }
};

// The nearest the lines come to `p`.
double Nearest(const std::vector<Polyline>& lines, const CPoint& p) {
  double best = 1e300;
  for (const Polyline& line : lines) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      const double dx = double(line[i + 1].x) - line[i].x;
      const double dy = double(line[i + 1].y) - line[i].y;
      const double len2 = dx * dx + dy * dy;
      const double t =
          len2 == 0 ? 0
                    : std::clamp(((p.x - line[i].x) * dx + (p.y - line[i].y) * dy) / len2, 0.0, 1.0);
      best = std::min(best, std::hypot(p.x - (line[i].x + t * dx), p.y - (line[i].y + t * dy)));
    }
  }
  return best;
}

// Each line is a meridian or a parallel of a multiple of 5 degrees, on the map: every point
// of it goes back to that longitude or latitude. Both lines pass through each crossing of the
// map, and nothing else is drawn.
TEST(Graticule, TheLinesLieAtTheDrawingPointsOfTheirLongitudesAndLatitudes) {
  for (const char* crs : {"", "EPSG:5070", "+proj=robin +lon_0=-80"}) {
    SCOPED_TRACE(crs);
    BlockMap block(crs);
    const std::vector<Polyline> lines = BuildGraticule(block.map, block.extent, {}, 5);
    std::set<double> meridians;
    std::set<double> parallels;
    for (const Polyline& line : lines) {
      ASSERT_GE(line.size(), 2u);
      const std::optional<vuma::LonLat> first = block.map.ToLonLat(line.front().x, line.front().y);
      const std::optional<vuma::LonLat> last = block.map.ToLonLat(line.back().x, line.back().y);
      ASSERT_TRUE(first && last);
      const bool meridian = std::fabs(first->x - last->x) < std::fabs(first->y - last->y);
      const double degrees = 5 * std::round((meridian ? first->x : first->y) / 5);
      (meridian ? meridians : parallels).insert(degrees);
      for (const CPoint& p : line) {
        EXPECT_GE(p.x, block.extent.minX);
        EXPECT_LE(p.x, block.extent.maxX);
        EXPECT_GE(p.y, block.extent.minY);
        EXPECT_LE(p.y, block.extent.maxY);
        const std::optional<vuma::LonLat> back = block.map.ToLonLat(p.x, p.y);
        ASSERT_TRUE(back);
        // A drawing unit is about 0.001 degrees here.
        EXPECT_NEAR(meridian ? back->x : back->y, degrees, 0.01) << p.x << " " << p.y;
      }
    }
    // Every line that crosses the block, and past it only those that cross the corners of
    // its extent where the projection turns it.
    for (double lon = -90; lon <= -70; lon += 5) EXPECT_EQ(meridians.count(lon), 1u) << lon;
    for (double lat = 30; lat <= 45; lat += 5) EXPECT_EQ(parallels.count(lat), 1u) << lat;
    EXPECT_GE(*meridians.begin(), -95);
    EXPECT_LE(*meridians.rbegin(), -65);
    EXPECT_GE(*parallels.begin(), 25);
    EXPECT_LE(*parallels.rbegin(), 50);
    for (double lon = -85; lon <= -75; lon += 5)
      for (double lat = 35; lat <= 40; lat += 5)
        EXPECT_LT(Nearest(lines, block.map.ToDrawingPoint(lon, lat)), 2) << lon << " " << lat;
    // Between the lines, no line.
    EXPECT_GT(Nearest(lines, block.map.ToDrawingPoint(-82.5, 37.5)), 500);
  }
}

TEST(Graticule, NoLineEntersAHole) {
  BlockMap block;
  const DrawingRect& e = block.extent;
  const DrawingRect hole{e.minX, e.minX + (e.maxX - e.minX) / 3, e.minY, e.minY + (e.maxY - e.minY) / 3};
  const std::vector<Polyline> lines = BuildGraticule(block.map, e, {hole}, 5);
  ASSERT_FALSE(lines.empty());
  for (const Polyline& line : lines)
    for (const CPoint& p : line)
      EXPECT_FALSE(p.x > hole.minX && p.x < hole.maxX && p.y > hole.minY && p.y < hole.maxY);
  // Outside the hole the lines are still there.
  EXPECT_LT(Nearest(lines, block.map.ToDrawingPoint(-75, 40)), 2);
}

TEST(Graticule, RefusedWithoutACoordinateSystemOrForTooManyLines) {
  const char* const plain =
      "[Map]\nMapName=Plain\nLongLat=No\n\n[AreaLevels]\nName=Part\n\n"
      "[GeoUnit]\nName=One\nAreaStructure=1\n\n[Polygon]\n0 0\n5000 0\n5000 5000\n0 5000\n";
  struct Case {
    std::string crs;
    const char* text;
    double degrees;
    const char* reason;
  };
  for (const Case& c : {Case{"", plain, 10, "coordinate system is unknown"},
                        Case{"", kBlock, 0.01, "take a wider step"}}) {
    SCOPED_TRACE(c.reason);
    BlockMap block(c.crs, c.text);
    try {
      BuildGraticule(block.map, block.extent, {}, c.degrees);
      ADD_FAILURE() << "no error";
    } catch (const vuma::theme::SettingError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// The scene carries the lines, and both back ends draw them over the areas: in the SVG as
// one path in the map, in the PNG a light grey pixel where a meridian crosses the middle of
// an area.
TEST(Graticule, TheSceneHoldsTheLinesAndTheBackEndsDrawThem) {
  BlockMap block;
  vuma::theme::Style style;
  style.graticule = 5;
  const vuma::render::Scene scene = vuma::render::BuildScene(block.map, block.areas, style);
  ASSERT_FALSE(scene.graticule.empty());
  EXPECT_TRUE(vuma::render::BuildScene(block.map, block.areas).graticule.empty());
  const vuma::render::PageLayout layout = vuma::render::LayoutPage(scene, {});
  vuma::render::StringSink svg;
  vuma::render::RenderSvg(scene, layout, svg);
  const std::string text = svg.Bytes();
  const std::size_t group = text.find("<g class=\"graticule\"");
  ASSERT_NE(group, std::string::npos);
  EXPECT_LT(group, text.find("</g>", text.find("<g class=\"map\"")));  // inside the map
  EXPECT_GT(group, text.rfind("class=\"area\""));                      // over the areas
  vuma::render::StringSink png;
  vuma::render::RenderPng(scene, layout, 96, png);
  const rendertest::Png pixels(png.Bytes());
  ASSERT_TRUE(pixels.Ok());
  const CPoint crossing = block.map.ToDrawingPoint(-85, 37.5);
  const CPoint beside = block.map.ToDrawingPoint(-83, 37.5);
  auto at = [&](const CPoint& p) {
    return pixels.At(layout.map.PageX(p.x), layout.map.PageY(p.y));
  };
  EXPECT_EQ(at(beside), 0xFFFFFFu);
  const unsigned grey = at(crossing);
  EXPECT_NE(grey, 0xFFFFFFu);
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);  // a grey
  EXPECT_GT(grey & 0xFF, 0x90u);               // and light
}

}  // namespace
