// The map document that an import builds: a CVUMAMap whose polygons hold map
// coordinates, as after a map file load, so that SaveMpc and SaveMdf write it.
#pragma once

#include "vumamap/vumamap.h"

namespace vuma::import::internal {

class ImportedMap : public CVUMAMap {
 public:
  ImportedMap() { m_bFloatCoords = 1; }
};

}  // namespace vuma::import::internal
