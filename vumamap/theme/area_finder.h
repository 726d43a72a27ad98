// Areas as users name them: by the identifiers their source gave them (the table beside the
// map), by the library's area codes, or by their names, "Travis" or "Texas/Travis" for an area
// under its parent. Calls the library.
#pragma once

#include <string>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// An area's identifier as its source wrote it, level by level ("06 037", "48453", "FRA"), the
// code where the table lists none (as CodesText); empty for the whole map.
VUMAMAP_API std::string IdentifierText(const IdentifierTable& identifiers, const CAreaStruct& area);

// The area `text` names under the map: the identifiers first ("06", "06 037"), then the
// library's codes ("6 37"), then the names, in any case, from any level down ("Travis",
// "Texas/Travis"). Raises SettingError when no area has it, or when several areas have the
// name (listing them). Linear in the areas for a name.
VUMAMAP_API CMapOb* FindArea(CVUMAMap& map, const IdentifierTable& identifiers,
                             const std::string& text);

}  // namespace vuma::theme
