// Drawing levels and zoom: which areas are marked for drawing (CMapOb's part; the rest of the
// class is in map/map_ob.cpp), and the level that zooming into an area leads to.
#include <algorithm>
#include <climits>

#include "vumamap/map/map_ob.h"
#include "vumamap/view/internal/zoom.h"

void CMapOb::PrepareLevelDrawing(int level) {
  m_bDraw = m_iLevel == level ? 1 : 0;
  for (CMapOb* child : m_aChildren) child->PrepareLevelDrawing(level);
}

void CMapOb::ClearDraw() {
  m_bDraw = 0;
  for (CMapOb* child : m_aChildren) child->ClearDraw();
}

namespace vuma::view {

int ZoomDrawLevel(const int (&zoomTable)[kZoomTableSize], int areaLevel, int numLevels) {
  const int entry = std::clamp(areaLevel, 0, kZoomTableSize - 1);
  long long z = zoomTable[entry];
  if (z <= areaLevel) z = static_cast<long long>(areaLevel) + 1;
  const long long deepest = static_cast<long long>(numLevels) - 1;
  if (z > deepest) z = deepest;
  return static_cast<int>(std::clamp<long long>(z, INT_MIN, INT_MAX));
}

}  // namespace vuma::view
