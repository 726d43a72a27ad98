// ThematicMap: a map document with its data object and legend, linked as the library expects,
// loaded from a map data file or a map file, and set up for a view (draw level, zoom root)
// and a theme (variables, calculation, classification, colours). Every host (the command
// line, the browser viewer) goes through it, so that the same setting shows the same map.
// Calls the library only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::render {

// A file that could not be loaded; what() is a one-line reason.
struct VUMAMAP_API LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A setting that does not fit the loaded file (an unknown variable, codes of no area, ...);
// what() is a one-line reason.
struct VUMAMAP_API SettingError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

enum class Method { kCounts, kWidths, kBounds, kJenks };

// How the values are chosen, classified and coloured.
struct Theme {
  std::string var1;  // name (any case) or number from 1; empty: the first variable
  std::string var2;  // with calc: the second operand
  int calc = -1;     // -1 none, else 0 percent change, 1 percent, 2 ratio, 3 difference
  int intervals = 5;
  Method method = Method::kCounts;
  std::vector<double> bounds;  // lower bounds, one per interval, for kBounds
  int scheme = CLegend::kSchemeBlues;
  std::vector<COLORREF> colors;  // the user's own colours, one per interval: kSchemeUser
  COLORREF noDataColor = 0x00FFFFFF;  // with colors
  bool reverse = false;
};

// Where on the map.
struct View {
  int level = -1;    // -1: the level of the data's codes, or the deepest level of a map
  std::string zoom;  // the codes of the zoom root, e.g. "37" or "37 1"; empty: the whole map
};

class VUMAMAP_API ThematicMap {
 public:
  ThematicMap();
  ~ThematicMap();
  ThematicMap(const ThematicMap&) = delete;
  ThematicMap& operator=(const ThematicMap&) = delete;

  // Whether a path names a map data file (".mdf", any case) rather than a map.
  static bool IsDataFile(const std::string& path);

  // Loads a map data file with the map it names, or a map file or compiled map file alone
  // (with map coordinates when bLoadFloat). Messages go through the message-box handler;
  // quiet passes the data reader's quiet flag. Raises LoadError.
  void Load(const std::string& path, bool quiet, int bLoadFloat);

  // The files the load read or would read on a later load: the file itself, the map it
  // loaded, and for a data file both the map file and the compiled map file it names.
  std::vector<std::string> InputFiles() const;

  // Sets the draw root and draw level and returns the areas drawn, in legend order. Raises
  // SettingError for codes that name no area and LoadError when no area is drawn.
  std::vector<CMapOb*> ApplyView(const View& view);

  // Selects the variables, performs the calculation and updates the legend for the areas of
  // the current view. Needs a data file; raises SettingError for a setting the file cannot
  // take (an unknown variable, say).
  void ApplyTheme(const Theme& theme);

  bool HasData() const { return m_hasData; }
  const std::string& Path() const { return m_path; }
  CVUMAMap& Map() { return *m_map; }
  CVUMAData& Data() { return *m_data; }
  CLegend& Legend() { return *m_legend; }

 private:
  // The variable named by a name or a number from 1.
  int FindVariable(const std::string& spec, const char* what);

  std::unique_ptr<CVUMAMap> m_map;
  std::unique_ptr<CVUMAData> m_data;
  std::unique_ptr<CLegend> m_legend;
  std::string m_path;
  bool m_hasData = false;
};

}  // namespace vuma::render
