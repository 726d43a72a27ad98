// The facts of a map and its data.
#include "vumamap/theme/map_facts.h"

#include <algorithm>
#include <set>

namespace vuma::theme {

namespace {

// Every node of the subtree, root first, by an explicit stack.
template <class Visit>
void ForEachNode(const CMapOb& root, Visit visit) {
  std::vector<const CMapOb*> pending{&root};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    visit(*node);
    for (int i = node->GetNumChildren(); i-- > 0;) {
      if (const CMapOb* child = node->GetChild(i)) pending.push_back(child);
    }
  }
}

}  // namespace

MapFacts CollectFacts(const CMapOb& root) {
  MapFacts f;
  ForEachNode(root, [&](const CMapOb& area) {
    if (&area != &root) {
      ++f.areasPerDepth[area.GetLevel()];
      if (area.GetNumPolygons() == 0) ++f.areasWithoutPolygons;
    }
    for (int i = 0; i < area.GetNumPolygons(); ++i) {
      const CPolygon* p = area.GetPoly(i);
      ++f.polygons;
      if (p->IsHole()) ++f.holes;
      f.points += p->GetSize();
      f.mapPoints += p->GetSizeF();
      for (int k = 0; k < p->GetSizeF(); ++k) {
        const tagVUMAPOINTF pt = p->GetPointF(k);
        f.minX = std::min(f.minX, pt.x);
        f.maxX = std::max(f.maxX, pt.x);
        f.minY = std::min(f.minY, pt.y);
        f.maxY = std::max(f.maxY, pt.y);
      }
      f.drawing.Add(*p);
    }
  });
  return f;
}

DataFacts CollectFacts(CVUMAData& data, const CMapOb& root) {
  DataFacts f;
  f.missingPerVariable.assign(static_cast<std::size_t>(std::max(data.GetNumVars(), 0)), 0);
  std::set<CAreaStruct> codes;
  ForEachNode(root, [&](const CMapOb& area) { codes.insert(area.GetArea()); });
  for (int r = 0; r < data.GetNumAreas(); ++r) {
    const CAreaData& rec = data.GetAreaData(r);
    for (std::size_t v = 0; v < f.missingPerVariable.size(); ++v) {
      if (rec.GetValue(static_cast<int>(v)) == NO_VALUE) ++f.missingPerVariable[v];
    }
    if (!codes.count(rec.GetArea())) ++f.recordsWithoutArea;
  }
  return f;
}

}  // namespace vuma::theme
