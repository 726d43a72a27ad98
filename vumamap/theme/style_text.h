// A picture's style and page as hosts write them: the texts, outline, page colour, upper
// borders and labels of a Style, and the size of the Page, each part named like the command
// line's option without its dashes. The command line and the Python module read the same
// names and give the same reasons.
#pragma once

#include <string>
#include <vector>

#include "vumamap/theme/picture_style.h"

namespace vuma::theme {

// Sets the part of a style or page named `part` from its text: title, subtitle, source,
// legend-title (any text), outline and background (#RRGGBB), outline-width (0 to 20 pixels),
// borders (a level, 0 to 7), labels (empty or "name": names; "value": values; "none"),
// width (200 to 20000 pixels), height (100 to 20000), dpi (24 to 1200) and detail (more than
// 0 to 100 pixels, or "exact": every point), scale-bar (empty or "km", "mi", "none"), graticule (degrees, more than 0 to 90, or "none"). Returns
// false for
// another part name. Raises SettingError naming `prefix` + part for text the part cannot take.
VUMAMAP_API bool SetStylePart(Style& style, Page& page, const std::string& part,
                              const std::string& value, const std::string& prefix);

// The part names SetStylePart takes, in that order.
VUMAMAP_API const std::vector<std::string>& StylePartNames();

}  // namespace vuma::theme
