// CMapOb::SetAreaDataPointers (the rest of the class is in map/): links every area of a
// subtree to its data record.
#include <vector>

#include "vumamap/data/internal/area_index.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/map/map_ob.h"

void CMapOb::SetAreaDataPointers(CVUMAData* data) {
  // One index of the records for the whole walk: a large map would otherwise search the
  // record list once per area.
  std::map<CAreaStruct, CAreaData*> records;
  if (data != nullptr) records = vuma::data::IndexRecords(*data);
  std::vector<CMapOb*> pending{this};
  while (!pending.empty()) {
    CMapOb* node = pending.back();
    pending.pop_back();
    const auto it = records.find(node->m_area);
    node->m_pAreaData = it != records.end() ? it->second : nullptr;
    for (int i = node->GetNumChildren(); i-- > 0;) pending.push_back(node->m_aChildren[i]);
  }
}
