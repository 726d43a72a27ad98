// The classification of plain values for the Python module: the class breaks a method finds
// for the present values, the count of each class and the class of every value.
#pragma once

#include <string>
#include <vector>

namespace vuma::python {

struct Classes {
  // The class edges, ascending: class i holds the values from edge i up to (not including)
  // edge i + 1, the last class also its upper edge, the largest value. Empty without a
  // present value.
  std::vector<double> edges;
  std::vector<long long> counts;  // per class
};

// Classifies the finite values (NaN and infinities are missing) into at most k classes by
// `method`; `bounds` are the inner breaks of the method "bounds". Raises SettingError for an
// unknown method or a k outside 1 to 7.
Classes Classify(const double* values, long long n, const std::string& method, int k,
                 const std::vector<double>& bounds);

// The class of each value by the edges (-1 for a missing value), and the counts.
void AssignClasses(const double* values, long long n, Classes& classes, long long* out);

}  // namespace vuma::python
