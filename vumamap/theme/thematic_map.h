// ThematicMap: a map document with its data object and legend, linked as the library expects,
// loaded from a map data file or a map file, and set up for a view (draw level, zoom root)
// and a theme (variables, calculation, classification, colours). Every host (the command
// line, the browser viewer) goes through it, so that the same setting shows the same map.
// Calls the library only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vumamap/theme/class_methods.h"
#include "vumamap/theme/detail_cache.h"
#include "vumamap/theme/insets.h"
#include "vumamap/theme/value_display.h"
#include "vumamap/vumamap.h"

namespace vuma::theme {

// A file that could not be loaded; what() is a one-line reason, the library's recorded
// message (vuma::LastFailure) among it.
struct VUMAMAP_API LoadError : Error {
  explicit LoadError(const std::string& what) : Error(ErrorKind::kCannotRead, what) {}
};

// A setting that does not fit the loaded file (an unknown variable, codes of no area, ...);
// what() is a one-line reason.
struct VUMAMAP_API SettingError : Error {
  explicit SettingError(const std::string& what) : Error(ErrorKind::kSetting, what) {}
};

// The colour of areas without a value unless the theme names one: a light grey that stands
// apart from a white page.
constexpr COLORREF kDefaultNoDataColor = 0x00D3D3D3;
// The outline colour that goes with a standard palette: a dark grey that shows on the light
// and the dark ends of every palette without standing out.
constexpr COLORREF kPaletteOutlineColor = 0x00555555;

// How the values are chosen, classified and coloured.
struct Theme {
  std::string var1;  // name (any case) or number from 1; empty: the first variable
  std::string var2;  // with calc: the second operand
  int calc = -1;     // -1 none, else 0 percent change, 1 percent, 2 ratio, 3 difference
  int intervals = 5;
  // A name or alias of the method table (ClassMethods).
  std::string method = "counts";
  MethodParams params;  // the method's parameters given ("sd-step")
  // For the bounds method: the inner class breaks, intervals - 1 of them, strictly
  // increasing; the lowest interval starts at the smallest value shown.
  std::vector<double> breaks;
  int scheme = CLegend::kSchemeBlues;
  std::vector<COLORREF> colors;  // the user's own colours, one per interval: kSchemeUser
  // Or a standard palette by name (FindPalette), its colours at the number of intervals as
  // the user's own.
  std::string palette;
  // With a diverging palette: the classes are centred on this value (CenteredLowerBounds).
  std::optional<double> center;
  COLORREF noDataColor = kDefaultNoDataColor;  // areas without a value, with every scheme
  bool reverse = false;  // the scheme, the user's colours or the palette in reverse order
  ValueDisplay display;  // how the values are shown; the legend steps by its decimals
};

// The variable shown, or the calculation of two as the title names it: "BIR79 - BIR74
// (Percent change)"; with the unit, "BIR79 - BIR74 (Percent change, %)" for the two percent
// calculations.
VUMAMAP_API std::string ShownName(CVUMAMap& map, CVUMAData& data, bool withUnit);

// Raises SettingError unless the breaks can divide `intervals` intervals: intervals - 1 finite
// numbers, each above the one before.
VUMAMAP_API void CheckBreaks(const std::vector<double>& breaks, int intervals);

// What a theme made of the areas of the view, for a host to tell the user what the legend
// cannot: that no area has a value, or that there are fewer distinct values than intervals.
struct ThemeFacts {
  std::string shown;     // the variable, or "A / B (Ratio)" for a calculation
  int areas = 0;         // areas drawn
  int withValue = 0;     // of them, those with a value
  int distinctValues = 0;
  int intervals = 0;     // intervals asked for, or those a method that decides them made
  // The method applied, and the classes it made when it places the bounds (0 for the
  // legend's own counts and widths).
  std::string method;
  int classes = 0;
  // With a centre: its value, the classes that hold values (a side without values has its
  // classes mirrored from the other, empty), and the values below and above it.
  std::optional<double> center;
  int centeredClasses = 0;
  int belowCenter = 0;
  int aboveCenter = 0;
  // The draw levels at which areas under the draw root have a value, ascending.
  std::vector<int> levelsWithValues;
};

// Where on the map.
struct View {
  int level = -1;    // -1: the level of the data's codes, or the deepest level of a map
  // The zoom root by identifier, codes or name (FindArea): "06", "37 1", "Texas/Travis";
  // empty: the whole map.
  std::string zoom;
  // Make the drawing coordinates for this view from the map coordinates (see ApplyView).
  // Off, they stay those of the load in every view, for a host that keeps the points of one
  // view with another.
  bool fit = false;
  // With fit: project the draw root around its own middle (north up there) instead of in the
  // whole map's projection. Needs map coordinates.
  bool refit = false;
  // The host places points by longitude and latitude (ToDrawingPoint) or re-projects: a data
  // file's map is given its map coordinates (see ThematicMap::LoadMapCoordinates).
  bool mapCoordinates = false;
};

// The core's test of a file's extension, by the name the theme component's hosts use.
using vuma::HasExtension;

class MapProjection;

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
  // quiet passes the data reader's quiet flag. Raises LoadError with the reason the library
  // recorded, on one line, the paths it looked at for a map it did not find, and why a map
  // it found could not be read (a folder, a file it may not read, the map reader's message);
  // a damaged or short compiled map file, and a table of identifiers beside the map that is
  // damaged, too. Raises Error of kind kOutOfMemory when memory ran out.
  void Load(const std::string& path, bool quiet, int bLoadFloat);

  // Takes a document built in memory (an import's, say) in place of a load, as if loaded
  // from `path`: the map with its map and drawing coordinates and, when not null, its data
  // object with a record per area; they are linked to each other as a load links them. The
  // identifiers are those the source gave the areas, as a load reads them beside the map;
  // `system` the definition of a projected map's coordinate system, as a load reads it beside
  // the map (empty: unknown).
  void Adopt(std::unique_ptr<CVUMAMap> map, std::unique_ptr<CVUMAData> data,
             const std::string& path, IdentifierTable identifiers = {},
             const std::string& system = {});

  // The files the load read or would read on a later load: the file itself, the map it
  // loaded, and for a data file both the map file and the compiled map file it names.
  std::vector<std::string> InputFiles() const;

  // Sets the draw root and draw level and returns the areas drawn, in legend order. Each call
  // sets the whole view, whatever an earlier call set. With View::fit and map coordinates the
  // drawing coordinates are made again for the view: a zoomed area fills the frame (in the
  // whole map's projection, or around its own middle with refit), and an area whose
  // longitudes cross the 180th meridian is unwrapped and projected around its own middle; the
  // whole map otherwise keeps the coordinates of its load, but for the areas drawn that cross
  // that meridian on their own, which are unwrapped. Without fit every view has the load's
  // coordinates (made again if an earlier view changed them). A longitude-and-latitude map
  // whose areas lie closer together across the 180th meridian (the United States with the
  // Aleutians) has, from its load on, the coordinates of the whole map unwrapped there and
  // projected around its unwrapped middle, north up, in place of the load's. With refit or
  // mapCoordinates, a data file's map loaded without map coordinates is loaded again with them
  // first (LoadMapCoordinates). Raises SettingError for codes that name no area, LoadError when
  // no area is drawn or when refit finds no map coordinates (a compiled map file loaded alone
  // without them). Linear in the map's points.
  std::vector<CMapOb*> ApplyView(const View& view);

  // Gives a data file's map its map coordinates when its load left them out (the compiled
  // map, newer than the map file, is read without them): the compiled map is read again with
  // them, or the map file when the compiled one has none, and the data file is read again onto
  // it, so that the data is linked as after a load. Earlier areas and views are gone. Nothing
  // for a map that has them, or a map loaded alone (loaded as the host asked). Raises LoadError
  // when neither file gives them.
  void LoadMapCoordinates();

  // The insets of every view of the whole map from now on (none: an empty list). Raises
  // SettingError for an area name that names no area (but for a layout's optional insets).
  // With View::fit, or in a viewer's view of the whole map, the areas named are drawn in their
  // boxes and the rest of the map fills the frame.
  void SetInsets(std::vector<Inset> insets);
  // The boxes, in drawing coordinates, of the insets the current view drew; empty when it
  // drew none.
  const std::vector<CRect>& InsetBoxes() const { return m_insetBoxes; }

  // Projects the map's coordinates into `crs`, in any form PROJ takes (see MapProjection and
  // ProjectMap), for every later view; a data file's map is given its map coordinates first.
  // Raises SettingError for a system PROJ does not take or a map that is not in longitude and
  // latitude, LoadError for a map loaded without map coordinates. Linear in the points.
  void Project(const std::string& crs);

  // The drawing point of a longitude and latitude in the current drawing coordinates, as
  // their normalization places it: in the frame of the view, or of `area` when the view drew
  // it unwrapped on its own. On a map that Project projected, or a projected map whose
  // coordinate system is kept beside it (CrsFilePath), the point is projected first. Raises
  // LoadError when the map was loaded without map coordinates, or is a map of other
  // coordinates whose system is unknown.
  CPoint ToDrawingPoint(double x, double y, const CMapOb* area = nullptr) const;
  // The longitude and latitude (WGS 84 for a projected map) under a drawing point of the
  // current view's frame: the inverse of ToDrawingPoint; nothing where the projection has no
  // point there. Raises LoadError as ToDrawingPoint does.
  std::optional<LonLat> ToLonLat(double x, double y) const;

  // Selects the variables, performs the calculation and updates the legend for the areas of
  // the current view, and returns what came of it; areas without a value get the theme's
  // no-data colour. Needs a data file; raises SettingError for a setting the file cannot take
  // (an unknown variable, breaks that do not fit, say) or that does not hold together (an
  // unknown palette, a centre without a diverging palette, fewer colours than intervals).
  // Linear in the areas under the draw root, after the legend's sort.
  ThemeFacts ApplyTheme(const Theme& theme);

  // The outline colour for the theme applied: the library's choice for its schemes and the
  // user's colours, kPaletteOutlineColor for a standard palette.
  COLORREF OutlineColor();

  // An area's identifier as the map's source wrote it (the table beside the map, read by the
  // load), or its codes where the source gave none: "06 037", "48453", "37 1".
  std::string Identifier(const CMapOb& area) const;
  const IdentifierTable& Identifiers() const { return m_identifiers; }
  // The coordinate system kept beside a projected map, or nullptr.
  const MapProjection* MapSystem() const { return m_mapSystem.get(); }

  // How the values of the theme applied are written (ShowLegend), and an area's value so.
  const ValueText& Values() const { return m_values; }
  std::string ValueOf(const CMapOb* area) { return m_values.OfArea(*m_map, area); }
  // The value as a label on the map writes it: without the unit.
  std::string ValueLabelOf(const CMapOb* area) { return m_values.NumberOfArea(*m_map, area); }

  bool HasData() const { return m_hasData; }
  const std::string& Path() const { return m_path; }
  CVUMAMap& Map() { return *m_map; }
  CVUMAData& Data() { return *m_data; }
  CLegend& Legend() { return *m_legend; }
  // The rings simplified for drawing, per tolerance, as long as the map is loaded.
  DetailCache& Detail() { return m_detail; }

 private:
  // Shows the values of a categorical variable by their labels (sorted: its present values).
  void ShowCategories(const std::vector<double>& sorted);
  // The variable named by a name or a number from 1.
  int FindVariable(const std::string& spec, const char* what);
  // Load without the conversion of the library's exceptions.
  void LoadFiles(const std::string& path, bool quiet, int bLoadFloat);
  // Records the frame of the load's normalization.
  void LoadedFrame();
  // Makes the drawing coordinates of the view of `root`, whose areas drawn are `areas` (see
  // ApplyView).
  void FitView(const CMapOb& root, const std::vector<CMapOb*>& areas, const View& view);
  // Reads the files beside the map: the table of identifiers, and the coordinate system of a
  // projected map; LoadError for one that is damaged.
  void LoadSideFiles(const std::string& mapPath);
  // Takes a projected map's system from its definition (none when empty); LoadError naming
  // `where` for one PROJ cannot read.
  void TakeSystem(const std::string& definition, const std::string& where);
  // The insets' areas, found by name; those of an optional inset not found are left out.
  std::vector<std::vector<CMapOb*>> InsetAreas();
  // Draws the whole map with its insets: the rest fitted to the frame of `whole`'s
  // projection, each inset in its box.
  void PlaceInsets(const DrawingFrame& whole);
  // The system that takes longitude and latitude to the map's coordinates, null for a map in
  // longitude and latitude; LoadError (saying what `need`s it) without map coordinates or for
  // a map of other coordinates whose system is unknown.
  const MapProjection* PointSystem(const std::string& need) const;
  // The reason given when a view needs map coordinates the load did not give.
  std::string WithoutMapCoordinates(const std::string& need) const;

  std::unique_ptr<CVUMAMap> m_map;
  std::unique_ptr<CVUMAData> m_data;
  std::unique_ptr<CLegend> m_legend;
  std::string m_path;
  IdentifierTable m_identifiers;
  std::unique_ptr<MapProjection> m_mapSystem;  // a projected map's own system, or none
  std::string m_unreadSystem;  // the system file a build without PROJ could not read, or none
  bool m_hasData = false;
  bool m_standardPalette = false;
  ValueText m_values;
  CategoryTable m_categories;  // the labels of the data file's categorical variables
  // The frame of the current drawing coordinates; none without map coordinates.
  std::optional<DrawingFrame> m_frame;
  // The frame of the whole map that every view starts from (see LoadedFrame).
  std::optional<DrawingFrame> m_whole;
  // The areas drawn unwrapped on their own across the 180th meridian, and their frames.
  std::map<const CMapOb*, DrawingFrame> m_areaFrames;
  bool m_renormalized = false;  // the drawing coordinates are no longer the load's
  std::unique_ptr<MapProjection> m_projection;  // of Project, or none
  std::vector<Inset> m_insets;
  std::vector<CRect> m_insetBoxes;
  DetailCache m_detail;
};

}  // namespace vuma::theme
