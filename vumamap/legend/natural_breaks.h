// Natural breaks: the division of a set of values into classes that are as homogeneous as
// possible, for hosts that want to offer it as user bounds of a legend.
#pragma once

#include <vector>

#include "vumamap/platform/api.h"

// The lower bounds, ascending, of the optimal division of the present values into nClasses
// classes: contiguous ranges of the sorted values with the least total within-class sum of
// squared deviations from the class means, found exactly. A value v belongs to class i when
// bound i is at most v and v is below bound i + 1; the first bound is the smallest value.
//
// Missing values (NO_VALUE), infinities and not-a-number take no part. Equal values always
// share a class, so with fewer distinct values than classes there are as many classes as
// distinct values; with no present value the result is empty. An nClasses below 1 raises
// CInvalidArgException.
//
// Cost: O(k * m log m) time and O(k * m) memory for k classes and m distinct values, after
// sorting.
VUMAMAP_API std::vector<double> NaturalBreaks(std::vector<double> values, int nClasses);
