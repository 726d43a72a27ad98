// Insets: the text of an inset, and a composite of a country whose far parts are moved into
// boxes: the rest fills the frame, each moved area lies in its box, and points of a moved area
// are placed where it is drawn.
#include "vumamap/theme/insets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "tests/support/test_support.h"
#include "vumamap/render/page_layout.h"
#include "vumamap/render/scene.h"
#include "vumamap/theme/thematic_map.h"

namespace {

using vuma::theme::Inset;
using vuma::theme::ParseInset;
using vuma::theme::SettingError;
using vuma::theme::ThematicMap;
using vuma::theme::View;

TEST(ParseInset, ReadsTheAreasAndTheBox) {
  const Inset one = ParseInset("02@0,0.7,0.3");
  EXPECT_EQ(one.areas, std::vector<std::string>{"02"});
  EXPECT_DOUBLE_EQ(one.x, 0);
  EXPECT_DOUBLE_EQ(one.y, 0.7);
  EXPECT_DOUBLE_EQ(one.width, 0.3);
  const Inset two = ParseInset("37 1+Texas/Travis@0.5,0.25,1");
  EXPECT_EQ(two.areas, (std::vector<std::string>{"37 1", "Texas/Travis"}));
}

TEST(ParseInset, RefusesWhatIsNotAnInset) {
  struct Case {
    const char* text;
    const char* reason;
  };
  for (const Case c : {Case{"02", "CODES@X,Y,W"}, Case{"@0,0,0.5", "CODES@X,Y,W"},
                       Case{"02@0,0.5", "three fractions"}, Case{"02@0,x,0.5", "not a number"},
                       Case{"02@1,0,0.5", "within the map"}, Case{"02@0,-0.1,0.5", "within"},
                       Case{"02@0,0,0", "above 0"}, Case{"02@0,0,1.5", "at most 1"},
                       Case{"02++15@0,0,0.5", "an empty area"}}) {
    SCOPED_TRACE(c.text);
    try {
      ParseInset(c.text);
      FAIL() << "no error";
    } catch (const SettingError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// A country of three parts: a block of states, a large area far to the north-west whose
// islands run past the 180th meridian, and islands in the middle of the ocean; codes as FIPS.
const char* const kCountry =
    "[Map]\nMapName=Country\nLongLat=Yes\n\n[AreaLevels]\nName=State\n\n"
    "[GeoUnit]\nName=Block\nAreaStructure=1\n\n[Polygon]\n"
    "-120 25\n-70 25\n-70 49\n-120 49\n\n"
    "[GeoUnit]\nName=North\nAreaStructure=2\n\n[Polygon]\n"
    "-168 55\n-141 55\n-141 70\n-168 70\n\n[Polygon]\n"
    "172 51\n179.5 51\n179.5 53\n172 53\n\n"
    "[GeoUnit]\nName=Islands\nAreaStructure=15\n\n[Polygon]\n"
    "-160 19\n-155 19\n-155 22\n-160 22\n";

struct Extent {
  LONG minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
};

Extent ExtentOf(const CMapOb& area) {
  Extent e;
  for (const CPolygon* ring : vuma::RingsOf(&area)) {
    for (int i = 0; i < ring->GetSize(); ++i) {
      const CPoint& p = ring->GetPoint(i);
      e.minX = std::min(e.minX, p.x);
      e.maxX = std::max(e.maxX, p.x);
      e.minY = std::min(e.minY, p.y);
      e.maxY = std::max(e.maxY, p.y);
    }
  }
  return e;
}

class Composite : public ::testing::Test {
 protected:
  void SetUp() override {
    m_map.Load(m_dir.Write("country.map", kCountry), true, 0);
    m_map.SetInsets(vuma::theme::InsetLayout("us"));
  }
  CMapOb* Area(int code) { return m_map.Map().GetChild(code == 1 ? 0 : code == 2 ? 1 : 2); }

  vumatest::TempDir m_dir;
  vumatest::BoxRecorder m_boxes;
  ThematicMap m_map;
};

TEST_F(Composite, TheRestFillsThePageAndEachMovedAreaLiesInItsBox) {
  for (const bool fit : {true, false}) {
    SCOPED_TRACE(fit);
    View view;
    view.fit = fit;
    const std::vector<CMapOb*> areas = m_map.ApplyView(view);
    ASSERT_EQ(m_map.InsetBoxes().size(), 2u);  // no 72, 66 or 60: those insets are left out
    const Extent block = ExtentOf(*Area(1));
    EXPECT_EQ(block.minX, 0);
    EXPECT_NEAR(block.maxX, 32000, 1);
    for (int i = 0; i < 2; ++i) {
      const CRect& box = m_map.InsetBoxes()[static_cast<std::size_t>(i)];
      const Extent moved = ExtentOf(*Area(i == 0 ? 2 : 15));
      EXPECT_GT(moved.minX, box.left);
      EXPECT_LT(moved.maxX, box.right);
      EXPECT_LT(moved.maxY, box.top);
      EXPECT_GT(moved.minY, box.bottom);
      // As wide as the box less its margins, the north at the top.
      EXPECT_GT(moved.maxX - moved.minX, 0.9 * (box.right - box.left));
    }
    EXPECT_NEAR(m_map.InsetBoxes()[0].left, 0, 1);
    EXPECT_NEAR(m_map.InsetBoxes()[0].top, -0.76 * (block.maxY - block.minY), 2);
    // On the page the block takes at least 70 % of the width.
    const vuma::render::Scene scene = vuma::render::BuildScene(m_map, areas);
    ASSERT_EQ(scene.insetFrames.size(), 2u);
    const vuma::render::PageLayout page = vuma::render::LayoutPage(scene, {});
    EXPECT_GE((block.maxX - block.minX) * page.map.scale, 0.7 * page.width);
  }
}

TEST_F(Composite, APointOfAMovedAreaIsPlacedWhereItIsDrawn) {
  View view;
  view.fit = true;
  m_map.ApplyView(view);
  for (const int code : {2, 15}) {
    SCOPED_TRACE(code);
    CMapOb& area = *Area(code);
    const tagVUMAPOINTF p = area.GetPoly(0)->GetPointF(0);
    EXPECT_EQ(m_map.ToDrawingPoint(p.x, p.y, &area), area.GetPoly(0)->GetPoint(0));
    const CPoint inside = m_map.ToDrawingPoint(p.x + 1.0, p.y + 1.0, &area);
    EXPECT_TRUE(vuma::AreaContains(&area, inside));
  }
}

TEST_F(Composite, AZoomDrawsTheAreaWhereItIsAndAnUnknownAreaIsRefused) {
  View zoom;
  zoom.fit = true;
  zoom.zoom = "2";
  m_map.ApplyView(zoom);
  EXPECT_TRUE(m_map.InsetBoxes().empty());
  EXPECT_THROW(m_map.SetInsets({ParseInset("99@0,0,0.5")}), SettingError);
}

}  // namespace
