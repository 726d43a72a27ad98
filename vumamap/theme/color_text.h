// Colours as hosts write them: "#rrggbb" text to and from the library's colour values, which
// hold red in the low byte.
#pragma once

#include <optional>
#include <string>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// "#RRGGBB" or "RRGGBB" (hex digits in any case) to a colour value; nothing for other text.
VUMAMAP_API std::optional<COLORREF> ParseColor(const std::string& text);

// A colour value as "#rrggbb".
VUMAMAP_API std::string ColorHex(COLORREF color);

}  // namespace vuma::theme
