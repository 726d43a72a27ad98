// A theme as text, and the checks that relate its parts.
#include "vumamap/theme/theme_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "vumamap/theme/color_text.h"
#include "vumamap/theme/number_text.h"
#include "vumamap/theme/palettes.h"

namespace vuma::theme {

namespace {

const std::vector<std::string>& Calcs() {
  static const std::vector<std::string> words = {"percent-change", "percent", "ratio",
                                                 "difference"};
  return words;
}

// Whether some method of the table takes the parameter named.
bool IsMethodParam(const std::string& part) {
  for (const ClassMethod& m : ClassMethods()) {
    for (const MethodParam& p : m.params) {
      if (part == p.name) return true;
    }
  }
  return false;
}

// The methods that take the parameter named, or fit a centre (param null).
std::vector<std::string> MethodsWith(const char* param) {
  std::vector<std::string> names;
  for (const ClassMethod& m : ClassMethods()) {
    bool with = param == nullptr && m.fitsCenter;
    for (const MethodParam& p : m.params) with = with || (param && std::string(param) == p.name);
    if (with) names.push_back(m.name);
  }
  return names;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  for (char c : text) {
    if (c == ',') {
      items.push_back(item);
      item.clear();
    } else if (c != ' ') {
      item += c;
    }
  }
  items.push_back(item);
  return items;
}

// "level 2", "levels 1 and 2", "levels 1, 2 and 3".
std::string LevelList(const std::vector<int>& levels) {
  std::string text = levels.size() == 1 ? "level " : "levels ";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i > 0) text += i + 1 == levels.size() ? " and " : ", ";
    text += std::to_string(levels[i]);
  }
  return text;
}

}  // namespace

double ParseNumber(const std::string& name, const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto res = std::from_chars(begin, end, value);
  if (res.ec != std::errc() || res.ptr != end || begin == end)
    throw SettingError(name + " wants numbers, not '" + text + "'");
  return value;
}

// A number a legend computes with: a centre is mirrored and widths are summed, which
// beyond this size overflow to infinity.
double ParseFinite(const std::string& name, const std::string& text) {
  constexpr double kLargest = 1e300;
  const double value = ParseNumber(name, text);
  if (!(std::fabs(value) <= kLargest))
    throw SettingError(name + " wants a finite number no larger than 1e300, not '" + text + "'");
  return value;
}

COLORREF ParseColorText(const std::string& name, const std::string& text) {
  const auto color = ParseColor(text);
  if (!color) throw SettingError(name + ": a colour is written #RRGGBB, not '" + text + "'");
  return *color;
}

int ParseWhole(const std::string& name, const std::string& text, int lo, int hi) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  if (res.ec != std::errc() || res.ptr != end || value < lo || value > hi)
    throw SettingError(name + " wants a whole number from " + std::to_string(lo) + " to " +
                       std::to_string(hi) + ", not '" + text + "'");
  return value;
}

std::optional<int> ParseCalc(const std::string& text) {
  for (std::size_t i = 0; i < Calcs().size(); ++i) {
    if (Calcs()[i] == text) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string CalcWord(int calc) {
  if (calc < 0 || calc >= static_cast<int>(Calcs().size())) return std::string();
  return Calcs()[static_cast<std::size_t>(calc)];
}

std::vector<std::string> CalcWords() { return Calcs(); }

std::string OrList(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return text;
}

bool SetSettingPart(Theme& t, View& view, const std::string& part, const std::string& value,
                    const std::string& prefix) {
  const std::string name = prefix + part;
  if (SetDisplayPart(t.display, part, value, prefix)) return true;
  if (part == "var") {
    t.var1 = value;
  } else if (part == "var2") {
    t.var2 = value;
  } else if (part == "calc") {
    const auto calc = ParseCalc(value);
    if (!calc) throw SettingError(name + " wants " + OrList(CalcWords()) + ", not '" + value + "'");
    t.calc = *calc;
  } else if (part == "intervals") {
    t.intervals = ParseWhole(name, value, 1, CLegend::kMaxIntervals);
  } else if (part == "method") {
    const ClassMethod* method = FindMethod(value);
    if (!method)
      throw SettingError(name + " wants " + OrList(MethodNames()) + ", not '" + value + "'");
    t.method = method->name;
  } else if (IsMethodParam(part)) {
    t.params[part] = ParseFinite(name, value);
  } else if (part == "bounds") {
    t.breaks.clear();
    for (const std::string& item : SplitList(value)) t.breaks.push_back(ParseNumber(name, item));
  } else if (part == "scheme") {
    t.scheme = ParseWhole(name, value, CLegend::kSchemeBlueToRed, CLegend::kSchemeGreys);
  } else if (part == "colors") {
    t.colors.clear();
    for (const std::string& item : SplitList(value)) t.colors.push_back(ParseColorText(name, item));
  } else if (part == "palette") {
    if (!FindPalette(value))
      throw SettingError(name + ": no palette '" + value + "' (see 'vumamap palettes')");
    t.palette = value;
  } else if (part == "center") {
    t.center = ParseFinite(name, value);
  } else if (part == "no-data-color") {
    t.noDataColor = ParseColorText(name, value);
  } else if (part == "reverse") {
    if (value.empty() || value == "1" || value == "true")
      t.reverse = true;
    else if (value == "0" || value == "false")
      t.reverse = false;
    else
      throw SettingError(name + " wants 1 or 0, not '" + value + "'");
  } else if (part == "level") {
    view.level = ParseWhole(name, value, 0, CVUMAMap::kMaxLevels - 1);
  } else if (part == "zoom") {
    view.zoom = value;
  } else {
    return false;
  }
  return true;
}

std::vector<std::string> SettingPartNames() {
  std::vector<std::string> names = {"var", "var2", "calc", "intervals", "method", "bounds",
                                    "scheme", "colors", "palette", "center", "no-data-color",
                                    "reverse", "decimals", "format", "scale", "unit", "prefix",
                                    "suffix"};
  for (const ClassMethod& m : ClassMethods()) {
    for (const MethodParam& p : m.params) {
      if (std::find(names.begin(), names.end(), p.name) == names.end()) names.push_back(p.name);
    }
  }
  names.push_back("level");
  names.push_back("zoom");
  return names;
}

std::string ThemeNote(int drawLevel, const ThemeFacts& facts, const std::string& levelHint) {
  if (facts.withValue == 0) {
    std::string note = "no area at level " + std::to_string(drawLevel) + " has a value for " +
                       facts.shown;
    note += facts.levelsWithValues.empty()
                ? "; no area of the view has one"
                : "; the values are at " + LevelList(facts.levelsWithValues) + levelHint;
    return note;
  }
  if (facts.distinctValues < facts.intervals)
    return "only " + std::to_string(facts.distinctValues) + " distinct " +
           (facts.distinctValues == 1 ? "value" : "values") + " for " +
           std::to_string(facts.intervals) +
           " intervals; the legend shows the intervals that hold them";
  if (facts.center && facts.centeredClasses < facts.intervals) {
    const std::string center = ShortestText(*facts.center);
    const std::string side = facts.belowCenter == 0   ? "every value lies above " + center
                             : facts.aboveCenter == 0 ? "every value lies below " + center
                                                      : "the sides of " + center + " are uneven";
    return "the centre " + center + " leaves " + std::to_string(facts.centeredClasses) + " of " +
           std::to_string(facts.intervals) + " classes with values: " + side +
           "; the legend shows those that hold them";
  }
  if (facts.classes > 0 && facts.classes < facts.intervals)
    return facts.method + " makes " + std::to_string(facts.classes) +
           " intervals of these values, not the " + std::to_string(facts.intervals) +
           " asked for";
  return std::string();
}

void CompleteTheme(Theme& t, bool intervalsGiven, bool schemeGiven,
                   const std::string& prefix) {
  const auto name = [&](const char* part) { return prefix + part; };
  if (!t.var2.empty() && t.calc < 0) throw SettingError(name("var2") + " needs " + name("calc"));
  if (t.calc >= 0 && t.var2.empty()) throw SettingError(name("calc") + " needs " + name("var2"));
  const int maxIntervals = CLegend::kMaxIntervals;
  const int nBreaks = static_cast<int>(t.breaks.size());
  const int nColors = static_cast<int>(t.colors.size());
  const ClassMethod& method = MethodNamed(t.method);
  for (const auto& [param, value] : t.params) {
    const std::vector<std::string> with = MethodsWith(param.c_str());
    if (std::find(with.begin(), with.end(), method.name) == with.end())
      throw SettingError(name(param.c_str()) + " needs " + name("method") + " " + OrList(with));
  }
  if (method.userBreaks) {
    if (t.breaks.empty()) throw SettingError(name("method") + " bounds needs " + name("bounds"));
    if (!intervalsGiven) t.intervals = nBreaks + 1;
    if (nBreaks >= maxIntervals)
      throw SettingError(name("bounds") + " gives " + std::to_string(nBreaks) +
                         " breaks; at most " + std::to_string(maxIntervals - 1) + " divide the " +
                         std::to_string(maxIntervals) + " intervals a legend holds");
    try {
      CheckBreaks(t.breaks, t.intervals);
    } catch (const SettingError& e) {
      throw SettingError(name("bounds") + ": " + e.what());
    }
  } else if (!t.breaks.empty()) {
    throw SettingError(name("bounds") + " needs " + name("method") + " bounds");
  }
  if (!t.colors.empty()) {
    if (nColors > maxIntervals)
      throw SettingError(name("colors") + " gives more than " + std::to_string(maxIntervals) +
                         " colours");
    if (!intervalsGiven && !method.userBreaks) t.intervals = nColors;
    if (nColors != t.intervals)
      throw SettingError(name("colors") + " gives " + std::to_string(nColors) + " colours for " +
                         std::to_string(t.intervals) + " intervals");
  }
  // Categories are told apart by hue, not ordered by lightness.
  if (method.categorical && t.palette.empty() && t.colors.empty() && !schemeGiven)
    t.palette = kCategoryPalette;
  if (!t.palette.empty()) {
    if (!t.colors.empty())
      throw SettingError(name("palette") + " and " + name("colors") + " exclude each other");
    if (schemeGiven)
      throw SettingError(name("palette") + " and " + name("scheme") + " exclude each other");
  }
  if (t.center) {
    const PaletteInfo* p = t.palette.empty() ? nullptr : FindPalette(t.palette);
    if (!p || p->kind != PaletteKind::kDiverging)
      throw SettingError(name("center") + " needs a diverging " + name("palette") +
                         " (see 'vumamap palettes')");
    if (method.userBreaks)
      throw SettingError(name("center") + " and " + name("method") + " bounds exclude each other");
    if (!method.fitsCenter)
      throw SettingError(name("center") + " needs " + name("method") + " " +
                         OrList(MethodsWith(nullptr)));
  }
  // Without colours of its own a theme takes the hosts' default palette.
  if (!schemeGiven && t.palette.empty() && t.colors.empty()) t.palette = kDefaultPalette;
}

}  // namespace vuma::theme
