// ProjectMap: a map's rings cut at a projection's tear and projected in place. The projection
// itself is PROJ's (proj_system.cpp).
#include "vumamap/theme/map_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "vumamap/theme/thematic_map.h"

namespace vuma::theme {

namespace {

// A coordinate at the map file's four decimals.
double AtFourDecimals(double value) { return std::nearbyint(value * 1e4) / 1e4; }

// The projected ring of one piece, as the map file would hold it; null when fewer than three
// points remain.
std::unique_ptr<CPolygon> ProjectedRing(const LonLatRing& piece, const MapProjection& projection,
                                        int bHole) {
  auto ring = std::make_unique<CPolygon>();
  ring->SetHole(bHole);
  for (const LonLat& p : piece) {
    const std::optional<LonLat> q = projection.Project(p.x, p.y);
    if (!q) continue;
    const tagVUMAPOINTF pt{static_cast<float>(AtFourDecimals(q->x)),
                           static_cast<float>(AtFourDecimals(q->y))};
    const int n = ring->GetSizeF();
    if (n > 0 && ring->GetPointF(n - 1).x == pt.x && ring->GetPointF(n - 1).y == pt.y) continue;
    ring->AddPointF(pt);
  }
  while (ring->GetSizeF() > 1) {
    const tagVUMAPOINTF first = ring->GetPointF(0);
    const tagVUMAPOINTF last = ring->GetPointF(ring->GetSizeF() - 1);
    if (first.x != last.x || first.y != last.y) break;
    ring->RemovePointF(ring->GetSizeF() - 1);
  }
  if (ring->GetSizeF() < 3) return nullptr;
  return ring;
}

// The node's rings replaced by their projected pieces; returns their extent merged into
// `bound` (left > right while empty).
void ProjectNode(CMapOb& node, const MapProjection& projection, CRectF& bound) {
  std::vector<std::unique_ptr<CPolygon>> projected;
  LonLatRing ring;
  while (node.GetNumPolygons() > 0) {
    std::unique_ptr<CPolygon> old(node.GetPoly(0));
    node.RemovePoly(0);
    ring.clear();
    for (int i = 0; i < old->GetSizeF(); ++i) {
      const tagVUMAPOINTF p = old->GetPointF(i);
      ring.push_back({AtFourDecimals(p.x), AtFourDecimals(p.y)});
    }
    for (const LonLatRing& piece :
         CutAtMeridian(ring, projection.CutMeridian(), projection.MaxLatitude())) {
      if (auto r = ProjectedRing(piece, projection, old->IsHole())) projected.push_back(std::move(r));
    }
  }
  for (auto& r : projected) {
    for (int i = 0; i < r->GetSizeF(); ++i) {
      const tagVUMAPOINTF p = r->GetPointF(i);
      bound.left = std::min(bound.left, p.x);
      bound.right = std::max(bound.right, p.x);
      bound.bottom = std::min(bound.bottom, p.y);
      bound.top = std::max(bound.top, p.y);
    }
    node.AddPoly(r.release());
  }
}

// Projects root's subtree; returns the extent of its points.
CRectF ProjectSubtree(CMapOb& root, const MapProjection& projection) {
  const float inf = std::numeric_limits<float>::infinity();
  CRectF bound(inf, -inf, -inf, inf);
  ProjectNode(root, projection, bound);
  for (int i = 0; i < root.GetNumChildren(); ++i) {
    CMapOb* child = root.GetChild(i);
    if (child == nullptr) continue;
    const CRectF own = ProjectSubtree(*child, projection);
    bound.left = std::min(bound.left, own.left);
    bound.right = std::max(bound.right, own.right);
    bound.bottom = std::min(bound.bottom, own.bottom);
    bound.top = std::max(bound.top, own.top);
  }
  if (bound.left <= bound.right) root.SetBoundRectF(bound);
  return bound;
}

}  // namespace

std::string ProjectionMissing(const std::string& what) {
  return what + " needs PROJ, which this build of vumamap left out: install the Debian "
         "package libproj-dev and build it again";
}

void ProjectMap(CVUMAMap& map, const MapProjection& projection) {
  ProjectSubtree(map, projection);
  map.SetLongLat(0);
}

}  // namespace vuma::theme
