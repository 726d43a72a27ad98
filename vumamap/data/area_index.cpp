// Look-up tables of area codes.
#include "vumamap/data/internal/area_index.h"

#include <vector>

#include "vumamap/data/vuma_data.h"
#include "vumamap/map/map_ob.h"

namespace vuma::data {

std::map<CAreaStruct, CMapOb*> IndexAreas(CMapOb* root) {
  std::map<CAreaStruct, CMapOb*> index;
  // An explicit stack, so that a tree built deep by a host cannot exhaust the call stack.
  std::vector<CMapOb*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    CMapOb* node = pending.back();
    pending.pop_back();
    index.emplace(node->GetArea(), node);  // an earlier node keeps its code
    for (int i = node->GetNumChildren(); i-- > 0;) pending.push_back(node->GetChild(i));
  }
  return index;
}

std::map<CAreaStruct, CAreaData*> IndexRecords(CVUMAData& data) {
  std::map<CAreaStruct, CAreaData*> index;
  for (int i = 0; i < data.GetNumAreas(); ++i) {
    CAreaData& rec = data.GetAreaData(i);
    index.emplace(rec.GetArea(), &rec);
  }
  return index;
}

}  // namespace vuma::data
