// The back ends on the sample: the PNG read back has, well inside each county, exactly the
// colour the legend gives its value, the page colour outside the state and the outline colour
// on shared borders, at two resolutions; a PNG too large is refused; a sink that fails stops
// every back end with its own exception; the SVG is the same bytes every time; a PNG drawn in
// bands has the pixels of the PNG drawn whole.
#include "vumamap/render/cairo_writer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/render/internal/png_bands.h"
#include "vumamap/render/picture.h"
#include "vumamap/render/png_test_support.h"
#include "vumamap/render/render_test_support.h"
#include "vumamap/render/svg_writer.h"

namespace {

using namespace vuma::render;
namespace theme = vuma::theme;
using rendertest::PagePoint;
using rendertest::Png;

constexpr COLORREF kOutline = 0x00FF00FF;  // magenta, in no palette
constexpr COLORREF kPage = 0x00E0F0FA;     // a cream page, #faf0e0

Scene SampleScene(rendertest::Sample& s) {
  theme::Theme theme;
  theme.var1 = "BIR74";
  theme.palette = "YlGnBu";
  theme.intervals = 5;
  s.map.ApplyTheme(theme);
  theme::Style style;
  style.outline = kOutline;
  style.outlineWidth = 4;
  style.background = kPage;
  return BuildScene(s.map, s.areas, style);
}

TEST(PngBackEnd, CountiesHaveTheirLegendColourThePageIsOutsideAndBordersAreOutlined) {
  rendertest::Sample s;
  const Scene scene = SampleScene(s);
  const int selected = s.map.Data().GetSelected();
  for (double dpi : {96.0, 192.0}) {
    SCOPED_TRACE(dpi);
    const double k = dpi / 96;
    const PageLayout layout = LayoutPage(scene, theme::Page{800, 0, dpi});
    StringSink sink;
    RenderPng(scene, layout, dpi, sink);
    const Png png(sink.Bytes());
    ASSERT_TRUE(png.Ok());
    EXPECT_EQ(std::lround(layout.width * k), png.Width());
    EXPECT_EQ(std::lround(layout.height * k), png.Height());
    const auto at = [&](PagePoint p) { return png.At(p.x * k, p.y * k); };

    int inside = 0;
    for (const SceneArea& area : scene.areas) {
      // Clear of the outline (2 pixels each side of the border) and of its antialiasing.
      const auto p = rendertest::PointInside(layout.map, area, 4);
      if (!p) continue;
      const double value = area.area->GetAreaData()->GetValue(selected);
      EXPECT_EQ(rendertest::LegendColor(scene.legend, value), at(*p)) << area.name;
      ++inside;
    }
    EXPECT_GT(inside, 60);

    // The page's corners, and the corners of the map's frame, which lie outside the state.
    const Rect& box = layout.map.box;
    int outside = 0;
    for (const PagePoint p :
         {PagePoint{2, 2}, PagePoint{layout.width - 2, layout.height - 2},
          PagePoint{box.x + 1, box.y + 1}, PagePoint{box.Right() - 1, box.y + 1},
          PagePoint{box.x + 1, box.Bottom() - 1}, PagePoint{box.Right() - 1, box.Bottom() - 1}}) {
      const bool inArea = std::any_of(scene.areas.begin(), scene.areas.end(), [&](const auto& a) {
        return vuma::AreaContains(a.area, rendertest::ToDrawing(layout.map, p));
      });
      if (inArea || rendertest::EdgeDistance(scene, layout.map, p) < 4) continue;
      EXPECT_EQ(kPage, at(p)) << p.x << "," << p.y;
      ++outside;
    }
    EXPECT_GE(outside, 4);

    const auto borders = rendertest::SharedBorderPoints(scene, layout.map, 10);
    EXPECT_GT(borders.size(), 20u);
    for (const PagePoint p : borders) EXPECT_EQ(kOutline, at(p)) << p.x << "," << p.y;
  }
}

TEST(PngBackEnd, RefusesAPictureLargerThanAPngHolds) {
  rendertest::Sample s;
  const Scene scene = SampleScene(s);
  const PageLayout layout = LayoutPage(scene, theme::Page{20000, 0, 96});
  StringSink sink;
  EXPECT_THROW(RenderPng(scene, layout, 600, sink), theme::SettingError);
  EXPECT_TRUE(sink.Bytes().empty());
}

// Fails on its n-th write, as a full disk would.
class FailingSink : public OutputSink {
 public:
  explicit FailingSink(int failAt) : m_failAt(failAt) {}
  void Write(const char*, std::size_t) override {
    if (++m_writes == m_failAt) throw std::ios_base::failure("disk full");
  }
  int Writes() const { return m_writes; }

 private:
  int m_failAt;
  int m_writes = 0;
};

TEST(BackEnds, AFailingSinkStopsThePictureWithItsOwnException) {
  rendertest::Sample s;
  const Scene scene = SampleScene(s);
  const PageLayout layout = LayoutPage(scene, theme::Page{});
  for (PictureFormat format : {PictureFormat::kSvg, PictureFormat::kPng, PictureFormat::kPdf}) {
    SCOPED_TRACE(static_cast<int>(format));
    for (int failAt : {1, 3}) {
      FailingSink sink(failAt);
      EXPECT_THROW(RenderPicture(scene, layout, format, 96, sink), std::ios_base::failure);
      EXPECT_EQ(failAt, sink.Writes());
    }
  }
}

TEST(SvgBackEnd, WritesAsItGoesTheSameBytesEveryTime) {
  rendertest::Sample s;
  const Scene scene = SampleScene(s);
  const PageLayout layout = LayoutPage(scene, theme::Page{});
  FailingSink counter(-1);
  RenderSvg(scene, layout, counter);
  EXPECT_GT(counter.Writes(), static_cast<int>(scene.areas.size()));
  StringSink a;
  StringSink b;
  RenderSvg(scene, layout, a);
  RenderSvg(scene, LayoutPage(scene, theme::Page{}), b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  EXPECT_NE(std::string::npos, a.Bytes().find("<title>" + XmlEscape(scene.title) + "</title>"));
}

// A map of many small areas: a grid of districts, 25 to a region, in longitude and latitude
// (so that it has a scale bar), every edge bent at its middle and every point moved a little,
// the same points on both sides of an edge.
class GridMap {
 public:
  static constexpr int kColumns = 40;
  static constexpr int kRows = 30;
  static constexpr int kRegionSide = 5;

  GridMap() {
    dir.Write("grid.map", MapText());
    map.Load(dir.Write("grid.mdf", DataText()), true, 0);
  }

  vumatest::BoxRecorder boxes;
  vumatest::TempDir dir;
  theme::ThematicMap map;

 private:
  // Point (i, j) of the grid at half a district's spacing: corners at even i and j.
  static std::string Point(int i, int j) {
    const std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^
                            static_cast<std::uint32_t>(j) * 19349663u;
    const double dx = static_cast<double>(h % 1000) / 1000 - 0.5;
    const double dy = static_cast<double>(h / 1000 % 1000) / 1000 - 0.5;
    return std::to_string(-100 + 0.05 * (i + 0.6 * dx)) + " " +
           std::to_string(30 + 0.05 * (j + 0.6 * dy)) + "\n";
  }

  static int Region(int c, int r) { return r / kRegionSide * (kColumns / kRegionSide) + c / kRegionSide; }
  static int Unit(int c, int r) { return r % kRegionSide * kRegionSide + c % kRegionSide; }

  static std::string MapText() {
    std::string text = "[Map]\nVersion=Tamlo 7.0\nMapName=Grid\nLongLat=Yes\n"
                       "[AreaLevels]\nName=Region\nName=District\n";
    const int regions = kColumns / kRegionSide * (kRows / kRegionSide);
    for (int g = 0; g < regions; ++g) {
      text += "[GeoGroup]\nName=Region " + std::to_string(g) + "\nAreaStructure=" +
              std::to_string(g + 1) + "\n";
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
          if (Region(c, r) != g) continue;
          text += "[GeoUnit]\nName=D" + std::to_string(c) + "." + std::to_string(r) +
                  "\nAreaStructure=" + std::to_string(g + 1) + " " +
                  std::to_string(Unit(c, r) + 1) + "\n[Polygon]\n";
          const int i = 2 * c;
          const int j = 2 * r;
          for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2},
                                       {0, 2}, {0, 1}})
            text += Point(i + di, j + dj);
        }
      }
      text += "[EndGroup]\n";
    }
    return text;
  }

  static std::string DataText() {
    std::string text =
        "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=grid\nAreaLevels=2\nVariables=1\n"
        "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n[Data]\nRegion\tDistrict\t"
        "Name\tV\n";
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c)
        text += std::to_string(Region(c, r) + 1) + "\t" + std::to_string(Unit(c, r) + 1) +
                "\t~\t" + std::to_string((c * 7 + r * 13) % 50) + "\n";
    }
    return text;
  }
};

// Everything a page may show: title, subtitle, source, legend, scale bar, graticule, the
// regions' borders, the districts' names and the regions' names over them.
theme::Style FullPageStyle() {
  theme::Style style;
  style.title = "Bands";
  style.subtitle = "drawn whole and in bands";
  style.source = "Source: made up for the test, with a line long enough to be wrapped";
  style.borders = 1;
  style.labels = theme::LabelText::kName;
  style.labelLevel = 1;
  style.scaleBar = theme::DistanceUnit::kKilometre;
  style.graticule = 0.5;
  return style;
}

std::string Pixels(const StringSink& sink, int& height) {
  const Png png(sink.Bytes());
  EXPECT_TRUE(png.Ok());
  height = png.Height();
  std::string pixels;
  for (int y = 0; y < png.Height(); ++y) pixels += png.Row(y);
  return pixels;
}

// The pictures' first row that differs, -1 when none does.
int FirstDifferentRow(const std::string& a, const std::string& b, int height) {
  const std::size_t row = a.size() / static_cast<std::size_t>(std::max(height, 1));
  for (int y = 0; y < height; ++y) {
    if (a.compare(y * row, row, b, y * row, row) != 0) return y;
  }
  return -1;
}

TEST(PngBands, EveryBandingDrawsThePixelsOfThePictureDrawnWhole) {
  rendertest::Sample nc;
  GridMap grid;
  theme::View view;
  view.mapCoordinates = true;
  const std::vector<CMapOb*> ncAreas = nc.map.ApplyView(view);
  const std::vector<CMapOb*> gridAreas = grid.map.ApplyView(view);
  theme::Theme theme;
  theme.intervals = 5;
  nc.map.ApplyTheme(theme);
  grid.map.ApplyTheme(theme);
  const theme::Style style = FullPageStyle();
  theme::Style noOutline = style;
  noOutline.outlineWidth = 0;  // drawn without antialiasing
  const struct {
    const char* name;
    theme::ThematicMap& map;
    const std::vector<CMapOb*>& areas;
    const theme::Style& style;
    double dpi;
  } cases[] = {{"sample", nc.map, ncAreas, style, 96},
               {"sample at 150 dpi", nc.map, ncAreas, style, 150},
               {"grid", grid.map, gridAreas, style, 96},
               {"grid at 200 dpi", grid.map, gridAreas, style, 200},
               {"grid without outlines", grid.map, gridAreas, noOutline, 96}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Scene scene = BuildScene(c.map, c.areas, c.style);
    const PageLayout layout = LayoutPage(scene, theme::Page{1000, 0, c.dpi});
    ASSERT_TRUE(layout.hasScaleBar && layout.hasLegend && !layout.labels.empty());
    ASSERT_FALSE(scene.borders.empty());
    ASSERT_FALSE(scene.graticule.empty());
    StringSink whole;
    internal::RenderPngInBands(scene, layout, c.dpi, 1, whole);
    int height = 0;
    const std::string expected = Pixels(whole, height);
    for (int bands : {2, 7, 64}) {
      SCOPED_TRACE(bands);
      StringSink banded;
      internal::RenderPngInBands(scene, layout, c.dpi, bands, banded);
      int bandedHeight = 0;
      const std::string pixels = Pixels(banded, bandedHeight);
      ASSERT_EQ(height, bandedHeight);
      EXPECT_EQ(-1, FirstDifferentRow(expected, pixels, height)) << "of " << height << " rows";
    }
  }
}

TEST(PictureFormats, ChosenByTheExtensionInAnyCase) {
  EXPECT_EQ(PictureFormat::kSvg, PictureFormatOf("a/b.svg"));
  EXPECT_EQ(PictureFormat::kPng, PictureFormatOf("map.PNG"));
  EXPECT_EQ(PictureFormat::kPdf, PictureFormatOf("x.y.Pdf"));
  for (const char* path : {"map", "map.jpg", "png", "dir.png/map", "map.svg.gz", ""}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(PictureFormatOf(path).has_value());
  }
}

}  // namespace
