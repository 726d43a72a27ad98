// Drawing levels and zoom: which areas are marked for drawing, and how the draw root and
// draw level move when the viewer zooms into an area or back out.
#include <algorithm>
#include <climits>

#include "vumamap/map/vuma_map.h"

void CMapOb::PrepareLevelDrawing(int level) {
  m_bDraw = m_iLevel == level ? 1 : 0;
  for (CMapOb* child : m_aChildren) child->PrepareLevelDrawing(level);
}

void CMapOb::ClearDraw() {
  m_bDraw = 0;
  for (CMapOb* child : m_aChildren) child->ClearDraw();
}

void CVUMAMap::PrepareLevelDrawing(int level) {
  m_iDrawLevel = level;
  // The document's own walk, so that the marks cover the whole tree, not only the draw root.
  CMapOb::PrepareLevelDrawing(level);
}

int CVUMAMap::ZoomTo(CMapOb* pArea) {
  // No area means the whole map, as when zooming out past the top.
  if (!pArea) pArea = this;
  m_pDrawRoot = pArea;

  // The zoom table has one entry per depth 0 to 7; a depth outside it uses the nearest
  // entry. The arithmetic is wide so that no depth or level count overflows.
  const int level = pArea->GetLevel();
  const int entry = std::clamp(level, 0, kMaxLevels - 1);
  long long z = m_aiZoomLevel[entry];
  if (z <= level) z = static_cast<long long>(level) + 1;
  const long long deepest = static_cast<long long>(m_iNumLevels) - 1;
  if (z > deepest) z = deepest;
  PrepareLevelDrawing(static_cast<int>(std::clamp<long long>(z, INT_MIN, INT_MAX)));
  return 1;
}

int CVUMAMap::ZoomOut() {
  CMapOb* pOld = m_pDrawRoot;
  CMapOb* pNew = pOld && pOld->GetParent() ? pOld->GetParent() : this;
  ZoomTo(pNew);
  return pNew != pOld ? 1 : 0;
}
