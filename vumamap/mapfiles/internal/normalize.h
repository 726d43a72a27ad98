// Normalization of a map: the map coordinates of every polygon under a root turned into
// integer drawing coordinates in a frame of 32000 units on its longer side, longitude-and-
// latitude maps projected with a simple conic projection first.
#pragma once

#include "vumamap/map/map_ob.h"

namespace vuma::mapfiles {

// Appends the drawing points of every polygon of root's subtree, and sets the drawing bounds
// (and, for a projected map, the angles), in the frame of the map rectangle `frame` (top the
// greatest y), projecting when bLongLat.
void NormalizeMap(CMapOb& root, const CRectF& frame, int bLongLat);

}  // namespace vuma::mapfiles
