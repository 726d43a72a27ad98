// Area codes as hosts show and read them: "37 1", a level without a code as "x".
#pragma once

#include <optional>
#include <string>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// The codes of an area up to its deepest coded level as "37 1", a level without a code as
// "x"; empty for the code of the whole map.
VUMAMAP_API std::string CodesText(const CAreaStruct& area);

// Codes written as "37 1" or "37,1" ("x" for a level without a code) to an area code; nothing
// when a code is not a 32-bit number, when there are none, or more than eight.
VUMAMAP_API std::optional<CAreaStruct> ParseCodes(const std::string& text);

}  // namespace vuma::theme
