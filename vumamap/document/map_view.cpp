// CVUMAMap's view state: normalization in the draw root's frame, the draw level, and zoom into
// an area and back out. What is drawn and how far a zoom goes are decided in view/ and
// mapfiles/; the document keeps the state.
#include "vumamap/document/vuma_map.h"
#include "vumamap/mapfiles/internal/normalize.h"
#include "vumamap/view/internal/zoom.h"

static_assert(CVUMAMap::kMaxLevels == vuma::view::kZoomTableSize,
              "the zoom table has an entry per level");

void CVUMAMap::NormalizeCoords() {
  CMapOb* root = m_pDrawRoot ? m_pDrawRoot : this;
  vuma::mapfiles::NormalizeMap(*this, root->GetBoundRectF(), m_bLongLat);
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
  PrepareLevelDrawing(vuma::view::ZoomDrawLevel(m_aiZoomLevel, pArea->GetLevel(), m_iNumLevels));
  return 1;
}

int CVUMAMap::ZoomOut() {
  CMapOb* pOld = m_pDrawRoot;
  CMapOb* pNew = pOld && pOld->GetParent() ? pOld->GetParent() : this;
  ZoomTo(pNew);
  return pNew != pOld ? 1 : 0;
}
