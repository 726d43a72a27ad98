// The classification methods, in one table: their names and aliases, what they do, their
// parameters, whether they take a number of classes, whether they fit a diverging centre, and
// the function from the sorted values to the class breaks. Hosts read the table for their
// parsing, help and menus; ThematicMap and the centred split classify through it; Classify
// classifies a plain array for a host that has no map (a Python module, say). Calls the
// library's NaturalBreaks and the methods' own files.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// A method's numeric parameters by name ("sd-step"); a parameter not given takes its default.
using MethodParams = std::map<std::string, double>;

struct MethodParam {
  const char* name;         // as a setting is named: "sd-step"
  const char* description;  // one line
  double defaultValue;
};

// What a method classifies: the present values, sorted ascending (at least one); the number of
// classes asked for (ignored by a method that decides it); the span the classes cover, the
// values' own unless a caller splits them at a centre; and the parameters given.
struct BreaksInput {
  const std::vector<double>& sorted;
  int classes;
  double low;
  double high;
  const MethodParams& params;

  // The parameter named, or defaultValue when it was not given.
  double Param(const char* name, double defaultValue) const;
};

// The inner class breaks, ascending: a value v is in the class above break b when b <= v.
// Breaks outside the span (low, high] or not above the break before are dropped by the
// caller, so a method may give them. Raises SettingError with a reason for values or
// parameters the method cannot take (a value not above 0 for log, say).
using BreaksFunction = std::vector<double> (*)(const BreaksInput& in);

struct ClassMethod {
  const char* name;
  std::vector<const char*> aliases;  // other names accepted for it
  const char* description;           // one line
  std::vector<MethodParam> params;
  bool takesClasses;  // the number of classes is asked for; false: the method decides it
  bool fitsCenter;    // classifies each side of a diverging palette's centre on its own
  // The legend's own method that draws it: kMethodCounts and kMethodWidths keep the legend's
  // classification; kMethodBounds takes the breaks of `breaks` as user bounds, or with
  // userBreaks the user's.
  int legendMethod;
  bool userBreaks;       // the user gives the breaks (bounds); `breaks` is null
  BreaksFunction breaks;
  // The values are the codes of categories: each class is labelled with its category, and a
  // qualitative palette colours them unless the theme names colours.
  bool categorical = false;
};

// The table, in the order hosts list it.
VUMAMAP_API const std::vector<ClassMethod>& ClassMethods();
// The method with this name or alias, exact case; null for another text.
VUMAMAP_API const ClassMethod* FindMethod(const std::string& name);
// The method with this name or alias; raises SettingError naming the methods.
VUMAMAP_API const ClassMethod& MethodNamed(const std::string& name);
// "counts, widths, ... or log": the names, for reasons and help.
VUMAMAP_API std::vector<std::string> MethodNames();

// The lower bounds of the classes of the present values `sorted` (ascending, at least one) by
// `method` (not one of user breaks), ascending and each above the one before: the first is
// `low`, the others the method's breaks within (low, high]. Fewer than asked when breaks
// coincide or fall outside the span. Raises SettingError as the method does.
VUMAMAP_API std::vector<double> MethodLowerBounds(const ClassMethod& method,
                                                  const std::vector<double>& sorted, int classes,
                                                  double low, double high,
                                                  const MethodParams& params);

// The lower bounds for a legend of at most `maxClasses` classes; raises SettingError when the
// method makes more, saying how many and what fits (fewer classes asked, a larger step).
VUMAMAP_API std::vector<double> LegendLowerBounds(const ClassMethod& method,
                                                  const std::vector<double>& sorted, int classes,
                                                  const MethodParams& params, int maxClasses);

// A classification of a plain array.
struct Classification {
  // The lower bounds of the classes, ascending; the first is the smallest value. Empty when
  // no value is present.
  std::vector<double> lows;
  std::vector<std::size_t> counts;  // values per class
  // Per value given, its class from 0 (the last bound at most the value), -1 when missing.
  std::vector<int> classOf;
};

// Classifies n values by the method named (any name or alias of the table) into `classes`
// classes (1 or more; ignored by a method that decides them), with the method's parameters;
// with the bounds method `breaks` are the inner breaks, increasing. Not-a-number, infinities
// and NO_VALUE are missing and take no part. Classes are closed on the left, as the legend's:
// the last is open above. counts and widths give the legend's lower bounds before the legend
// raises those closer than its bound step. Raises SettingError for an unknown method, classes
// below 1, breaks that do not increase, or values and parameters the method cannot take.
//
// Cost: O(n log n), natural breaks as NaturalBreaks.
VUMAMAP_API Classification Classify(const double* values, std::size_t n, const std::string& method,
                                    int classes, const MethodParams& params = {},
                                    const std::vector<double>& breaks = {});
VUMAMAP_API Classification Classify(const std::vector<double>& values, const std::string& method,
                                    int classes, const MethodParams& params = {},
                                    const std::vector<double>& breaks = {});

}  // namespace vuma::theme
