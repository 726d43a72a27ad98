// The SVG back end: its text escaping (markup escaped, control characters dropped, whatever
// is not UTF-8 replaced, so that the picture stays well-formed XML whatever a title or a name
// holds) and the paths of the areas.
#include "vumamap/render/svg_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using vuma::render::Scene;
using vuma::render::SceneArea;

using vuma::render::XmlEscape;

constexpr char kBad[] = "\xEF\xBF\xBD";  // U+FFFD

TEST(SvgText, KeepsWellFormedUtf8AndReplacesEveryOtherByte) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"C\xC3\xB4te \xE2\x82\xAC \xF0\x9D\x84\x9E", "C\xC3\xB4te \xE2\x82\xAC \xF0\x9D\x84\x9E"},
      {"a\x80z", std::string("a") + kBad + "z"},                     // stray continuation
      {"\xE2\x82", std::string(kBad) + kBad},                        // cut short
      {"\xC0\xAF", std::string(kBad) + kBad},                        // overlong '/'
      {"\xE0\x80\xAF", std::string(kBad) + kBad + kBad},             // overlong, 3 bytes
      {"\xED\xA0\x80", std::string(kBad) + kBad + kBad},             // a surrogate
      {"\xF4\x90\x80\x80", std::string(kBad) + kBad + kBad + kBad},  // past U+10FFFF
      {"\xFF\xFE", std::string(kBad) + kBad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, XmlEscape(c.in));
  }
}

TEST(SvgText, EscapesMarkupAndDropsControlCharacters) {
  EXPECT_EQ("a &lt;b&gt; &amp; &quot;c&apos; d\te\nf", XmlEscape("a <b> & \"c' d\te\nf\x01\x1f"));
}

// Scenes of areas with the given rings, and the polygons they point at.
struct Rings {
  std::vector<std::unique_ptr<CPolygon>> polygons;
  Scene scene;

  void AddArea(const std::vector<std::vector<CPoint>>& rings) {
    SceneArea area;
    for (const std::vector<CPoint>& points : rings) {
      polygons.push_back(std::make_unique<CPolygon>());
      for (const CPoint& p : points) polygons.back()->AddPoint(p);
      area.rings.push_back(polygons.back().get());
    }
    area.tooltip = "t";
    scene.areas.push_back(std::move(area));
  }

  std::string Svg() {
    vuma::render::StringSink sink;
    vuma::render::RenderSvg(scene, vuma::render::LayoutPage(scene, vuma::theme::Page{}), sink);
    return sink.Bytes();
  }
};

// A path holds each ring's points from M to Z, y negated, a point that repeats the one before
// it left out; an area without points draws nothing.
TEST(SvgPaths, EveryRingFromMoveToClose) {
  struct Case {
    const char* what;
    std::vector<std::vector<CPoint>> rings;
    std::string d;  // empty: no path
  };
  const std::vector<Case> cases = {
      {"one ring", {{{0, 0}, {10, -20}, {30, -5}}}, "M0,0L10,20L30,5Z"},
      {"repeated points", {{{1, -1}, {1, -1}, {2, -2}, {2, -2}, {1, -1}}}, "M1,1L2,2L1,1Z"},
      {"two rings, one empty", {{{5, -5}}, {}, {{7, 0}, {8, 1}}}, "M5,5ZM7,0L8,-1Z"},
      {"the ends of the range",
       {{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}},
       "M-2147483648,2147483648L2147483647,-2147483647Z"},
      {"no points", {{}, {}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rings r;
    r.AddArea({{{0, 0}, {100, -100}}});  // an area that gives the map its extent
    r.AddArea(c.rings);
    const std::string svg = r.Svg();
    const std::size_t paths = svg.find("<path class=\"area\" d=\"M0,0L100,100Z\"");
    ASSERT_NE(std::string::npos, paths);
    const std::size_t second = svg.find("<path class=\"area\" d=\"", paths + 1);
    if (c.d.empty()) {
      EXPECT_EQ(std::string::npos, second);
    } else {
      ASSERT_NE(std::string::npos, second);
      const std::string head = "<path class=\"area\" d=\"";
      EXPECT_EQ(c.d + "\"", svg.substr(second + head.size(), c.d.size() + 1));
    }
  }
}

}  // namespace
