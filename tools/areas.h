// Walks over the area tree that the host's commands share: the areas at a draw level under a
// root, the rings that draw an area, and the look-up of an area by its codes.
#pragma once

#include <string>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::cli {

// The areas at `level` in the subtree of `root`, depth first in child order (the walk the
// legend gathers its values by).
std::vector<CMapOb*> AreasAtLevel(CMapOb* root, int level);

// The rings that draw an area: its own polygons, or, for a group without polygons of its
// own, those of every area below it.
std::vector<const CPolygon*> RingsOf(const CMapOb* area);

// The depth of the deepest area under `root`.
int DeepestLevel(const CMapOb* root);

// Codes written as "37 1" or "37,1" to an area code; false when they are not numbers or
// there are more than eight.
bool ParseCodes(const std::string& text, CAreaStruct& area);

// The codes of an area as "37 1", a level without a code as "x".
std::string CodesText(const CAreaStruct& area);

}  // namespace vuma::cli
