// Walks over the area tree for drawing and pointing.
#include "vumamap/view/area_walk.h"

#include <algorithm>

#include "vumamap/platform/exceptions.h"

namespace vuma {

void DrawingExtent::Add(const CPolygon& ring) {
  const CPoint* p = ring.GetData();
  for (int i = 0; i < ring.GetSize(); ++i) {
    minX = std::min<long long>(minX, p[i].x);
    maxX = std::max<long long>(maxX, p[i].x);
    minY = std::min<long long>(minY, p[i].y);
    maxY = std::max<long long>(maxY, p[i].y);
  }
}

std::vector<CMapOb*> AreasAtLevel(CMapOb* root, int level) {
  if (root == nullptr) throw CInvalidArgException("no area");
  std::vector<CMapOb*> areas;
  std::vector<CMapOb*> pending{root};
  while (!pending.empty()) {
    CMapOb* area = pending.back();
    pending.pop_back();
    if (area->GetLevel() == level) {
      areas.push_back(area);
      continue;
    }
    for (int i = area->GetNumChildren(); i-- > 0;) {
      if (CMapOb* child = area->GetChild(i)) pending.push_back(child);
    }
  }
  return areas;
}

std::vector<const CPolygon*> RingsOf(const CMapOb* area) {
  std::vector<const CPolygon*> rings;
  if (area == nullptr) return rings;
  std::vector<const CMapOb*> pending{area};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    for (int i = 0; i < node->GetNumPolygons(); ++i) rings.push_back(node->GetPoly(i));
    // An area with polygons of its own is drawn by them alone.
    if (node == area && node->GetNumPolygons() > 0) break;
    for (int i = node->GetNumChildren(); i-- > 0;) {
      if (const CMapOb* child = node->GetChild(i)) pending.push_back(child);
    }
  }
  return rings;
}

int DeepestLevel(const CMapOb* root) {
  if (root == nullptr) return 0;
  int deepest = root->GetLevel();
  std::vector<const CMapOb*> pending{root};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, node->GetLevel());
    for (int i = 0; i < node->GetNumChildren(); ++i) {
      if (const CMapOb* child = node->GetChild(i)) pending.push_back(child);
    }
  }
  return deepest;
}

bool AreaContains(const CMapOb* area, const CPoint& pt) {
  bool inOuter = false;
  for (const CPolygon* ring : RingsOf(area)) {
    if (!ring->HitTest(pt, 0.0f)) continue;
    if (ring->IsHole()) return false;
    inOuter = true;
  }
  return inOuter;
}

}  // namespace vuma
