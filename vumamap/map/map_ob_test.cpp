// CMapOb: ownership, the child and polygon lists, the fields and the tree operations.
#include "vumamap/map/map_ob.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/rect_check.h"
#include "tests/support/test_support.h"
#include "vumamap/map/tree_test_support.h"
#include "vumamap/platform/exceptions.h"

namespace {

using maptest::Shape;
using vumatest::Code;
using vumatest::ExpectRect;
using vumatest::Utf8;

// Records the order in which polygons and nodes are destroyed.
std::vector<std::string>* g_destroyed = nullptr;

class NamedPolygon : public CPolygon {
 public:
  explicit NamedPolygon(std::string name) : m_name(std::move(name)) {}
  ~NamedPolygon() override {
    if (g_destroyed) g_destroyed->push_back(m_name);
  }

 private:
  std::string m_name;
};

class NamedNode : public CMapOb {
 public:
  explicit NamedNode(std::string name) : m_name(std::move(name)) {}
  ~NamedNode() override {
    if (g_destroyed) g_destroyed->push_back(m_name);
  }

 private:
  std::string m_name;
};

TEST(MapObOwnership, DestroysPolygonsThenChildrenInListOrder) {
  std::vector<std::string> destroyed;
  g_destroyed = &destroyed;
  {
    CMapOb root;
    root.AddPoly(new NamedPolygon("p1"));
    root.AddPoly(new NamedPolygon("p2"));
    NamedNode* a = new NamedNode("a");
    a->AddPoly(new NamedPolygon("a.p"));
    a->AddChild(new NamedNode("a.c"));
    root.AddChild(a);
    root.AddChild(new NamedNode("b"));
  }
  g_destroyed = nullptr;
  // A derived node's own destructor runs before the node's, so "a" comes before its parts.
  EXPECT_EQ((std::vector<std::string>{"p1", "p2", "a", "a.p", "a.c", "b"}), destroyed);
}

TEST(MapObOwnership, RemovePolyHandsThePolygonToTheCaller) {
  std::vector<std::string> destroyed;
  g_destroyed = &destroyed;
  NamedPolygon* kept = new NamedPolygon("kept");
  {
    CMapOb node;
    node.AddPoly(new NamedPolygon("first"));
    node.AddPoly(kept);
    node.AddPoly(new NamedPolygon("last"));
    node.RemovePoly(1);
    EXPECT_EQ(2, node.GetNumPolygons());
    EXPECT_THROW(node.RemovePoly(2), CInvalidArgException);
  }
  EXPECT_EQ((std::vector<std::string>{"first", "last"}), destroyed);
  delete kept;
  g_destroyed = nullptr;
  EXPECT_EQ("kept", destroyed.back());
}

TEST(MapObLists, ChildSlotsAndIndexChecks) {
  CMapOb root;
  CMapOb* a = new CMapOb(CVUMAString(L"a"), CAreaStruct());
  CMapOb* b = new CMapOb(CVUMAString(L"b"), CAreaStruct());
  CMapOb* c = new CMapOb(CVUMAString(L"c"), CAreaStruct());
  EXPECT_EQ(0, root.AddChild(a));
  EXPECT_EQ(1, root.AddChild(c));
  root.InsertChildAt(b, 1);
  EXPECT_EQ("(a b c)", Shape(root));
  EXPECT_EQ(nullptr, b->GetParent());  // neither parent nor depth is set
  EXPECT_EQ(0, b->GetLevel());
  CMapOb* d = new CMapOb(CVUMAString(L"d"), CAreaStruct());
  EXPECT_THROW(root.InsertChildAt(d, -1), CInvalidArgException);
  EXPECT_THROW(root.InsertChildAt(d, 4), CInvalidArgException);
  root.InsertChildAt(d, 3);
  EXPECT_EQ("(a b c d)", Shape(root));
  EXPECT_THROW(root.GetChild(4), CInvalidArgException);
  EXPECT_THROW(static_cast<const CMapOb&>(root).GetChild(-1), CInvalidArgException);
  EXPECT_THROW(root.GetPoly(0), CInvalidArgException);
  // The slot itself: the caller may put another node in it.
  CMapOb*& slot = root.GetChild(0);
  CMapOb* old = slot;
  slot = new CMapOb(CVUMAString(L"z"), CAreaStruct());
  delete old;
  EXPECT_EQ("(z b c d)", Shape(root));
  root.RemoveAllChildren();
  EXPECT_EQ(0, root.GetNumChildren());
}

TEST(MapObFields, ConstructionAndSetName) {
  const CMapOb plain;
  EXPECT_TRUE(plain.GetName().IsEmpty());
  EXPECT_TRUE(CAreaStruct() == plain.GetArea());
  const CMapOb named(CVUMAString(L"  spaced "), Code({3}));
  EXPECT_EQ("  spaced ", Utf8(named.GetName()));  // the constructor does not trim
  for (const CMapOb* node : {&plain, &named}) {
    EXPECT_EQ(0, node->GetLevel());
    EXPECT_EQ(nullptr, node->GetParent());
    EXPECT_EQ(CRect(0, 0, 0, 0), node->GetBoundRect());
    EXPECT_EQ(0, node->IsDrawn());
    EXPECT_EQ(0u, node->GetColor());
    EXPECT_EQ(0.0f, node->GetAngle());
    EXPECT_EQ(CRect(0, 0, 0, 0), node->GetHitTestRect());
  }
  CMapOb node;
  ExpectRect(node.GetBoundRectF(), 0, 0, 0, 0);
  node.SetName(CVUMAString(L" \t name  "));
  EXPECT_EQ("name  ", Utf8(node.GetName()));
}

TEST(MapObTree, InsertAreaCreatesTheMissingGroup) {
  CMapOb root;
  CMapOb* unit = root.InsertArea(CVUMAString(L" unit"), Code({5, 7}));
  ASSERT_NE(nullptr, unit);
  ASSERT_EQ(1, root.GetNumChildren());
  CMapOb* group = root.GetChild(0);
  EXPECT_TRUE(Code({5}) == group->GetArea());
  EXPECT_EQ(Utf8(Code({5}).GetAreasStr()), Utf8(group->GetName()));
  EXPECT_EQ(&root, group->GetParent());
  EXPECT_EQ(1, group->GetLevel());
  ASSERT_EQ(1, group->GetNumChildren());
  EXPECT_EQ(unit, group->GetChild(0));
  EXPECT_EQ(" unit", Utf8(unit->GetName()));  // not trimmed
  EXPECT_TRUE(Code({5, 7}) == unit->GetArea());
  EXPECT_EQ(group, unit->GetParent());
  EXPECT_EQ(2, unit->GetLevel());
  ExpectRect(unit->GetBoundRectF(), 0, 0, 0, 0);

  // A later unit of the same group goes into it.
  CMapOb* second = root.InsertArea(CVUMAString(L"second"), Code({5, 2}));
  EXPECT_EQ(1, root.GetNumChildren());
  EXPECT_EQ("5(second  unit)", Shape(*group));  // (5 2) comes before (5 7)
  EXPECT_EQ(group, second->GetParent());
}

TEST(MapObTree, InsertAreaKeepsCodeOrderAndAppendsEqualCodes) {
  CMapOb root;
  CMapOb* two = root.InsertArea(CVUMAString(L"2"), Code({2}));
  root.InsertArea(CVUMAString(L"1"), Code({1}));
  root.InsertArea(CVUMAString(L"3"), Code({3}));
  CMapOb* again = root.InsertArea(CVUMAString(L"2 again"), Code({2}));
  EXPECT_EQ("(1 2 2 again 3)", Shape(root));
  EXPECT_EQ(two, root.GetChild(1));
  EXPECT_EQ(again, root.GetChild(2));
}

TEST(MapObTree, InsertAreaCreatesNothingForACodeNotBelowTheNode) {
  CMapOb root;
  EXPECT_EQ(nullptr, root.InsertArea(CVUMAString(L"none"), CAreaStruct()));
  CMapOb* top = root.InsertArea(CVUMAString(L"top"), Code({4}));
  ASSERT_NE(nullptr, top);
  // A code of the node's own depth under a node that is not its parent.
  EXPECT_EQ(nullptr, top->InsertArea(CVUMAString(L"sibling"), Code({6})));
  EXPECT_EQ(nullptr, top->InsertArea(CVUMAString(L"other"), Code({6, 1})));
  EXPECT_EQ("(top)", Shape(root));
  // The deepest code that fits: eight levels, seven groups made on the way.
  CMapOb* deep = root.InsertArea(CVUMAString(L"deep"), Code({9, 1, 2, 3, 4, 5, 6, 7}));
  ASSERT_NE(nullptr, deep);
  EXPECT_EQ(8, deep->GetLevel());
  int n = 0;
  root.Count(n);
  EXPECT_EQ(1 + 1 + 8, n);
}

// Root; groups (1) and (2) with three units each.
void MakeTwoGroups(CMapOb& root) {
  for (LONG g : {1, 2}) {
    for (LONG u : {1, 2, 3}) root.InsertArea(CVUMAString(L"u"), Code({g, u}));
  }
}

TEST(MapObTree, CountInitLevelsAndInitParents) {
  CMapOb root;
  MakeTwoGroups(root);
  int n = 0;
  root.Count(n);
  EXPECT_EQ(9, n);
  n = 5;
  root.GetChild(1)->Count(n);
  EXPECT_EQ(9, n);  // adds to what n held

  CMapOb other;
  root.InitParents(&other);
  root.InitLevels(3);
  EXPECT_EQ(&other, root.GetParent());
  EXPECT_EQ(3, root.GetLevel());
  for (int g = 0; g < 2; ++g) {
    CMapOb* group = root.GetChild(g);
    EXPECT_EQ(&root, group->GetParent());
    EXPECT_EQ(4, group->GetLevel());
    for (int u = 0; u < 3; ++u) {
      EXPECT_EQ(group, group->GetChild(u)->GetParent());
      EXPECT_EQ(5, group->GetChild(u)->GetLevel());
    }
  }
}

TEST(MapObTree, GetAreaSearchesAtTheCodesDepthFindAnywhere) {
  CMapOb root;
  MakeTwoGroups(root);
  CMapOb* u22 = root.GetChild(1)->GetChild(1);
  EXPECT_EQ(u22, root.GetArea(Code({2, 2})));
  EXPECT_EQ(root.GetChild(0), root.GetArea(Code({1})));
  EXPECT_EQ(nullptr, root.GetArea(Code({2, 9})));

  // A node whose code does not match its depth: only Find sees it.
  CMapOb* stray = new CMapOb(CVUMAString(L"stray"), Code({7}));
  stray->SetLevel(2);
  root.GetChild(0)->AddChild(stray);
  EXPECT_EQ(nullptr, root.GetArea(Code({7})));
  CMapOb* found = nullptr;
  ASSERT_EQ(1, root.Find(Code({7}), found));
  EXPECT_EQ(stray, found);

  // Find returns the first match in pre-order, and leaves pFound alone on a miss.
  CMapOb* twin = new CMapOb(CVUMAString(L"twin"), Code({2, 2}));
  root.GetChild(0)->AddChild(twin);
  found = nullptr;
  ASSERT_EQ(1, root.Find(Code({2, 2}), found));
  EXPECT_EQ(twin, found);
  CMapOb* untouched = &root;
  EXPECT_EQ(0, root.Find(Code({8}), untouched));
  EXPECT_EQ(&root, untouched);
}

TEST(MapObTree, CheckForMissingPolygonsGivesTheRectToEveryNodeWithout) {
  CMapOb root;
  MakeTwoGroups(root);
  const CRect unitBound(1, 2, 3, 4);
  for (int g = 0; g < 2; ++g) {
    for (int u = 0; u < 3; ++u) {
      CMapOb* unit = root.GetChild(g)->GetChild(u);
      unit->AddPoly(new CPolygon);
      unit->SetBoundRect(unitBound);
    }
  }
  CRect rect(0, 0, 32000, -16000);
  EXPECT_EQ(1, root.GetChild(1)->CheckForMissingPolygons(rect));
  EXPECT_EQ(rect, root.GetChild(1)->GetBoundRect());
  EXPECT_EQ(CRect(), root.GetChild(0)->GetBoundRect());
  EXPECT_EQ(1, root.CheckForMissingPolygons(rect));
  EXPECT_EQ(rect, root.GetBoundRect());
  EXPECT_EQ(rect, root.GetChild(0)->GetBoundRect());
  EXPECT_EQ(unitBound, root.GetChild(0)->GetChild(2)->GetBoundRect());
  EXPECT_EQ(0, root.GetChild(0)->GetChild(2)->CheckForMissingPolygons(rect));
}

}  // namespace
