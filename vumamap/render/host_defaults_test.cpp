// Tests of the hosts' defaults: the palette a theme completed without colours takes, the
// library's own default scheme beside it, and the outline width that follows the areas' size
// on the page, on small, middling and many-area maps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vumamap/render/outline_width.h"
#include "vumamap/theme/palettes.h"
#include "vumamap/theme/theme_text.h"

namespace {

using namespace vuma::render;
namespace theme = vuma::theme;

TEST(HostDefaults, AThemeWithoutColoursTakesTheDefaultPalette) {
  struct Case {
    const char* name;
    const char* part;  // set before completing; null for none
    const char* value;
    std::string palette;
    int scheme;
  };
  const std::vector<Case> cases = {
      {"nothing given", nullptr, nullptr, theme::kDefaultPalette, CLegend::kSchemeBlues},
      {"a scheme", "scheme", "3", "", CLegend::kSchemeReds},
      {"a palette", "palette", "Greens", "Greens", CLegend::kSchemeBlues},
      {"colours of one's own", "colors", "#ff0000,#00ff00", "", CLegend::kSchemeBlues},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theme::Theme theme;
    theme::View view;
    if (c.part) theme::SetSettingPart(theme, view, c.part, c.value, "--");
    theme::CompleteTheme(theme, false, c.part && std::string(c.part) == "scheme", "--");
    EXPECT_EQ(c.palette, theme.palette);
    EXPECT_EQ(c.scheme, theme.scheme);
  }
  const theme::PaletteInfo* palette = theme::FindPalette(theme::kDefaultPalette);
  ASSERT_NE(nullptr, palette);
  EXPECT_EQ(theme::PaletteKind::kSequential, palette->kind);
  // A theme left as it is keeps the library's own default scheme, and a centre still needs a
  // diverging palette of the user's.
  EXPECT_TRUE(theme::Theme{}.palette.empty());
  EXPECT_EQ(CLegend::kSchemeBlues, theme::Theme{}.scheme);
  theme::Theme centred;
  theme::View view;
  theme::SetSettingPart(centred, view, "center", "0", "--");
  EXPECT_THROW(theme::CompleteTheme(centred, false, false, "--"), theme::SettingError);
}

TEST(HostDefaults, OutlineWidthFollowsTheTypicalAreaOnThePage) {
  EXPECT_DOUBLE_EQ(kDefaultOutlineWidth, OutlineWidthFor(200));
  EXPECT_DOUBLE_EQ(kDefaultOutlineWidth, OutlineWidthFor(kFullOutlineSize));
  EXPECT_DOUBLE_EQ(kDefaultOutlineWidth / 2,
                   OutlineWidthFor((kFullOutlineSize + kNoOutlineSize) / 2));
  EXPECT_EQ(0, OutlineWidthFor(kNoOutlineSize));
  EXPECT_EQ(0, OutlineWidthFor(0));

  // Three maps on a page 1000 drawing units across at one pixel a unit: a hundred counties,
  // three thousand, and twenty-five thousand small areas, each a square of the same size.
  struct MapCase {
    const char* name;
    int areas;
    double width;
  };
  const std::vector<MapCase> maps = {
      {"100 areas, 100 pixels across", 100, kDefaultOutlineWidth},
      {"3,000 areas, 18 pixels across", 3000, kDefaultOutlineWidth * (18 - 3) / 21.0},
      {"25,000 areas, 6 pixels across", 25000, kDefaultOutlineWidth * (6 - 3) / 21.0},
  };
  for (const MapCase& m : maps) {
    SCOPED_TRACE(m.name);
    std::vector<std::unique_ptr<CMapOb>> owned;
    Scene scene;
    scene.outlineWidth = theme::kAutoOutlineWidth;
    const LONG side = m.areas == 100 ? 100 : m.areas == 3000 ? 18 : 6;
    for (int i = 0; i < m.areas; ++i) {
      owned.push_back(std::make_unique<CMapOb>());
      owned.back()->SetBoundRect(CRect(0, side, side, 0));
      SceneArea a;
      a.area = owned.back().get();
      scene.areas.push_back(a);
    }
    // One area much larger (a state's island county) does not move the typical size.
    owned.back()->SetBoundRect(CRect(0, 900, 900, 0));
    EXPECT_DOUBLE_EQ(static_cast<double>(side), TypicalAreaSize(scene, 1.0));
    EXPECT_NEAR(m.width, OutlineWidthOnPage(scene, 1.0), 1e-12);
    // Drawn at half the size, the areas get thinner outlines (or none).
    EXPECT_LE(OutlineWidthOnPage(scene, 0.5), OutlineWidthOnPage(scene, 1.0));
    // A width given is kept.
    scene.outlineWidth = 1.5;
    EXPECT_DOUBLE_EQ(1.5, OutlineWidthOnPage(scene, 0.01));
  }
}

}  // namespace
