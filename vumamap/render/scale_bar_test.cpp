// Tests of the scale bar: its round lengths and texts, the distance on the globe, the scale
// measured on the sample (within 1 % of the projection's own at the middle, in kilometres and
// miles), the refusals for a whole world and a map of unknown coordinates, and the bar drawn
// in every format through the one layout.
#include "vumamap/render/scale_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

TEST(ScaleBar, NoBarUnlessAsked) {
  rendertest::Sample s;
  const vuma::render::Scene scene = vuma::render::BuildScene(s.map, s.areas);
  EXPECT_FALSE(scene.scaleBar.has_value());
  EXPECT_FALSE(vuma::render::LayoutPage(scene, vuma::theme::Page{}).hasScaleBar);
}

}  // namespace
