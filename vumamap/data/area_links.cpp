// CMapOb::SetAreaDataPointers (the rest of the class is in map/): links every area of a
// subtree to its data record.
#include <vector>

#include "vumamap/data/vuma_data.h"
#include "vumamap/map/map_ob.h"

// O(n) for n areas: the data object finds each record through its index.
void CMapOb::SetAreaDataPointers(CVUMAData* data) {
  std::vector<CMapOb*> pending{this};
  while (!pending.empty()) {
    CMapOb* node = pending.back();
    pending.pop_back();
    node->m_pAreaData = data != nullptr ? data->FindAreaData(node->m_area) : nullptr;
    for (int i = node->GetNumChildren(); i-- > 0;) pending.push_back(node->m_aChildren[i]);
  }
}
