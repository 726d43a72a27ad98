// A picture's style and page from their parts' texts.
#include "vumamap/theme/style_text.h"

#include "vumamap/theme/theme_text.h"

namespace vuma::theme {

namespace {

LabelText ParseLabels(const std::string& name, const std::string& value) {
  if (value.empty() || value == "name") return LabelText::kName;
  if (value == "value") return LabelText::kValue;
  if (value == "code") return LabelText::kCode;
  if (value == "none") return LabelText::kNone;
  throw SettingError(name + " wants name, value, code or none, not '" + value + "'");
}

std::optional<DistanceUnit> ParseScaleBar(const std::string& name, const std::string& value) {
  if (value.empty() || value == "km") return DistanceUnit::kKilometre;
  if (value == "mi") return DistanceUnit::kMile;
  if (value == "none") return std::nullopt;
  throw SettingError(name + " wants km, mi or none, not '" + value + "'");
}

double ParseGraticule(const std::string& name, const std::string& value) {
  if (value == "none") return 0;
  const double degrees = ParseNumber(name, value);
  if (!(degrees > 0 && degrees <= 90))
    throw SettingError(name + " wants degrees, more than 0 and at most 90, or none, not '" +
                       value + "'");
  return degrees;
}

double ParseDetail(const std::string& name, const std::string& value) {
  if (value == "exact") return 0;
  const double px = ParseNumber(name, value);
  if (!(px > 0 && px <= 100))
    throw SettingError(name + " wants more than 0 and at most 100 pixels, or exact, not '" +
                       value + "'");
  return px;
}

double ParseOutlineWidth(const std::string& name, const std::string& value) {
  const double width = ParseNumber(name, value);
  if (!(width >= 0 && width <= 20))
    throw SettingError(name + " wants 0 to 20 pixels, not '" + value + "'");
  return width;
}

}  // namespace

const std::vector<std::string>& StylePartNames() {
  static const std::vector<std::string> names = {
      "title",      "subtitle", "source", "legend-title", "outline", "outline-width",
      "background", "borders",  "labels", "width",        "height",  "dpi",
      "detail",     "scale-bar", "graticule"};
  return names;
}

bool SetStylePart(Style& style, Page& page, const std::string& part, const std::string& value,
                  const std::string& prefix) {
  const std::string name = prefix + part;
  if (part == "title") {
    style.title = value;
  } else if (part == "subtitle") {
    style.subtitle = value;
  } else if (part == "source") {
    style.source = value;
  } else if (part == "legend-title") {
    style.legendTitle = value;
  } else if (part == "outline") {
    style.outline = ParseColorText(name, value);
  } else if (part == "outline-width") {
    style.outlineWidth = ParseOutlineWidth(name, value);
  } else if (part == "background") {
    style.background = ParseColorText(name, value);
  } else if (part == "borders") {
    style.borders = ParseWhole(name, value, 0, CVUMAMap::kMaxLevels - 1);
  } else if (part == "labels") {
    style.labels = ParseLabels(name, value);
  } else if (part == "scale-bar") {
    style.scaleBar = ParseScaleBar(name, value);
  } else if (part == "graticule") {
    style.graticule = ParseGraticule(name, value);
  } else if (part == "width") {
    page.width = ParseWhole(name, value, 200, 20000);
  } else if (part == "height") {
    page.height = ParseWhole(name, value, 100, 20000);
  } else if (part == "dpi") {
    page.dpi = ParseWhole(name, value, 24, 1200);
  } else if (part == "detail") {
    page.detail = ParseDetail(name, value);
  } else {
    return false;
  }
  return true;
}

}  // namespace vuma::theme
