// The page layout: a long title wraps and shrinks within the page and loses no text, the
// legend covers no area and stays on the page with everything else, it goes beside a tall map
// and below a wide one, a page too small says how tall it must be, and the swatch sheet holds
// every palette.
#include "vumamap/render/page_layout.h"

#include <gtest/gtest.h>

#include <memory>

#include "vumamap/theme/palettes.h"
#include "vumamap/render/render_test_support.h"

namespace {

using namespace vuma::render;
namespace theme = vuma::theme;

constexpr char kLongTitle[] =
    "Percent change of live births between 1974-78 and 1979-84 in the one hundred counties of "
    "North Carolina, from the sudden infant death syndrome records, Supercalifragilisticexpi"
    "alidociousAndOtherWordsTooLongForAnyLine";

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

void ExpectWithin(const Rect& inner, const Rect& outer, const char* what) {
  EXPECT_GE(inner.x, outer.x - 1e-9) << what;
  EXPECT_GE(inner.y, outer.y - 1e-9) << what;
  EXPECT_LE(inner.Right(), outer.Right() + 1e-9) << what;
  EXPECT_LE(inner.Bottom(), outer.Bottom() + 1e-9) << what;
}

TEST(PageLayout, ALongTitleWrapsAndShrinksWithinThePageAndLosesNoText) {
  for (double width : {240.0, 500.0, 1000.0}) {
    SCOPED_TRACE(width);
    Scene scene;
    scene.title = kLongTitle;
    const PageLayout layout = LayoutPage(scene, theme::Page{width});
    const TextBlock& title = layout.title;
    ASSERT_GT(title.lines.size(), 1u);
    EXPECT_GE(title.font.size, 14);
    EXPECT_LT(title.font.size, 22);  // more than two lines at full size: shrunk
    std::string joined;
    double previous = 0;
    for (const TextLine& line : title.lines) {
      EXPECT_GE(line.x, kPageMargin);
      EXPECT_LE(line.x + line.width, width - kPageMargin + 1e-9) << line.text;
      EXPECT_GT(line.baseline, previous);
      previous = line.baseline;
      joined += line.text;
    }
    EXPECT_EQ(WithoutBlanks(kLongTitle), WithoutBlanks(joined));
  }
}

TEST(PageLayout, AShortTitleKeepsOneLineAtFullSize) {
  Scene scene;
  scene.title = "BIR74 - North Carolina SIDS";
  const PageLayout layout = LayoutPage(scene, theme::Page{});
  ASSERT_EQ(1u, layout.title.lines.size());
  EXPECT_EQ(scene.title, layout.title.lines[0].text);
  EXPECT_EQ(22, layout.title.font.size);
}

TEST(PageLayout, TheLegendCoversNoAreaAndEverythingStaysOnThePage) {
  // A county without a value, so that the legend has its no-data row too.
  rendertest::Sample s({"37\t1\tAlamance\t4,672\t13\t", "37\t1\tAlamance\t4,672\tNA\t"});
  theme::Theme theme;
  theme.var1 = "SID74";
  theme.intervals = 7;
  s.map.ApplyTheme(theme);
  theme::Style style;
  style.title = kLongTitle;
  style.subtitle = "Counties, by natural breaks of the sudden infant deaths of 1974-78";
  style.source = "Source: the nc data set of the R package sf";
  style.legendTitle = "Sudden infant deaths, 1974-78, all counties of the state";
  const Scene scene = BuildScene(s.map, s.areas, style);
  ASSERT_EQ(8u, scene.legend.size());
  for (const theme::Page& page : {theme::Page{1000, 0}, theme::Page{600, 0}, theme::Page{300, 0}, theme::Page{400, 900},
                           theme::Page{1200, 500}, theme::Page{700, 700}}) {
    SCOPED_TRACE(std::to_string(page.width) + " x " + std::to_string(page.height));
    const PageLayout layout = LayoutPage(scene, page);
    ASSERT_TRUE(layout.hasMap);
    ASSERT_TRUE(layout.hasLegend);
    if (page.height > 0) {
      EXPECT_EQ(page.height, layout.height);
    }
    const Rect pageBox{kPageMargin, kPageMargin, layout.width - 2 * kPageMargin,
                       layout.height - 2 * kPageMargin};
    const LegendFrame& legend = layout.legend;
    for (const SceneArea& area : scene.areas)
      EXPECT_FALSE(legend.box.Overlaps(rendertest::PageBounds(area, layout.map))) << area.name;
    ExpectWithin(layout.map.box, pageBox, "map");
    ExpectWithin(legend.box, pageBox, "legend");
    ExpectWithin(layout.title.box, pageBox, "title");
    ExpectWithin(layout.source.box, pageBox, "source");
    ASSERT_EQ(scene.legend.size(), legend.entries.size());
    for (const LegendEntry& e : legend.entries) {
      ExpectWithin(e.text.box, legend.box, "entry text");
      for (const Swatch& sw : e.swatches) {
        ExpectWithin(sw.box, legend.box, "swatch");
        EXPECT_LE(sw.box.Right(), e.text.box.x);
      }
    }
    const double top = std::min(layout.map.box.y, legend.box.y);
    const double bottom = std::max(layout.map.box.Bottom(), legend.box.Bottom());
    EXPECT_LE(layout.subtitle.box.Bottom(), top);
    EXPECT_LE(layout.title.box.Bottom(), layout.subtitle.box.y);
    EXPECT_GE(layout.source.box.y, bottom);
  }
}

// A scene of one rectangle, `w` by `h` drawing units, with a five-row legend.
struct RectangleScene {
  std::unique_ptr<CPolygon> ring = std::make_unique<CPolygon>();
  Scene scene;
  RectangleScene(int w, int h) {
    for (const CPoint& p : {CPoint(0, 0), CPoint(w, 0), CPoint(w, -h), CPoint(0, -h)})
      ring->AddPoint(p.x, p.y);
    SceneArea area;
    area.rings = {ring.get()};
    scene.areas.push_back(area);
    scene.legendTitle = "Value";
    for (int i = 0; i < 5; ++i) scene.legend.push_back({0, std::to_string(i) + " to 9", 0, 0, 1});
  }
};

TEST(PageLayout, TheLegendGoesBesideATallMapAndBelowAWideOne) {
  struct Case {
    int w, h;
    theme::Page page;
    bool beside;
  };
  for (const Case& c :
       {Case{1000, 3000, theme::Page{}, true}, Case{3000, 1000, theme::Page{}, false},
        Case{1000, 1000, theme::Page{1000, 500}, true}, Case{1000, 1000, theme::Page{500, 1000}, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + " by " + std::to_string(c.h));
    RectangleScene r(c.w, c.h);
    const PageLayout layout = LayoutPage(r.scene, c.page);
    const Rect& map = layout.map.box;
    const Rect& legend = layout.legend.box;
    if (c.beside) {
      EXPECT_GE(legend.x, map.Right());
      EXPECT_LT(legend.y, map.Bottom());
    } else {
      EXPECT_GE(legend.y, map.Bottom());
    }
    // The map keeps its shape.
    EXPECT_NEAR(double(c.w) / c.h, map.width / map.height, 1e-9);
    EXPECT_DOUBLE_EQ(map.x, layout.map.PageX(0));
    EXPECT_DOUBLE_EQ(map.Bottom(), layout.map.PageY(-c.h));
  }
}

TEST(PageLayout, APageTooSmallSaysHowTallItMustBe) {
  RectangleScene r(1000, 1000);
  try {
    LayoutPage(r.scene, theme::Page{600, 120});
    FAIL() << "no error";
  } catch (const theme::SettingError& e) {
    const std::string what = e.what();
    EXPECT_NE(std::string::npos, what.find("120 pixels tall")) << what;
    const auto at = what.find("at least ");
    ASSERT_NE(std::string::npos, at) << what;
    const double needed = std::stod(what.substr(at + 9));
    EXPECT_NO_THROW(LayoutPage(r.scene, theme::Page{600, needed}));
  }
}

TEST(SwatchSheet, OneRowOfSwatchesPerPaletteWithItsColours) {
  const PageLayout layout = LayoutSwatchSheet(6, theme::Page{});
  ASSERT_EQ(theme::Palettes().size(), layout.legend.entries.size());
  for (std::size_t i = 0; i < theme::Palettes().size(); ++i) {
    const theme::PaletteInfo& p = theme::Palettes()[i];
    const LegendEntry& e = layout.legend.entries[i];
    SCOPED_TRACE(p.name);
    ASSERT_EQ(1u, e.text.lines.size());
    EXPECT_EQ(0u, e.text.lines[0].text.find(p.name));
    std::vector<COLORREF> colors;
    for (const Swatch& sw : e.swatches) colors.push_back(sw.color);
    EXPECT_EQ(theme::PaletteColors(p, 6), colors);
    ExpectWithin(e.text.box, Rect{0, 0, layout.width, layout.height}, "entry");
  }
  EXPECT_THROW(LayoutSwatchSheet(6, theme::Page{1000, 200}), theme::SettingError);
}

}  // namespace
