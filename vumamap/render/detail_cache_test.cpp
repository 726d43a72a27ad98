// Drawing at a detail on the sample: the simplified rings are kept per tolerance and made
// anew when the drawing points change; neighbours drawn without outlines on a coloured page
// leave no gap; the borders of an upper level are dissolved from the same simplified rings;
// no detail draws the scene exactly as before.
#include "vumamap/theme/detail_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "vumamap/render/cairo_writer.h"
#include "vumamap/render/png_test_support.h"
#include "vumamap/render/render_test_support.h"
#include "vumamap/render/scene_detail.h"
#include "vumamap/render/svg_writer.h"

namespace {

using namespace vuma::render;
namespace theme = vuma::theme;
using rendertest::PagePoint;

constexpr COLORREF kPage = 0x00FF00FF;  // magenta, in no palette

TEST(DetailCache, KeepsEachToleranceAndStartsAfreshWhenThePointsChange) {
  rendertest::Sample s;
  theme::DetailCache& cache = s.map.Detail();
  const auto first = cache.At(s.map.Map(), 40);
  EXPECT_EQ(first, cache.At(s.map.Map(), 40));
  EXPECT_EQ(first, cache.At(s.map.Map(), 44));  // the same power of the root of 2
  EXPECT_EQ(first->Tolerance(), theme::CachedTolerance(40));
  const auto coarser = cache.At(s.map.Map(), 100);
  EXPECT_NE(first, coarser);
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_LT(coarser->PointsKept(), first->PointsKept());

  CPolygon& ring = *s.areas.front()->GetPoly(0);
  ring.GetPoint(0).x += 1;
  const auto fresh = cache.At(s.map.Map(), 40);
  EXPECT_NE(first, fresh);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_NE(&first->Arcs(), &fresh->Arcs());  // the arcs found again
}

TEST(DetailCache, TolerancesGoDownToPowersOfTheRootOfTwo) {
  EXPECT_EQ(theme::CachedTolerance(0.1), 0.5);
  EXPECT_EQ(theme::CachedTolerance(1), 1);
  EXPECT_DOUBLE_EQ(theme::CachedTolerance(1.5), std::sqrt(2.0));
  EXPECT_EQ(theme::CachedTolerance(2.5), 2);
  EXPECT_EQ(theme::CachedTolerance(32), 32);
}

Scene SampleScene(rendertest::Sample& s, const theme::Style& style) {
  theme::Theme theme;
  theme.var1 = "BIR74";
  theme.palette = "YlGnBu";
  s.map.ApplyTheme(theme);
  return BuildScene(s.map, s.areas, style);
}

TEST(SceneDetail, NeighboursDrawnWithoutOutlinesLeaveNoGap) {
  rendertest::Sample s;
  theme::Style style;
  style.outlineWidth = 0;
  style.background = kPage;
  Scene scene = SampleScene(s, style);
  const PageLayout layout = LayoutPage(scene, theme::Page{800});
  const DetailFacts facts = ApplyDetail(s.map, scene, layout, 6);
  EXPECT_LT(facts.pointsKept * 3, facts.pointsGiven * 2);
  StringSink sink;
  RenderPng(scene, layout, 96, sink);
  const rendertest::Png png(sink.Bytes());
  ASSERT_TRUE(png.Ok());
  // The segments of the simplified rings that two counties share, by their ends.
  std::map<std::pair<std::pair<LONG, LONG>, std::pair<LONG, LONG>>, std::set<const CMapOb*>> owners;
  for (const SceneArea& area : scene.areas) {
    for (const CPolygon* ring : area.rings) {
      const std::vector<CPoint>& pts = *scene.detail->Find(ring);
      for (std::size_t i = 0; i < pts.size(); ++i) {
        std::pair<LONG, LONG> a(pts[i].x, pts[i].y), b(pts[(i + 1) % pts.size()].x, pts[(i + 1) % pts.size()].y);
        owners[a < b ? std::pair(a, b) : std::pair(b, a)].insert(area.area);
      }
    }
  }
  int checked = 0;
  for (const auto& [ends, areas] : owners) {
    if (areas.size() != 2) continue;
    const PagePoint a = rendertest::OnPage(layout.map, CPoint(ends.first.first, ends.first.second));
    const PagePoint b = rendertest::OnPage(layout.map, CPoint(ends.second.first, ends.second.second));
    if (std::hypot(b.x - a.x, b.y - a.y) < 6) continue;
    const PagePoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_NE(kPage, png.At(mid.x, mid.y)) << mid.x << "," << mid.y;
    ++checked;
  }
  EXPECT_GT(checked, 100);

  // Anywhere inside the state, clear of its outer edge by more than the tolerance, a county
  // is drawn.
  const Outline state = DissolvedOutline(*s.map.Map().GetDrawRoot());
  const Rect& box = layout.map.box;
  int inside = 0;
  int gaps = 0;
  for (double y = box.y + 0.5; y < box.Bottom(); y += 2) {
    for (double x = box.x + 0.5; x < box.Right(); x += 2) {
      const PagePoint p{x, y};
      const CPoint d = rendertest::ToDrawing(layout.map, p);
      if (!std::any_of(scene.areas.begin(), scene.areas.end(),
                       [&](const SceneArea& a) { return vuma::AreaContains(a.area, d); }))
        continue;
      double edge = 1e300;
      for (const Ring& ring : state) {
        for (std::size_t i = 0; i < ring.points.size(); ++i)
          edge = std::min(edge, rendertest::SegmentDistance(
                                    p, rendertest::OnPage(layout.map, ring.points[i]),
                                    rendertest::OnPage(layout.map, ring.points[(i + 1) % ring.points.size()])));
      }
      if (edge < 8) continue;
      ++inside;
      if (png.At(x, y) == kPage) ++gaps;
    }
  }
  EXPECT_GT(inside, 10000);
  EXPECT_EQ(gaps, 0);
}

TEST(SceneDetail, BordersAreDissolvedFromTheSimplifiedRings) {
  rendertest::Sample s;
  theme::Style style;
  style.borders = 1;
  Scene scene = SampleScene(s, style);
  const PageLayout layout = LayoutPage(scene, theme::Page{800});
  ApplyDetail(s.map, scene, layout, 2);
  std::set<std::pair<LONG, LONG>> kept;
  for (const SceneArea& area : scene.areas) {
    for (const CPolygon* ring : area.rings) {
      for (const CPoint& p : *scene.detail->Find(ring)) kept.emplace(p.x, p.y);
    }
  }
  ASSERT_EQ(scene.borders.size(), 1u);
  std::size_t points = 0;
  for (const Ring& ring : *scene.borders[0]) {
    for (const CPoint& p : ring.points) {
      EXPECT_TRUE(kept.count({p.x, p.y})) << p.x << "," << p.y;
      ++points;
    }
  }
  EXPECT_GT(points, 50u);
}

TEST(SceneDetail, NoDetailDrawsEveryPointAsBefore) {
  rendertest::Sample s;
  Scene scene = SampleScene(s, theme::Style{});
  const PageLayout layout = LayoutPage(scene, theme::Page{});
  StringSink before;
  RenderSvg(scene, layout, before);
  const DetailFacts facts = ApplyDetail(s.map, scene, layout, 0);
  EXPECT_EQ(facts.tolerance, 0);
  StringSink exact;
  RenderSvg(scene, layout, exact);
  EXPECT_EQ(before.Bytes(), exact.Bytes());
  ApplyDetail(s.map, scene, layout, DefaultDetail(PictureFormat::kSvg, 96));
  StringSink simplified;
  RenderSvg(scene, layout, simplified);
  EXPECT_LT(simplified.Bytes().size(), exact.Bytes().size());
}

// The rings of an SVG path of "M", "L", "l" (pairs after it relative) and "Z", as points.
std::vector<std::vector<CPoint>> ReadPath(const std::string& d) {
  std::vector<std::vector<CPoint>> rings;
  char command = 0;
  std::size_t i = 0;
  CPoint at;
  const auto number = [&]() {
    while (d[i] == ' ' || d[i] == ',') ++i;
    std::size_t used = 0;
    const long long v = std::stoll(d.substr(i), &used);
    i += used;
    return v;
  };
  while (i < d.size()) {
    const char c = d[i];
    if (c == 'M' || c == 'L' || c == 'l' || c == 'Z') {
      command = c;
      ++i;
      continue;
    }
    const long long x = number();
    const long long y = number();
    if (command == 'l') {
      at = CPoint(static_cast<LONG>(at.x + x), static_cast<LONG>(at.y - y));
    } else {
      at = CPoint(static_cast<LONG>(x), static_cast<LONG>(-y));
      if (command == 'M') rings.emplace_back();
    }
    rings.back().push_back(at);
  }
  return rings;
}

TEST(SceneDetail, TheSvgPathsReadBackAsTheSimplifiedRings) {
  rendertest::Sample s;
  Scene scene = SampleScene(s, theme::Style{});
  const PageLayout layout = LayoutPage(scene, theme::Page{});
  ApplyDetail(s.map, scene, layout, 1);
  StringSink svg;
  RenderSvg(scene, layout, svg);
  const std::string& text = svg.Bytes();
  std::size_t at = 0;
  std::size_t area = 0;
  const std::string start = "<path class=\"area\" d=\"";
  while ((at = text.find(start, at)) != std::string::npos) {
    at += start.size();
    const std::string d = text.substr(at, text.find('"', at) - at);
    ASSERT_LT(area, scene.areas.size());
    std::vector<std::vector<CPoint>> expected;
    for (const CPolygon* ring : scene.areas[area].rings) {
      std::vector<CPoint> pts = *scene.detail->Find(ring);
      pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
      expected.push_back(pts);
    }
    EXPECT_EQ(ReadPath(d), expected) << scene.areas[area].name;
    ++area;
  }
  EXPECT_EQ(area, scene.areas.size());
}

}  // namespace
