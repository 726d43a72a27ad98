// The back ends on the sample: the PNG read back has, well inside each county, exactly the
// colour the legend gives its value, the page colour outside the state and the outline colour
// on shared borders, at two resolutions; a PNG too large is refused; a sink that fails stops
// every back end with its own exception; the SVG is the same bytes every time.
#include "vumamap/render/cairo_writer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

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
