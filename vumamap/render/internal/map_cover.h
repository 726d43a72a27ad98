// Whether a box of the page would hide part of the map: any area drawn under it, or any
// inset's box. The page layout asks it for the furniture it puts over the map (the scale
// bar). Calls nothing but the scene and the layout's map frame.
#pragma once

#include "vumamap/render/page_layout.h"
#include "vumamap/render/scene.h"

namespace vuma::render::internal {

// Whether the box (page coordinates, edges included) meets an area as drawn on the frame:
// an edge of one of its rings passes through the box, or the box lies inside the area (by
// the even-odd rule of its rings). Linear in the points drawn.
VUMAMAP_API bool CoversArea(const Scene& scene, const MapFrame& map, const Rect& box);

// Whether the box shares inner points with the box of an inset.
VUMAMAP_API bool CoversInset(const Scene& scene, const MapFrame& map, const Rect& box);

}  // namespace vuma::render::internal
