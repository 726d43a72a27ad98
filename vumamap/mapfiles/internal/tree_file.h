// The tree file: the area tree listed node by node, depth first, with each area's name and
// the link text of its area code, for a host that shows the areas in a tree view.
#pragma once

#include "vumamap/map/map_ob.h"

class CSpecFile;

namespace vuma::mapfiles {

// Writes the whole tree under root: the base link, root's name and link, every area, "[EOF]".
void WriteTree(CSpecFile& spec, const CMapOb& root, const CVUMAString& csBaseURL);

}  // namespace vuma::mapfiles
