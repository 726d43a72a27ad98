// The data object linked to its map.
#include "vumamap/import/internal/map_data_links.h"

namespace vuma::import::internal {

void LinkData(CVUMAMap& map, CVUMAData& data, int levels, const CVUMAString& mapLabel) {
  data.SetNumDataLevels(levels);
  data.SetMapLabel(mapLabel);
  data.SetNoValue(CVUMAString(L"NA"));
  data.SetThousand(L',');
  data.SetDecimal(L'.');
  data.m_pMap = &map;
  map.m_pMapData = &data;
  map.SetAreaDataPointers(&data);
}

}  // namespace vuma::import::internal
