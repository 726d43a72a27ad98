// How a thematic map shows its values: the decimals shown, the legend classified with their
// bound step, and the texts of values, ranges and the legend's heading.
#include "vumamap/theme/value_display.h"

#include <algorithm>
#include <cmath>

#include "vumamap/legend/legend_bounds.h"
#include "vumamap/theme/number_text.h"
#include "vumamap/theme/thematic_map.h"
#include "vumamap/theme/theme_text.h"

namespace vuma::theme {

namespace {

// The most decimals the fewest-that-read-well search looks at: those of the legend's own.
constexpr int kMostAutoDecimals = 6;

double Factor(const ValueDisplay& d) { return d.scale * (d.percent ? 100.0 : 1.0); }

// How many decimals the factor moves the point: 2 for a percent, 3 for a rate per 1,000.
int Shift(double factor) { return static_cast<int>(std::floor(std::log10(factor) + 1e-9)); }

// The legend classified again from the bounds the host gave, with the step of `decimals`.
void ClassifyAt(CLegend& legend, const LegendBounds& given, int decimals) {
  RestoreBounds(legend, given, decimals);
  legend.UpdateLegend();
}

// The fewest decimals, up to kMostAutoDecimals, that write every gathered value exactly.
int ValuesOwnDecimals(const CLegend& legend) {
  for (int d = 0; d < kMostAutoDecimals; ++d) {
    const double unit = std::pow(10.0, d);
    bool exact = true;
    for (int i = legend.m_iFirstValid; exact && i <= legend.m_iLastValue; ++i) {
      const double x = legend.m_aValues[i] * unit;
      if (std::isfinite(x) && std::fabs(x - std::nearbyint(x)) > 1e-9 * std::max(1.0, std::fabs(x)))
        exact = false;
    }
    if (exact) return d;
  }
  return kMostAutoDecimals;
}

// Whether the step of the legend's decimals left the bounds a method placed where it placed
// them: a legend of user bounds raises any bound less than one step above the one before.
bool KeepsBounds(const CLegend& legend, const LegendBounds& given) {
  if (legend.m_iMethod != CLegend::kMethodBounds) return true;
  for (int i = 1; i < legend.m_iNumIntervals; ++i) {
    if (legend.m_aIntervals[i].m_dLow != given.low[i]) return false;
  }
  return true;
}

// Whether the legend's classes, at its decimals, have distinct texts and widths of two
// significant digits or more. The empty placeholders of equal counts, and its classes one
// step wide (a bound raised over repeated values), are not read for width.
bool ReadsWell(const CLegend& legend) {
  const int d = legend.m_iDecimals;
  const double unit = std::pow(10.0, std::max(d, 0));
  const double max = legend.m_aValues[legend.m_iLastValue];
  const int n = legend.m_iNumIntervals;
  const CLegendInterval* e = legend.m_aIntervals;
  bool first = true;
  double previous = 0;
  for (int i = 0; i < n; ++i) {
    const bool counts = legend.m_iMethod == CLegend::kMethodCounts;
    if (e[i].m_iCount == 0 && counts) continue;
    const double low = ShownAt(e[i].m_dLow, d);
    if (!first && !(low > previous)) return false;
    first = false;
    previous = low;
    const double width = (i + 1 < n ? e[i + 1].m_dLow : max) - e[i].m_dLow;
    if (i + 1 == n ? width <= 0 : counts && width * unit <= 1.5) continue;
    if (width * unit < 10.0 * (1 - 1e-9)) return false;
  }
  return true;
}

}  // namespace

bool SetDisplayPart(ValueDisplay& d, const std::string& part, const std::string& value,
                    const std::string& prefix) {
  const std::string name = prefix + part;
  if (part == "decimals") {
    if (value == "data")
      d.decimals = ValueDisplay::kDataDecimals;
    else if (value == "auto")
      d.decimals = ValueDisplay::kAutoDecimals;
    else
      d.decimals = ParseWhole(name, value, 0, ValueDisplay::kMostDecimals);
  } else if (part == "format") {
    if (value != "percent" && value != "number")
      throw SettingError(name + " wants percent or number, not '" + value + "'");
    d.percent = value == "percent";
  } else if (part == "scale") {
    const double scale = ParseNumber(name, value);
    if (!(scale > 0) || !std::isfinite(scale))
      throw SettingError(name + " wants a number above 0, not '" + value + "'");
    d.scale = scale;
  } else if (part == "unit") {
    d.unit = value;
  } else if (part == "prefix") {
    d.prefix = value;
  } else if (part == "suffix") {
    d.suffix = value;
  } else {
    return false;
  }
  return true;
}

ValueText::ValueText(const ValueDisplay& display, int storedDecimals)
    : m_display(display),
      m_factor(Factor(display)),
      m_decimals(std::max(0, storedDecimals - Shift(Factor(display)))),
      m_library(display.decimals == ValueDisplay::kDataDecimals) {}

bool ValueText::Plain() const {
  return m_factor == 1.0 && !m_display.percent && m_display.prefix.empty() &&
         m_display.suffix.empty();
}

std::string ValueText::Number(double value) const {
  wchar_t thousands = L'\0';
  wchar_t decimal = L'\0';
  GetSystemSeparators(thousands, decimal);
  return m_display.prefix + d2txt(value * m_factor, m_decimals, thousands, decimal, 1).ToUtf8() +
         (m_display.percent ? "%" : "") + m_display.suffix;
}

void ValueText::SetCategories(std::vector<std::string> labels, double otherFrom) {
  m_categorical = true;
  m_labels = std::move(labels);
  m_otherFrom = otherFrom;
}

std::string ValueText::Label(double code) const {
  const double index = code - 1;
  if (index >= 0 && index < static_cast<double>(m_labels.size()) && index == std::floor(index) &&
      !m_labels[static_cast<std::size_t>(index)].empty())
    return m_labels[static_cast<std::size_t>(index)];
  return ShortestText(code);
}

std::string ValueText::NumberOfArea(CVUMAMap& doc, const CMapOb* area) const {
  const CAreaData* rec = area->GetAreaData();
  const CVUMAData* data = doc.m_pMapData;
  const double v = rec && data ? rec->GetValue(data->GetSelected()) : NO_VALUE;
  if (v == NO_VALUE) return doc.GetDataStr(const_cast<CMapOb*>(area)).ToUtf8();
  if (m_categorical) return Label(v);
  return m_library && Plain() ? doc.GetDataStr(const_cast<CMapOb*>(area)).ToUtf8() : Number(v);
}

std::string ValueText::OfArea(CVUMAMap& doc, const CMapOb* area) const {
  const std::string text = NumberOfArea(doc, area);
  const CAreaData* rec = area->GetAreaData();
  const CVUMAData* data = doc.m_pMapData;
  const bool value = rec && data && rec->GetValue(data->GetSelected()) != NO_VALUE;
  return m_display.unit.empty() || !value || m_categorical ? text : text + " " + m_display.unit;
}

std::string ValueText::Range(const CLegend& legend, int entry) const {
  const CLegendInterval& e = legend.m_aIntervals[entry];
  if (m_categorical && entry != CLegend::kNoDataEntry)
    return m_otherFrom > 0 && e.m_dLow >= m_otherFrom ? "Other" : Label(e.m_dLow);
  if (Plain() || entry == CLegend::kNoDataEntry) return e.m_csRange.ToUtf8();
  return Number(e.m_dLow) + " " + legend.m_csTextTo.ToUtf8() + " " + Number(e.m_dHigh);
}

std::string ValueText::Heading(CVUMAMap& doc, CVUMAData& data) const {
  const std::string shown = ShownName(doc, data, false);
  const int calc = data.GetCalcSelected();
  std::string unit = m_display.unit;
  if (unit.empty() && (m_display.percent || calc == 0 || calc == 1)) unit = "%";
  if (unit.empty()) return shown;
  if (calc < 0) return shown + " (" + unit + ")";
  return shown.substr(0, shown.size() - 1) + ", " + unit + ")";
}

ValueText ShowLegend(CLegend& legend, CVUMAMap& map, CVUMAData& data,
                     const ValueDisplay& display) {
  const LegendBounds given = SaveBounds(legend);
  legend.UpdateData(&map, &data);
  const bool anyValue = legend.m_iFirstValid <= legend.m_iLastValue;
  if (display.decimals != ValueDisplay::kDataDecimals && anyValue) {
    // Decimals given are the fewest shown; more where their step would move the bounds.
    const int shift = Shift(Factor(display));
    const bool fixed = display.decimals >= 0;
    const int lowest = std::max(0, fixed ? display.decimals + shift : shift);
    const int most =
        std::max(lowest, fixed ? kMostAutoDecimals : ValuesOwnDecimals(legend));
    for (int d = lowest; d <= most; ++d) {
      ClassifyAt(legend, given, d);
      if (KeepsBounds(legend, given) && (fixed || ReadsWell(legend))) break;
    }
  }
  return ValueText(display, legend.m_iDecimals);
}

}  // namespace vuma::theme
