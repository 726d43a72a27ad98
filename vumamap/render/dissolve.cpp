// Dissolved outlines: the union of an area's sub-areas with GEOS.
#include "vumamap/render/dissolve.h"

#include "vumamap/render/internal/geos.h"

namespace vuma::render {

namespace {

// The ring's points as drawn: simplified by `detail` when it holds the ring.
geos::RingView ViewOf(const CPolygon& poly, const SimplifiedRings* detail) {
  const std::vector<CPoint>* simplified = detail ? detail->Find(&poly) : nullptr;
  if (simplified)
    return {simplified->data(), static_cast<int>(simplified->size()), poly.IsHole() != 0};
  return {poly.GetData(), poly.GetSize(), poly.IsHole() != 0};
}

std::vector<geos::RingView> ViewsOf(const CMapOb& node, const SimplifiedRings* detail) {
  std::vector<geos::RingView> rings;
  for (int p = 0; p < node.GetNumPolygons(); ++p) {
    const geos::RingView view = ViewOf(*node.GetPoly(p), detail);
    if (view.size > 0) rings.push_back(view);
  }
  return rings;
}

}  // namespace

Outline DissolvedOutline(const CMapOb& area, const SimplifiedRings* detail) {
  Outline outline;
  if (area.GetNumPolygons() > 0) {
    for (const geos::RingView& view : ViewsOf(area, detail)) {
      Ring ring;
      ring.hole = view.hole;
      ring.points.assign(view.points, view.points + view.size);
      outline.push_back(std::move(ring));
    }
    return outline;
  }
  const geos::Context geos;
  std::vector<geos::Geometry> parts;
  std::vector<const CMapOb*> pending{&area};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    if (node->GetNumPolygons() > 0) parts.push_back(geos.AreaOf(ViewsOf(*node, detail)));
    for (int i = node->GetNumChildren(); i-- > 0;) {
      if (const CMapOb* child = node->GetChild(i)) pending.push_back(child);
    }
  }
  const geos::Geometry dissolved = geos.UnionOf(std::move(parts));
  return geos.OutlineOf(dissolved.get());
}

std::shared_ptr<const Outline> OutlineCache::Of(const CMapOb& area) {
  std::shared_ptr<const Outline>& outline = m_outlines[&area];
  if (!outline) outline = std::make_shared<const Outline>(DissolvedOutline(area, m_detail));
  return outline;
}

}  // namespace vuma::render
