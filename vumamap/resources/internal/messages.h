// The library's message texts as its readers and writers compose them: a text by number, and
// a text about one line of a file (its line number for the %d, then a line feed and the
// line's key or heading).
#pragma once

#include "vumamap/resources/resource_ids.h"
#include "vumamap/util/vuma_string.h"

namespace vuma {

CVUMAString LoadMessage(UINT id);
CVUMAString LineMessage(UINT id, int nLine);
// The key or heading is appended, not formatted, so a '%' in the file's text stays as it is.
CVUMAString LineMessage(UINT id, int nLine, const CString& what);
// The warning about value fields of a data section that are not numbers: how many there
// were, and the line, column (from 1), variable name and text of the first.
CVUMAString NotNumbersMessage(int nCount, int nLine, int nColumn, const CString& variable,
                              const CString& text);

}  // namespace vuma
