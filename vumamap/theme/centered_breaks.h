// Class bounds centred on a value, for a diverging palette: the values below the centre and
// those from it up are classified apart, by the theme's method, so that the palette's middle
// falls on the centre (zero for a difference or a percent change, say). Classifies through
// the method table.
#pragma once

#include <vector>

#include "vumamap/theme/class_methods.h"

namespace vuma::theme {

// The lower bounds of `classes` classes (1 to 7) of `values` whose middle is at `center`.
// Each side of the centre gets half the classes, classified by `method` (one that fits a
// centre; another is taken as counts) over its own values alone, its span running from its
// smallest value to the centre or from the centre to its largest. With an even number the middle
// class boundary is the centre itself; with an odd number each side is classified into one
// class more and the two innermost classes join into the middle class, which holds the centre.
// A side without values mirrors the other side's classes, so that the palette stays balanced.
// Values that are missing, infinite or not a number take no part; with no value left the
// result is empty. One class gives the smallest value.
//
// Cost: O(v log v) for v values, natural breaks as NaturalBreaks.
VUMAMAP_API std::vector<double> CenteredLowerBounds(std::vector<double> values, int classes,
                                                    const ClassMethod& method, double center,
                                                    const MethodParams& params = {});

}  // namespace vuma::theme
