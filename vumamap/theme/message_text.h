// The library's messages as hosts print them on one line: a reason after "not loaded", a
// line of a log. Calls the platform's strings only.
#pragma once

#include <string>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// The text on one line: each of its lines with the blanks around it removed, empty ones
// dropped, joined by a blank after a line that ends in ':' and by "; " otherwise, so that
// "Area in .MDF not found in map file:\n\nName  =  X\nAreaCodes  =  1 / 2" keeps the name and
// the codes. Linear in the text.
VUMAMAP_API std::string OneLine(const CString& text);

}  // namespace vuma::theme
