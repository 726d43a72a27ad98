// Normalization of a map: the map coordinates of every polygon under a root turned into
// integer drawing coordinates in a frame of 32000 units on its longer side, longitude-and-
// latitude maps projected with a simple conic projection first.
#pragma once

#include "vumamap/map/map_ob.h"
#include "vumamap/mapfiles/drawing_frame.h"

namespace vuma::mapfiles {

// The frame of the map rectangle `frame` (top the greatest y), projected when bLongLat; for a
// projected frame pOutline (when not null) receives the projected rectangle's outline in
// drawing coordinates, which normalization gives the root as its drawing bound.
DrawingFrame FrameOfMapRect(const CRectF& frame, int bLongLat, CRect* pOutline);

// Appends the drawing points of every polygon of root's subtree, and sets the drawing bounds
// (and, for a projected map, the angles), in the frame of the map rectangle `frame` (top the
// greatest y), projecting when bLongLat.
void NormalizeMap(CMapOb& root, const CRectF& frame, int bLongLat);

}  // namespace vuma::mapfiles
