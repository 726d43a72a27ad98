// The method table, the lower bounds a method gives, and the classification of an array.
#include "vumamap/theme/class_methods.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vumamap/theme/internal/break_methods.h"
#include "vumamap/theme/theme_text.h"

namespace vuma::theme {

namespace {

using namespace methods;

const int kCounts = CLegend::kMethodCounts;
const int kWidths = CLegend::kMethodWidths;
const int kBounds = CLegend::kMethodBounds;

bool Present(double v) { return v != NO_VALUE && std::isfinite(v); }

// The lower bounds of a classification by the user's breaks: the smallest value, then the
// breaks; minus infinity first when no value is below the first break.
std::vector<double> UserLowerBounds(const std::vector<double>& sorted,
                                    const std::vector<double>& breaks) {
  std::vector<double> lows;
  const double smallest = sorted.front();
  lows.push_back(breaks.empty() || smallest < breaks.front()
                     ? smallest
                     : -std::numeric_limits<double>::infinity());
  lows.insert(lows.end(), breaks.begin(), breaks.end());
  return lows;
}

}  // namespace

double BreaksInput::Param(const char* name, double defaultValue) const {
  const auto it = params.find(name);
  return it == params.end() ? defaultValue : it->second;
}

const std::vector<ClassMethod>& ClassMethods() {
  static const std::vector<ClassMethod> table = {
      {"counts", {}, "equal counts: about as many values in each class (the default)", {},
       true, true, kCounts, false, EqualCountBreaks},
      {"widths", {"equal"}, "equal widths: the range of the values cut into equal parts", {},
       true, true, kWidths, false, EqualWidthBreaks},
      {"bounds", {}, "the breaks given with bounds", {}, true, false, kBounds, true, nullptr},
      {"jenks", {"natural"}, "natural breaks: the least squared deviation within the classes",
       {}, true, true, kBounds, false, JenksBreaks},
      {"quantile", {"quantiles"}, "breaks at the sample quantiles (R's type 7, numpy's default)",
       {}, true, true, kBounds, false, QuantileBreaks},
      {"stddev", {"sd"}, "the mean plus whole multiples of sd-step standard deviations",
       {{"sd-step", "the class width in standard deviations", 1.0}}, true, false, kBounds,
       false, StddevBreaks},
      {"pretty", {}, "round breaks 1, 2 or 5 times a power of ten apart, as R's pretty()", {},
       true, false, kBounds, false, PrettyBreaks},
      {"headtail", {"headtails"}, "head/tail breaks at the means of ever smaller heads", {},
       false, false, kBounds, false, HeadTailBreaks},
      {"maxbreaks", {"maximum"}, "breaks in the middle of the widest gaps between the values",
       {}, true, false, kBounds, false, MaxGapBreaks},
      {"box", {}, "box plot: the quartiles, and the outliers beyond 1.5 interquartile ranges",
       {}, false, false, kBounds, false, BoxBreaks},
      {"log", {}, "breaks at 1, 2 and 5 times powers of ten, for values above 0", {}, true,
       false, kBounds, false, LogBreaks},
      {"categories", {"category"}, "one class per category; beyond 7, the 6 largest and Other",
       {}, false, false, kBounds, false, CategoryBreaks, true},
  };
  return table;
}

const ClassMethod* FindMethod(const std::string& name) {
  for (const ClassMethod& m : ClassMethods()) {
    if (name == m.name) return &m;
    for (const char* alias : m.aliases) {
      if (name == alias) return &m;
    }
  }
  return nullptr;
}

std::vector<std::string> MethodNames() {
  std::vector<std::string> names;
  for (const ClassMethod& m : ClassMethods()) names.push_back(m.name);
  return names;
}

const ClassMethod& MethodNamed(const std::string& name) {
  const ClassMethod* m = FindMethod(name);
  if (!m) throw SettingError("no method '" + name + "' (" + OrList(MethodNames()) + ")");
  return *m;
}

std::vector<double> MethodLowerBounds(const ClassMethod& method, const std::vector<double>& sorted,
                                      int classes, double low, double high,
                                      const MethodParams& params) {
  std::vector<double> lows = {low};
  if (!method.breaks || classes < 1) return lows;
  for (double b : method.breaks(BreaksInput{sorted, classes, low, high, params})) {
    if (b > lows.back() && b <= high) lows.push_back(b);
  }
  return lows;
}

std::vector<double> LegendLowerBounds(const ClassMethod& method, const std::vector<double>& sorted,
                                      int classes, const MethodParams& params, int maxClasses) {
  const double low = sorted.front();
  const double high = sorted.back();
  std::vector<double> lows = MethodLowerBounds(method, sorted, classes, low, high, params);
  const auto made = static_cast<int>(lows.size());
  if (made <= maxClasses) return lows;
  std::string fits = "; quantile or jenks take any number of classes";
  for (int k = classes - 1; method.takesClasses && k >= 1; --k) {
    const auto fewer = static_cast<int>(MethodLowerBounds(method, sorted, k, low, high, params).size());
    if (fewer <= maxClasses) {
      fits = "; " + std::to_string(k) + " intervals asked for make " + std::to_string(fewer);
      break;
    }
  }
  throw SettingError(std::string(method.name) + " makes " + std::to_string(made) +
                     " classes of these values, more than the " + std::to_string(maxClasses) +
                     " a legend holds" + fits);
}

Classification Classify(const double* values, std::size_t n, const std::string& methodName,
                        int classes, const MethodParams& params,
                        const std::vector<double>& breaks) {
  const ClassMethod& method = MethodNamed(methodName);
  if (classes < 1) throw SettingError("the number of classes must be 1 or more");
  if (method.userBreaks) CheckBreaks(breaks, static_cast<int>(breaks.size()) + 1);
  std::vector<double> sorted;
  sorted.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (Present(values[i])) sorted.push_back(values[i]);
  }
  Classification c;
  c.classOf.assign(n, -1);
  if (sorted.empty()) return c;
  std::sort(sorted.begin(), sorted.end());
  c.lows = method.userBreaks ? UserLowerBounds(sorted, breaks)
                             : MethodLowerBounds(method, sorted, classes, sorted.front(),
                                                 sorted.back(), params);
  c.counts.assign(c.lows.size(), 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (!Present(values[i])) continue;
    const auto above = std::upper_bound(c.lows.begin(), c.lows.end(), values[i]);
    const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, above - c.lows.begin() - 1));
    c.classOf[i] = static_cast<int>(k);
    ++c.counts[k];
  }
  return c;
}

Classification Classify(const std::vector<double>& values, const std::string& method, int classes,
                        const MethodParams& params, const std::vector<double>& breaks) {
  return Classify(values.data(), values.size(), method, classes, params, breaks);
}

}  // namespace vuma::theme
