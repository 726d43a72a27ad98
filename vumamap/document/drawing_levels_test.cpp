// Tests of drawing levels and zoom: which areas get marked, and where ZoomTo and ZoomOut
// put the draw root and the draw level.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <vector>

#include "vumamap/document/vuma_map.h"

namespace {

CMapOb* AddArea(CMapOb& parent) {
  auto* node = new CMapOb;
  node->SetParent(&parent);
  node->SetLevel(parent.GetLevel() + 1);
  parent.AddChild(node);
  return node;
}

// The document with A (A1, A2) and B (B1): depths 0 to 2, three level names.
struct Tree {
  Tree() {
    map.SetNumMapLevels(3);
    a = AddArea(map);
    a1 = AddArea(*a);
    a2 = AddArea(*a);
    b = AddArea(map);
    b1 = AddArea(*b);
  }
  std::vector<CMapOb*> All() { return {&map, a, a1, a2, b, b1}; }
  // Every area is marked exactly when its depth is `level`.
  void ExpectMarked(int level) {
    for (CMapOb* n : All()) EXPECT_EQ(n->IsDrawn(), n->GetLevel() == level ? 1 : 0);
  }

  CVUMAMap map;
  CMapOb* a;
  CMapOb* a1;
  CMapOb* a2;
  CMapOb* b;
  CMapOb* b1;
};

// Exposes the protected ClearDraw.
struct ClearableArea : CMapOb {
  using CMapOb::ClearDraw;
};

TEST(PrepareLevelDrawing, DocumentMarksTheWholeTreeWhateverTheDrawRoot) {
  Tree t;
  t.map.ZoomTo(t.b);
  t.map.PrepareLevelDrawing(2);
  EXPECT_EQ(t.map.GetDrawLevel(), 2);
  EXPECT_EQ(t.map.GetDrawRoot(), t.b);
  t.ExpectMarked(2);
}

TEST(PrepareLevelDrawing, AreaMarksAndUnmarksOnlyItsSubtree) {
  Tree t;
  for (CMapOb* n : t.All()) n->SetDraw(1);
  t.a->PrepareLevelDrawing(2);
  EXPECT_EQ(t.a->IsDrawn(), 0);
  EXPECT_EQ(t.a1->IsDrawn(), 1);
  EXPECT_EQ(t.a2->IsDrawn(), 1);
  EXPECT_EQ(t.map.IsDrawn(), 1);
  EXPECT_EQ(t.b->IsDrawn(), 1);
  EXPECT_EQ(t.b1->IsDrawn(), 1);
  t.a->PrepareLevelDrawing(5);
  EXPECT_EQ(t.a1->IsDrawn(), 0);
  EXPECT_EQ(t.a2->IsDrawn(), 0);
}

TEST(ClearDraw, UnmarksTheWholeSubtree) {
  ClearableArea root;
  CMapOb* child = AddArea(root);
  CMapOb* grandchild = AddArea(*child);
  for (CMapOb* n : {static_cast<CMapOb*>(&root), child, grandchild}) n->SetDraw(1);
  root.ClearDraw();
  EXPECT_EQ(root.IsDrawn(), 0);
  EXPECT_EQ(child->IsDrawn(), 0);
  EXPECT_EQ(grandchild->IsDrawn(), 0);
}

TEST(ZoomTo, DrawLevelFromTheZoomTable) {
  struct Case {
    const char* name;
    int numLevels;
    int entry;  // the zoom table entry of the target's depth
    int targetDepth;
    int expected;
  };
  const std::vector<Case> cases = {
      {"zero table, depth 1: the level below", 3, 0, 1, 2},
      {"zero table, deepest depth: clamped to it", 3, 0, 2, 2},
      {"zero table, the document: level 1", 3, 0, 0, 1},
      {"entry 2 at depth 1, four levels", 4, 2, 1, 2},
      {"entry 1 at depth 1: never the own depth", 4, 1, 1, 2},
      {"entry 3 at depth 1: taken", 4, 3, 1, 3},
      {"entry beyond the deepest level: clamped", 4, 7, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    t.map.SetNumMapLevels(c.numLevels);
    t.map.m_aiZoomLevel[c.targetDepth] = c.entry;
    CMapOb* target = c.targetDepth == 0 ? &t.map : c.targetDepth == 1 ? t.a : t.a1;
    EXPECT_EQ(t.map.ZoomTo(target), 1);
    EXPECT_EQ(t.map.GetDrawRoot(), target);
    EXPECT_EQ(t.map.GetDrawLevel(), c.expected);
    t.ExpectMarked(c.expected);
  }
}

TEST(ZoomTo, DepthsOutsideTheTableAndOddLevelCountsStayDefined) {
  struct Case {
    const char* name;
    int depth;
    int numLevels;
    int expected;
  };
  const std::vector<Case> cases = {
      {"depth 8: the deepest level", 8, 8, 7},
      {"largest depth does not overflow", INT_MAX, 3, 2},
      {"negative depth uses entry 0", -3, 3, 1},
      {"no level names: level -1, nothing drawn", 1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    t.map.m_aiZoomLevel[0] = 1;
    t.map.SetNumMapLevels(c.numLevels);
    t.b1->SetLevel(c.depth);
    EXPECT_EQ(t.map.ZoomTo(t.b1), 1);
    EXPECT_EQ(t.map.GetDrawLevel(), c.expected);
    t.ExpectMarked(c.expected);
  }
}

TEST(ZoomTo, NoAreaZoomsToTheDocument) {
  Tree t;
  t.map.ZoomTo(t.a1);
  EXPECT_EQ(t.map.ZoomTo(nullptr), 1);
  EXPECT_EQ(t.map.GetDrawRoot(), &t.map);
  EXPECT_EQ(t.map.GetDrawLevel(), 1);
}

TEST(ZoomOut, ClimbsOneLevelAtATimeUntilTheDocument) {
  Tree t;
  t.map.ZoomTo(t.a1);
  struct Step {
    int result;
    CMapOb* root;
    int level;
  };
  const std::vector<Step> steps = {{1, t.a, 2}, {1, &t.map, 1}, {0, &t.map, 1}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.map.ZoomOut(), steps[i].result);
    EXPECT_EQ(t.map.GetDrawRoot(), steps[i].root);
    EXPECT_EQ(t.map.GetDrawLevel(), steps[i].level);
    t.ExpectMarked(steps[i].level);
  }
}

}  // namespace
