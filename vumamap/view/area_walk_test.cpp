// The walks over the area tree: the areas at a level, the rings of an area, the deepest
// level, and whether an area holds a point, on a small tree built by hand.
#include "vumamap/view/area_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/area_code.h"
#include "vumamap/platform/exceptions.h"

namespace {

using vuma::AreaContains;
using vuma::AreasAtLevel;
using vuma::DeepestLevel;
using vuma::RingsOf;
using vumatest::Code;

CPolygon* Square(int x0, int y0, int size, int hole = 0) {
  auto* poly = new CPolygon;
  poly->AddPoint(x0, y0);
  poly->AddPoint(x0 + size, y0);
  poly->AddPoint(x0 + size, y0 - size);
  poly->AddPoint(x0, y0 - size);
  poly->SetHole(hole);
  return poly;
}

// Two states without polygons of their own; the first has two counties, one with a hole
// and a town below it, the second a single county.
struct Tree {
  CMapOb root;
  CMapOb* a1;
  CMapOb* a2;
  CMapOb* town;
  CMapOb* b1;
  Tree() {
    a1 = root.InsertArea(L"A1", Code({1, 1}));
    a1->AddPoly(Square(0, 0, 10));
    a2 = root.InsertArea(L"A2", Code({1, 2}));
    a2->AddPoly(Square(20, 0, 10));
    a2->AddPoly(Square(22, -2, 4, 1));
    town = root.InsertArea(L"T", Code({1, 2, 1}));
    town->AddPoly(Square(23, -3, 2));
    b1 = root.InsertArea(L"B1", Code({2, 1}));
    b1->AddPoly(Square(40, 0, 10));
    root.InitLevels(0);
  }
  CMapOb* State(int i) { return root.GetChild(i); }
};

std::vector<std::string> Names(const std::vector<CMapOb*>& areas) {
  std::vector<std::string> names;
  for (const CMapOb* a : areas) names.push_back(a->GetName().ToUtf8());
  return names;
}

TEST(AreaWalk, AreasAtALevelInChildOrderWithoutGoingBelowThem) {
  Tree t;
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), Names(AreasAtLevel(&t.root, 1)));
  EXPECT_EQ((std::vector<std::string>{"A1", "A2", "B1"}), Names(AreasAtLevel(&t.root, 2)));
  EXPECT_EQ((std::vector<std::string>{"T"}), Names(AreasAtLevel(&t.root, 3)));
  EXPECT_EQ((std::vector<std::string>{"A1", "A2"}), Names(AreasAtLevel(t.State(0), 2)));
  EXPECT_EQ((std::vector<std::string>{"A2"}), Names(AreasAtLevel(t.a2, 2)));
  EXPECT_TRUE(AreasAtLevel(&t.root, 4).empty());
  EXPECT_THROW(AreasAtLevel(nullptr, 1), CInvalidArgException);
}

TEST(AreaWalk, AGroupIsDrawnByTheRingsBelowItAnAreaByItsOwn) {
  Tree t;
  const std::vector<const CPolygon*> state = RingsOf(t.State(0));
  ASSERT_EQ(4u, state.size());  // A1, A2 and its hole, the town
  EXPECT_EQ(t.a1->GetPoly(0), state[0]);
  EXPECT_EQ(t.a2->GetPoly(1), state[2]);
  EXPECT_EQ(t.town->GetPoly(0), state[3]);
  // A2 has polygons: the town below it draws nothing of A2.
  EXPECT_EQ(2u, RingsOf(t.a2).size());
  EXPECT_EQ(3, DeepestLevel(&t.root));
  EXPECT_EQ(2, DeepestLevel(t.State(1)));
}

TEST(AreaWalk, AnAreaHoldsAPointInAnOuterRingAndOutsideItsHoles) {
  Tree t;
  struct Case {
    const char* what;
    const CMapOb* area;
    CPoint pt;
    bool inside;
  };
  for (const Case& c : {Case{"in a county", t.a1, {5, -5}, true},
                        Case{"outside it", t.a1, {15, -5}, false},
                        Case{"in the hole of A2", t.a2, {24, -4}, false},
                        Case{"in A2 beside the hole", t.a2, {21, -8}, true},
                        Case{"in the state through a county", t.State(0), {21, -8}, true},
                        Case{"in the state's hole, where the town lies", t.State(0), {24, -4},
                             false},
                        Case{"in the other state", t.State(1), {45, -5}, true}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.inside, AreaContains(c.area, c.pt));
  }
}

}  // namespace
