// What is drawn over and instead of the areas: an upper level drawn by its outline, the
// borders of an upper level over a lower one and the levels they may come from, and the
// labels the page layout places, inside their areas and clear of each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vumamap/render/page_layout.h"
#include "vumamap/render/render_test_support.h"
#include "vumamap/render/scene.h"
#include "vumamap/render/svg_writer.h"

namespace {

using namespace vuma::render;
namespace theme = vuma::theme;

TEST(MapLayers, AnUpperLevelIsDrawnByItsOutline) {
  rendertest::Sample s;
  Scene counties = BuildScene(s.map, s.areas);
  for (const SceneArea& a : counties.areas) EXPECT_FALSE(a.outline) << a.name;

  theme::View state;
  state.level = 1;
  const std::vector<CMapOb*> areas = s.map.ApplyView(state);
  const Scene scene = BuildScene(s.map, areas);
  ASSERT_EQ(scene.areas.size(), 1u);
  ASSERT_TRUE(scene.areas[0].outline);
  // The state's border and its islands, fewer rings than its counties have.
  EXPECT_EQ(scene.areas[0].outline->size(), 6u);
  EXPECT_EQ(scene.areas[0].rings.size(), 108u);
}

TEST(MapLayers, BordersOfAnUpperLevelAndTheLevelsTheyMayComeFrom) {
  struct Case {
    const char* name;
    std::string zoom;
    int borders;
    std::size_t drawn;    // borders in the scene; none when refused
    const char* refusal;  // in the message when refused
  };
  const std::vector<Case> cases = {
      {"the state over its counties", "", 1, 1, nullptr},
      {"the whole map over its counties", "", 0, 1, nullptr},
      {"the draw level itself", "", 2, 0, "the level must be from 0 to 1"},
      {"above the zoomed state", "37", 0, 0, "the level must be 1"},
      {"a county zoomed to has no level above its own", "37 95", 1, 0,
       "there is no level above them"},
  };
  for (const Case& c : cases) {
   for (const bool names : {false, true}) {
    SCOPED_TRACE(std::string(c.name) + (names ? " (names)" : " (borders)"));
    rendertest::Sample s;
    theme::View view;
    view.zoom = c.zoom;
    const std::vector<CMapOb*> areas = s.map.ApplyView(view);
    theme::Style style;
    (names ? style.labelLevel : style.borders) = c.borders;
    if (c.refusal) {
      try {
        BuildScene(s.map, areas, style);
        ADD_FAILURE() << "no error";
      } catch (const theme::SettingError& e) {
        EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
      }
      continue;
    }
    const Scene scene = BuildScene(s.map, areas, style);
    if (names) {
      ASSERT_EQ(scene.upperLabels.size(), c.drawn);
      EXPECT_EQ(scene.upperLabels[0].text, c.borders == 1 ? "North Carolina" : "North Carolina SIDS");
      EXPECT_EQ(scene.upperLabels[0].outline->size(), 6u);
      continue;
    }
    ASSERT_EQ(scene.borders.size(), c.drawn);
    EXPECT_EQ(scene.borders[0]->size(), 6u);  // the state's outline: border and islands
    EXPECT_GT(scene.borderWidth, scene.outlineWidth);
   }
  }
}

TEST(MapLayers, TheUpperLevelsNamesLieOverTheCountiesInBoldAndEveryLabelHasAHalo) {
  rendertest::Sample s;
  theme::Style style;
  style.labels = theme::LabelText::kName;
  style.labelLevel = 1;
  const Scene scene = BuildScene(s.map, s.areas, style);
  const PageLayout layout = LayoutPage(scene, theme::Page{1000});
  int states = 0;
  for (const TextBlock& label : layout.labels) {
    ASSERT_TRUE(label.halo) << label.text;
    // Dark text in a light halo, light text in a dark one.
    EXPECT_NE(*label.halo, label.color) << label.text;
    if (label.text != "North Carolina") continue;
    ++states;
    EXPECT_TRUE(label.font.bold);
  }
  EXPECT_EQ(states, 1);
  EXPECT_GT(layout.labels.size(), 5u);  // and counties' names beside it
  // The SVG strokes the halo under the glyphs.
  StringSink sink;
  RenderSvg(scene, layout, sink);
  const std::string svg = sink.Bytes();
  const auto state = svg.find(">North Carolina</text>");
  ASSERT_NE(state, std::string::npos);
  const std::string text = svg.substr(svg.rfind("<text", state), state - svg.rfind("<text", state));
  EXPECT_NE(text.find("paint-order=\"stroke\""), std::string::npos) << text;
  EXPECT_NE(text.find("stroke=\"#ffffff\""), std::string::npos) << text;
}

// Whether the page box lies inside the area: points along its edges are in it.
bool BoxInside(const Rect& box, const SceneArea& area, const MapFrame& frame) {
  for (int k = 0; k <= 8; ++k) {
    const double x = box.x + box.width * k / 8;
    const double y = box.y + box.height * k / 8;
    for (const rendertest::PagePoint p :
         {rendertest::PagePoint{x, box.y}, rendertest::PagePoint{x, box.Bottom()},
          rendertest::PagePoint{box.x, y}, rendertest::PagePoint{box.Right(), y}}) {
      if (!vuma::AreaContains(area.area, rendertest::ToDrawing(frame, p))) return false;
    }
  }
  return true;
}

TEST(MapLayers, LabelsLieInsideTheirAreasAndApartAtEverySize) {
  struct Case {
    double width;
    std::size_t atLeast;  // a larger map has room for more
  };
  for (const Case c : {Case{700, 1}, Case{1000, 15}, Case{2000, 80}}) {
    const double width = c.width;
    SCOPED_TRACE(width);
    rendertest::Sample s;
    theme::Style style;
    style.labels = theme::LabelText::kName;
    const Scene scene = BuildScene(s.map, s.areas, style);
    const PageLayout layout = LayoutPage(scene, theme::Page{width});
    ASSERT_GE(layout.labels.size(), c.atLeast);
    for (std::size_t i = 0; i < layout.labels.size(); ++i) {
      const TextBlock& label = layout.labels[i];
      ASSERT_EQ(label.lines.size(), 1u);
      const SceneArea* owner = nullptr;
      for (const SceneArea& a : scene.areas) {
        if (a.label == label.text) owner = &a;
      }
      ASSERT_NE(owner, nullptr) << label.text;
      EXPECT_TRUE(BoxInside(label.box, *owner, layout.map)) << label.text;
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(label.box.Overlaps(layout.labels[j].box))
            << label.text << " / " << layout.labels[j].text;
    }
  }
}

TEST(MapLayers, LabelsOfValuesLeaveOutAreasWithoutOne) {
  rendertest::Sample s({"37\t1\tAlamance\t4,672\t", "37\t1\tAlamance\tNA\t"});
  s.map.ApplyTheme(theme::Theme());
  theme::Style style;
  style.labels = theme::LabelText::kValue;
  const Scene scene = BuildScene(s.map, s.areas, style);
  for (const SceneArea& a : scene.areas)
    EXPECT_EQ(a.label, a.name == "Alamance" ? std::string() : a.value) << a.name;

  // The unit is the legend heading's, written once: the labels give the numbers alone, the
  // pointer's text the number with its unit.
  theme::Theme rate;
  rate.display.unit = "births";
  s.map.ApplyTheme(rate);
  const Scene withUnit = BuildScene(s.map, s.areas, style);
  for (const SceneArea& a : withUnit.areas) {
    if (a.name == "Alamance") continue;
    EXPECT_EQ(a.value, a.label + " births") << a.name;
    EXPECT_EQ(a.label.find("births"), std::string::npos) << a.name;
  }

  vumatest::BoxRecorder boxes;
  theme::ThematicMap alone;
  alone.Load(VUMAMAP_SAMPLE_DIR "/nc.map", true, 0);
  EXPECT_THROW(BuildScene(alone, alone.ApplyView(theme::View()), style), theme::SettingError);
}

}  // namespace
