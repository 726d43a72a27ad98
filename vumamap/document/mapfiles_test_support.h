// Test helpers of the map files: a document whose polygons hold map coordinates.
#pragma once

#include "vumamap/document/vuma_map.h"

namespace mapfilestest {

// A document whose polygons count as holding map coordinates, as after a map file load or
// in a host's own map.
class FloatMap : public CVUMAMap {
 public:
  FloatMap() { m_bFloatCoords = 1; }
};

}  // namespace mapfilestest
