// Label placement: where a label goes in shapes whose middle is not inside them, which labels
// are left out, and on the sample's counties that no label overlaps another or leaves its area.
#include "vumamap/render/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vumamap/render/render_test_support.h"

namespace {

using vuma::render::Label;
using vuma::render::LabelRequest;
using vuma::render::Outline;
using vuma::render::PlaceLabels;
using vuma::render::Ring;

using Points = std::vector<CPoint>;

Ring Rect(LONG x0, LONG y0, LONG x1, LONG y1, bool hole = false) {
  return Ring{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, hole};
}

// Even-odd: inside an odd number of the outline's rings.
bool Inside(const Outline& outline, double x, double y) {
  bool in = false;
  for (const Ring& r : outline) {
    const Points& p = r.points;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      if ((p[i].y > y) != (p[j].y > y) &&
          x < p[j].x + (y - p[j].y) * double(p[i].x - p[j].x) / double(p[i].y - p[j].y))
        in = !in;
    }
  }
  return in;
}

// The label's box lies inside its area: points along its edges are inside, and no corner of the
// outline pokes into it.
void ExpectInside(const Label& label, const Outline& outline) {
  const double x0 = label.x - label.width / 2, x1 = label.x + label.width / 2;
  const double y0 = label.y - label.height / 2, y1 = label.y + label.height / 2;
  for (int k = 0; k <= 16; ++k) {
    const double fx = x0 + (x1 - x0) * k / 16, fy = y0 + (y1 - y0) * k / 16;
    EXPECT_TRUE(Inside(outline, fx, y0) && Inside(outline, fx, y1) && Inside(outline, x0, fy) &&
                Inside(outline, x1, fy))
        << label.text;
  }
  for (const Ring& r : outline) {
    for (const CPoint& p : r.points)
      EXPECT_FALSE(p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1) << label.text;
  }
}

void ExpectNoOverlap(const std::vector<Label>& labels) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const Label& a = labels[i];
      const Label& b = labels[j];
      EXPECT_FALSE(std::abs(a.x - b.x) * 2 < a.width + b.width &&
                   std::abs(a.y - b.y) * 2 < a.height + b.height)
          << a.text << " / " << b.text;
    }
  }
}

// Every character 6 pixels wide, a line 12 pixels high.
vuma::render::TextSize Measure(const std::string& text) { return {6.0 * text.size(), 12}; }

// One pixel is one drawing unit.
std::vector<Label> Place(const std::vector<LabelRequest>& requests) {
  return PlaceLabels(requests, 1.0, Measure);
}

TEST(Labels, WhereTheyGoAndWhichAreLeftOut) {
  struct Case {
    const char* name;
    std::vector<Outline> areas;
    std::vector<std::string> texts;
    std::vector<std::size_t> placed;  // requests that get a label
  };
  // A U whose middle is the empty gap between its arms; a frame around a hole.
  const Outline u = {
      Ring{{{0, 0}, {300, 0}, {300, 200}, {200, 200}, {200, 40}, {100, 40}, {100, 200}, {0, 200}},
           false}};
  const Outline frame = {Rect(0, 0, 300, 300), Rect(40, 40, 260, 260, true)};
  const std::vector<Case> cases = {
      {"room enough", {{Rect(0, 0, 200, 40)}}, {"Wake"}, {0}},
      {"too long for the area", {{Rect(0, 0, 40, 40)}}, {"Northampton"}, {}},
      {"too low for the area", {{Rect(0, 0, 400, 10)}}, {"Ash"}, {}},
      {"a U: its arm, not the gap", {u}, {"Ushape"}, {0}},
      {"a frame: in its side, not in its hole", {frame}, {"Ring"}, {0}},
      {"two areas on the same spot: one label",
       {{Rect(0, 0, 200, 40)}, {Rect(0, 0, 200, 40)}},
       {"First", "Second"},
       {0}},
      {"an empty text gets none", {{Rect(0, 0, 200, 40)}}, {""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LabelRequest> requests;
    for (std::size_t i = 0; i < c.areas.size(); ++i)
      requests.push_back({&c.areas[i], {}, c.texts[i]});
    const std::vector<Label> labels = Place(requests);
    std::vector<std::size_t> placed;
    for (const Label& l : labels) {
      placed.push_back(l.request);
      EXPECT_EQ(l.text, c.texts[l.request]);
      ExpectInside(l, c.areas[l.request]);
    }
    EXPECT_EQ(placed, c.placed);
    ExpectNoOverlap(labels);
  }
}

TEST(Labels, TheSampleCountiesKeepTheirLabelsApartAndInside) {
  rendertest::Sample sample;
  CVUMAMap& map = sample.map.Map();
  std::vector<Outline> outlines;
  std::vector<LabelRequest> requests;
  for (CMapOb* county : vuma::AreasAtLevel(&map, 2)) {
    outlines.push_back(vuma::render::DissolvedOutline(*county));
    requests.push_back({nullptr, vuma::RingsOf(county), county->GetName().ToUtf8()});
  }

  std::size_t wide = 0;
  for (const double pagePixels : {1800.0, 900.0, 300.0}) {
    SCOPED_TRACE(pagePixels);
    const std::vector<Label> labels = PlaceLabels(requests, 32000 / pagePixels, Measure);
    for (const Label& l : labels) ExpectInside(l, outlines[l.request]);
    ExpectNoOverlap(labels);
    if (pagePixels == 1800.0) {
      wide = labels.size();
      EXPECT_GT(wide, 60u);
    } else {
      EXPECT_LT(labels.size(), wide);  // a smaller page has room for fewer
    }
  }
}

}  // namespace
