// The rows of a legend as a host lists or draws them: colour, range text, bounds and count of
// each interval worth showing, and the "No data" entry. Calls the library.
#pragma once

#include <string>
#include <vector>

#include "vumamap/theme/value_display.h"

namespace vuma::theme {

struct LegendRow {
  COLORREF color = 0;
  std::string range;  // the entry's range text
  double low = 0.0;
  double high = 0.0;
  int count = 0;
  bool noData = false;  // the "No data" entry: no bounds
};

// The legend's rows worth showing: its intervals from the first that holds a value to the
// last (empty ones between kept, except in an equal-count legend, where they are
// placeholders), then the "No data" entry when an area shown has no value. With no value
// shown, only "No data".
// The range texts are written as `text` says (the library's own by default).
VUMAMAP_API std::vector<LegendRow> LegendRows(const CLegend& legend, const ValueText& text = {});

}  // namespace vuma::theme
