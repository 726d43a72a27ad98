// The last step of an import and of a join: the data object given its header settings and
// linked to the map, area by area, as a map data file's load leaves them. Calls the library.
#pragma once

#include "vumamap/vumamap.h"

namespace vuma::import::internal {

// Sets the data's levels, map label, no-value text and separators, and links it to the map.
void LinkData(CVUMAMap& map, CVUMAData& data, int levels, const CVUMAString& mapLabel);

}  // namespace vuma::import::internal
