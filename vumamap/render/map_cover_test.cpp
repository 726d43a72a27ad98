// Whether a box of the page hides part of the map: an area met by an edge, an area holding
// the box whole, the box in a bay of a concave area or in a hole (hiding nothing), and the
// boxes of insets.
#include "vumamap/render/internal/map_cover.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vuma::render::MapFrame;
using vuma::render::Rect;
using vuma::render::Scene;

std::unique_ptr<CPolygon> RingOf(const std::vector<CPoint>& points) {
  auto ring = std::make_unique<CPolygon>();
  for (const CPoint& p : points) ring->AddPoint(p);
  return ring;
}

// An L of drawing points (0,0)..(100,-100) without its bottom right quarter, a square hole
// (10,-10)..(40,-40) in it; drawn at two page pixels a unit from (0, 0), so that a drawing
// point (x, y) lies at page (2x, -2y).
struct LScene {
  std::unique_ptr<CPolygon> outer =
      RingOf({{0, 0}, {100, 0}, {100, -50}, {50, -50}, {50, -100}, {0, -100}});
  std::unique_ptr<CPolygon> hole = RingOf({{10, -10}, {40, -10}, {40, -40}, {10, -40}});
  Scene scene;
  MapFrame map;
  LScene() {
    hole->SetHole(1);
    vuma::render::SceneArea area;
    area.rings = {outer.get(), hole.get()};
    scene.areas.push_back(area);
    map.box = {0, 0, 200, 200};
    map.scale = 2;
  }
};

TEST(MapCover, ABoxHidesAnAreaItMeetsOrLiesInButNotABayOrAHole) {
  const struct {
    Rect box;  // page
    bool covers;
    const char* what;
  } cases[] = {
      {{110, 10, 40, 40}, true, "inside the area, no edge through the box"},
      {{-20, -20, 240, 240}, true, "round the whole area"},
      {{190, 90, 30, 20}, true, "across the right edge"},
      {{199, 99, 2, 2}, true, "round a corner of the area"},
      {{200, 40, 20, 20}, true, "touching the right edge"},
      {{210, 0, 20, 20}, false, "beside the area"},
      {{120, 120, 60, 60}, false, "in the bay of the L, inside its bounds"},
      {{30, 30, 40, 40}, false, "in the hole"},
      {{30, 30, 60, 40}, true, "from the hole across its edge"},
  };
  LScene l;
  for (const auto& c : cases)
    EXPECT_EQ(vuma::render::internal::CoversArea(l.scene, l.map, c.box), c.covers) << c.what;
}

TEST(MapCover, ABoxHidesAnInsetItSharesInnerPointsWith) {
  LScene l;
  l.scene.areas.clear();
  const std::vector<CPoint> corners = {{0, -60}, {40, -60}, {40, -100}, {0, -100}};
  l.scene.insetFrames.push_back(std::make_shared<const vuma::render::Outline>(
      vuma::render::Outline{vuma::render::Ring{corners, false}}));
  const struct {
    Rect box;
    bool covers;
    const char* what;
  } cases[] = {{{10, 130, 20, 20}, true, "inside the inset"},
               {{70, 190, 30, 30}, true, "across its corner"},
               {{-10, 100, 120, 120}, true, "round it"},
               {{80, 130, 20, 20}, false, "touching its right edge"},
               {{100, 130, 20, 20}, false, "beside it"},
               {{10, 60, 20, 20}, false, "above it"}};
  for (const auto& c : cases)
    EXPECT_EQ(vuma::render::internal::CoversInset(l.scene, l.map, c.box), c.covers) << c.what;
}

}  // namespace
