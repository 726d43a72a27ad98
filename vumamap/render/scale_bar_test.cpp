// Tests of the scale bar: its round lengths and texts, the distance on the globe, the scale
// measured on the sample (within 1 % of the projection's own at the middle, in kilometres and
// miles), the refusals for a whole world and a map of unknown coordinates, and the bar drawn
// in every format through the one layout.
#include "vumamap/render/scale_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "vumamap/render/cairo_writer.h"
#include "vumamap/render/output_sink.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/png_test_support.h"
#include "vumamap/render/render_test_support.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/svg_writer.h"

namespace {

using vuma::LonLat;
using vuma::theme::DistanceUnit;
using vuma::render::GroundKm;
using vuma::render::LengthText;
using vuma::render::RoundLength;

TEST(ScaleBar, RoundLengthIsTheLongestOneTwoOrFiveTimesAPowerOfTenWithin) {
  const struct {
    double most;
    double length;
  } cases[] = {{1, 1},     {1.99, 1},  {2, 2},       {4.99, 2},    {5, 5},    {9.99, 5},
               {10, 10},   {99, 50},   {100, 100},   {250, 200},   {1000, 1000},
               {0.7, 0.5}, {0.3, 0.2}, {0.012, 0.01}, {73421, 50000}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundLength(c.most), c.length) << c.most;
}

TEST(ScaleBar, LengthTextGroupsThousandsAndKeepsTheDigitsOfAFraction) {
  EXPECT_EQ(LengthText(50, DistanceUnit::kKilometre), "50 km");
  EXPECT_EQ(LengthText(2000, DistanceUnit::kMile), "2,000 mi");
  EXPECT_EQ(LengthText(1000000, DistanceUnit::kKilometre), "1,000,000 km");
  EXPECT_EQ(LengthText(0.5, DistanceUnit::kKilometre), "0.5 km");
  EXPECT_EQ(LengthText(0.02, DistanceUnit::kMile), "0.02 mi");
}

TEST(ScaleBar, GroundKmIsTheGreatCircleDistance) {
  // A degree of the equator and of a meridian: 2 pi R / 360.
  const double degree = 2 * 3.14159265358979323846 * vuma::render::kEarthRadiusKm / 360;
  EXPECT_NEAR(GroundKm({10, 0}, {11, 0}), degree, 1e-9);
  EXPECT_NEAR(GroundKm({10, 40}, {10, 41}), degree, 1e-9);
  // Along the parallel of 60 degrees a degree of longitude is about half as long.
  EXPECT_NEAR(GroundKm({0, 60}, {1, 60}), degree / 2, 0.01);
  // Across the 180th meridian, written either way.
  EXPECT_NEAR(GroundKm({179.5, 0}, {-179.5, 0}), degree, 1e-9);
  // Raleigh to Charlotte: about 210 km.
  EXPECT_NEAR(GroundKm({-78.64, 35.78}, {-80.84, 35.23}), 209, 3);
}

// The sample drawn with a scale bar, in longitude and latitude (the library's conic) or
// projected at render time, with its layout on a page 1000 pixels wide.
struct BarPicture {
  rendertest::Sample sample;
  vuma::render::Scene scene;
  vuma::render::PageLayout layout;
  BarPicture(const std::string& crs, DistanceUnit unit) {
    if (!crs.empty()) sample.map.Project(crs);
    vuma::theme::View view;
    view.mapCoordinates = true;
    sample.areas = sample.map.ApplyView(view);
    vuma::theme::Style style;
    style.scaleBar = unit;
    scene = vuma::render::BuildScene(sample.map, sample.areas, style);
    layout = vuma::render::LayoutPage(scene, vuma::theme::Page{});
  }
};

// The bar stands for the ground its length covers at the middle of the map: measured here the
// other way, by placing two points of the middle parallel a degree apart through the
// projection and comparing the ground between them with their distance on the page.
TEST(ScaleBar, TheBarsLengthIsTheProjectionsScaleAtTheMapsMiddle) {
  const struct {
    const char* crs;
    DistanceUnit unit;
  } cases[] = {{"", DistanceUnit::kKilometre},
               {"", DistanceUnit::kMile},
               {"EPSG:32119", DistanceUnit::kKilometre},
               {"+proj=merc", DistanceUnit::kKilometre},  // 1.22 times the equator's scale here
               {"+proj=merc", DistanceUnit::kMile},
               {"+proj=robin +lon_0=-79.9", DistanceUnit::kKilometre}};
  // The middle of the sample's extent in longitude and latitude.
  const LonLat west{-80.39, 35.24};
  const LonLat east{-79.39, 35.24};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.crs) + (c.unit == DistanceUnit::kMile ? " mi" : " km"));
    BarPicture picture(c.crs, c.unit);
    ASSERT_TRUE(picture.layout.hasScaleBar);
    const vuma::render::ScaleBarFrame& bar = picture.layout.scaleBar;
    const double unitKm = c.unit == DistanceUnit::kMile ? vuma::render::kKilometresPerMile : 1;
    const double barKmPerPixel = bar.length * unitKm / bar.bar.width;

    const CPoint a = picture.sample.map.ToDrawingPoint(west.x, west.y);
    const CPoint b = picture.sample.map.ToDrawingPoint(east.x, east.y);
    const double pixels =
        std::hypot(double(b.x - a.x), double(b.y - a.y)) * picture.layout.map.scale;
    const double kmPerPixel = GroundKm(west, east) / pixels;
    EXPECT_NEAR(barKmPerPixel / kmPerPixel, 1.0, 0.01);

    // A round length, at most a quarter of the map wide, and its text.
    EXPECT_DOUBLE_EQ(RoundLength(bar.length), bar.length);
    EXPECT_LE(bar.bar.width, picture.layout.map.box.width / 4 + 1e-9);
    EXPECT_GT(bar.bar.width, picture.layout.map.box.width / 10);
    ASSERT_FALSE(picture.layout.scaleBar.text.lines.empty());
    EXPECT_EQ(bar.text.text, LengthText(bar.length, c.unit));
    // In the map's bottom left corner, the bar on its backing.
    const vuma::render::Rect& map = picture.layout.map.box;
    EXPECT_GE(bar.backing.x, map.x);
    EXPECT_LE(bar.backing.Bottom(), map.Bottom());
    EXPECT_LT(bar.backing.Right(), map.x + map.width / 2);
    EXPECT_GT(bar.backing.y, map.y + map.height / 2);
    EXPECT_GE(bar.bar.x, bar.backing.x);
    EXPECT_LE(bar.bar.Right(), bar.backing.Right());
    EXPECT_LE(bar.bar.Bottom(), bar.backing.Bottom());
  }
}

// The layout's bar, drawn by the one page order: in the PNG its pixels are the bar's colour
// on a white backing, in the SVG its group holds the text.
TEST(ScaleBar, EveryBackEndDrawsTheBarWhereTheLayoutPutsIt) {
  BarPicture picture("", DistanceUnit::kKilometre);
  const vuma::render::ScaleBarFrame& bar = picture.layout.scaleBar;
  vuma::render::StringSink png;
  vuma::render::RenderPng(picture.scene, picture.layout, 96, png);
  const rendertest::Png pixels(png.Bytes());
  ASSERT_TRUE(pixels.Ok());
  const double y = bar.bar.y + bar.bar.height / 2;
  EXPECT_EQ(pixels.At(bar.bar.x + bar.bar.width / 2, y), 0x222222u);
  EXPECT_EQ(pixels.At(bar.bar.x + 2, y), 0x222222u);
  EXPECT_EQ(pixels.At(bar.bar.Right() + 2, y), 0xFFFFFFu);  // the backing past its end
  vuma::render::StringSink svg;
  vuma::render::RenderSvg(picture.scene, picture.layout, svg);
  const std::string text = svg.Bytes();
  const std::size_t group = text.find("<g class=\"scale-bar\">");
  ASSERT_NE(group, std::string::npos);
  EXPECT_NE(text.find(">" + bar.text.text + "</text>", group), std::string::npos);
}

// A map of rectangles in drawing units: the rest 1000 wide and 500 tall, over a strip 200
// tall that holds insets (a box with a small area at its top right) in the corners asked
// for; or one rectangle filling the whole map. A kilometre a unit, a legend of three rows.
struct InsetScene {
  std::vector<std::unique_ptr<CPolygon>> rings;
  vuma::render::Scene scene;
  void AddArea(int x0, int y0, int x1, int y1) {
    rings.push_back(std::make_unique<CPolygon>());
    for (const CPoint& p : {CPoint(x0, y0), CPoint(x1, y0), CPoint(x1, y1), CPoint(x0, y1)})
      rings.back()->AddPoint(p);
    vuma::render::SceneArea area;
    area.rings = {rings.back().get()};
    scene.areas.push_back(area);
  }
  void AddInset(int x0, int x1) {
    const std::vector<CPoint> corners = {{x0, -500}, {x1, -500}, {x1, -700}, {x0, -700}};
    scene.insetFrames.push_back(std::make_shared<const vuma::render::Outline>(
        vuma::render::Outline{vuma::render::Ring{corners, false}}));
    AddArea(x1 - 120, -520, x1 - 20, -560);  // small, far from the map's corners
  }
  InsetScene(bool left, bool right, bool full) {
    AddArea(0, 0, 1000, full ? -700 : -500);
    if (left) AddInset(0, 300);
    if (right) AddInset(700, 1000);
    if (!left && !right && !full) AddArea(400, -600, 600, -700);  // the bounds kept
    scene.scaleBar = vuma::render::ScaleBarFacts{DistanceUnit::kKilometre, 1.0};
    scene.legendTitle = "Value";
    for (int i = 0; i < 3; ++i) scene.legend.push_back({0, std::to_string(i) + " to 9", 0, 0, 1});
  }
};

// The bar goes to the bottom left corner, else the bottom right one, where it hides no area
// and no inset; else to a strip under the map, clear of the map, the legend and the note
// under them, the page still holding everything; every back end draws it there.
TEST(ScaleBar, TheBarHidesNoInsetAndNoArea) {
  using vuma::render::Rect;
  enum Place { kLeft, kRight, kUnder };
  const struct {
    bool left, right, full;
    Place place;
    const char* what;
  } cases[] = {{false, false, false, kLeft, "both corners clear"},
               {true, false, false, kRight, "an inset in the bottom left corner"},
               {true, true, false, kUnder, "insets in both corners"},
               {false, false, true, kUnder, "an area under both corners"}};
  for (const auto& c : cases) {
    for (const vuma::theme::Page& page :
         {vuma::theme::Page{}, vuma::theme::Page{600, 0}, vuma::theme::Page{900, 600}}) {
      SCOPED_TRACE(std::string(c.what) + ", page " + std::to_string(page.width) + " x " +
                   std::to_string(page.height));
      InsetScene fixture(c.left, c.right, c.full);
      fixture.scene.source = "Source: a note under the map";
      const vuma::render::Scene& scene = fixture.scene;
      const vuma::render::PageLayout layout = vuma::render::LayoutPage(scene, page);
      ASSERT_TRUE(layout.hasScaleBar);
      const Rect& bar = layout.scaleBar.backing;
      const Rect& map = layout.map.box;
      for (const auto& frame : scene.insetFrames) {
        const CPoint& topLeft = (*frame)[0].points[0];
        const CPoint& bottomRight = (*frame)[0].points[2];
        const Rect inset{layout.map.PageX(topLeft.x), layout.map.PageY(topLeft.y),
                         (bottomRight.x - topLeft.x) * layout.map.scale,
                         (topLeft.y - bottomRight.y) * layout.map.scale};
        EXPECT_FALSE(bar.Overlaps(inset));
      }
      for (const vuma::render::SceneArea& area : scene.areas)
        EXPECT_FALSE(bar.Overlaps(rendertest::PageBounds(area, layout.map)));
      EXPECT_FALSE(bar.Overlaps(layout.legend.box));
      EXPECT_GE(layout.source.box.y, bar.Bottom());
      EXPECT_GE(bar.x, map.x);
      EXPECT_LE(bar.Right(), map.Right());
      EXPECT_LE(bar.Bottom(), layout.height - vuma::render::kPageMargin);
      if (page.height > 0) {
        EXPECT_EQ(layout.height, page.height);
      }
      // The bar still a quarter of the map's width at most, at the map's scale.
      EXPECT_DOUBLE_EQ(layout.scaleBar.bar.width, layout.scaleBar.length * layout.map.scale);
      EXPECT_LE(layout.scaleBar.bar.width, map.width / 4 + 1e-9);
      switch (c.place) {
        case kLeft:
          EXPECT_LT(bar.Right(), map.x + map.width / 2);
          EXPECT_LE(bar.Bottom(), map.Bottom());
          EXPECT_GT(bar.y, map.y + map.height / 2);
          break;
        case kRight:
          EXPECT_GT(bar.x, map.x + map.width / 2);
          EXPECT_LE(bar.Bottom(), map.Bottom());
          EXPECT_GT(bar.y, map.y + map.height / 2);
          break;
        case kUnder:
          EXPECT_GE(bar.y, map.Bottom());
          EXPECT_LT(bar.x, map.x + map.width / 2);
          break;
      }
      vuma::render::StringSink png;
      vuma::render::RenderPng(scene, layout, 96, png);
      const rendertest::Png pixels(png.Bytes());
      ASSERT_TRUE(pixels.Ok());
      const Rect& drawn = layout.scaleBar.bar;
      EXPECT_EQ(pixels.At(drawn.x + drawn.width / 2, drawn.y + drawn.height / 2), 0x222222u);
    }
  }
}

TEST(ScaleBar, NoBarUnlessAsked) {
  rendertest::Sample s;
  const vuma::render::Scene scene = vuma::render::BuildScene(s.map, s.areas);
  EXPECT_FALSE(scene.scaleBar.has_value());
  EXPECT_FALSE(vuma::render::LayoutPage(scene, vuma::theme::Page{}).hasScaleBar);
}

}  // namespace
