// How a thematic map shows its values, apart from the values stored: the decimals (the
// fewest that keep the legend's classes apart and their widths to two significant digits, a
// number given, or the library's own), a ratio as a percent, a scale with its unit (a rate
// per 1,000), a prefix and a suffix ("$", " km²"). The legend is classified with the bound
// step of the decimals shown. Every host (the command line, the viewer, the Python module)
// shows values through it. Calls the library only.
#pragma once

#include <string>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::theme {

// What the user asked for.
struct ValueDisplay {
  static constexpr int kAutoDecimals = -2;  // the fewest that read well (see ShowLegend)
  static constexpr int kDataDecimals = -1;  // the library's own texts
  static constexpr int kMostDecimals = 10;
  int decimals = kAutoDecimals;  // or 0 to kMostDecimals
  bool percent = false;          // a ratio shown times 100, with "%"
  double scale = 1.0;            // the values shown times this
  std::string unit;              // in the legend's heading and after each value shown
  std::string prefix;            // before every number shown
  std::string suffix;            // after every number shown
};

// Sets the part of a display named `part` from its text: decimals (0 to 10, or "data"),
// format ("percent", or "number" for none), scale (a positive number), unit, prefix, suffix.
// Returns false for another part name; raises SettingError naming `prefix` + part for text
// the part cannot take.
VUMAMAP_API bool SetDisplayPart(ValueDisplay& display, const std::string& part,
                                const std::string& value, const std::string& prefix);

// How the values of a legend just classified are written.
class VUMAMAP_API ValueText {
 public:
  ValueText() = default;
  ValueText(const ValueDisplay& display, int storedDecimals);

  // A value as shown: the prefix, the number times the factor at the decimals shown with the
  // system's separators, the suffix ("%" first with percent).
  std::string Number(double value) const;
  // The text of an area's value, "<no data>" without one, and the unit after it.
  std::string OfArea(CVUMAMap& doc, const CMapOb* area) const;
  // The same without the unit, as a label on the map writes it: the legend's heading names
  // the unit once.
  std::string NumberOfArea(CVUMAMap& doc, const CMapOb* area) const;
  // The range text of a legend entry: the library's own when the display changes nothing.
  std::string Range(const CLegend& legend, int entry) const;
  // The legend's heading: the variable or the calculation, with the unit ("%" for the
  // percent calculations and the percent format).
  std::string Heading(CVUMAMap& doc, CVUMAData& data) const;
  int Decimals() const { return m_decimals; }
  // Shows the values as the categories they code: an area's value and a legend entry by the
  // label of code 1, 2, ... (the code itself where the label is missing), the entries from
  // code `otherFrom` on as "Other".
  void SetCategories(std::vector<std::string> labels, double otherFrom);

 private:
  bool Plain() const;  // nothing but the library's decimals: its own texts
  ValueDisplay m_display;
  double m_factor = 1.0;
  int m_decimals = 0;      // shown
  bool m_library = true;   // the library's own decimals
  bool m_categorical = false;
  std::vector<std::string> m_labels;
  double m_otherFrom = 0;
  std::string Label(double code) const;
};

// Updates the legend for the map's view (CLegend::UpdateData) and then, unless the display
// asks for the library's own decimals, again with the bound step of the decimals shown: the
// decimals given, or the fewest (from none to the values' own, at most 6) at which the
// classes' texts are distinct and each class's width keeps two significant digits. The
// legend may take more where its texts would misstate its classes. Returns how to write the
// values. Linear in the values, a few times over.
VUMAMAP_API ValueText ShowLegend(CLegend& legend, CVUMAMap& map, CVUMAData& data,
                                 const ValueDisplay& display);

}  // namespace vuma::theme
