// Import of a vector source that GDAL's OGR opens (shapefile, GeoJSON, GeoPackage, FlatGeobuf,
// KML, TopoJSON, ...) into a map document and its map data, built in memory through the
// library's own classes, so that the library's writers (SaveMap, SaveMpc, SaveMdf) write them
// and its readers read back the same (see import_outputs.h for writing them).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vumamap/import/import_errors.h"
#include "vumamap/vumamap.h"

namespace vuma::import {

// One level of the area tree: its name, the field whose values give its codes, and the field
// that names its areas (empty: the value's text).
struct LevelField {
  std::string level;
  std::string codeField;
  std::string nameField;
};

// Parses the levels from the top, written "State=STATEFP:STATE_NAME,County=COUNTYFP": the level
// name, '=', the code field, and optionally ':' and the name field; "COUNTYFP" alone names the
// level after its field. Blanks around the parts are dropped. Raises ImportError for an empty
// part, a repeated field or more levels than an area code holds.
VUMAMAP_API std::vector<LevelField> ParseLevels(const std::string& text);

// Splits a list written "A,B, C" into its names, dropping blanks around each. Raises ImportError
// for an empty name.
VUMAMAP_API std::vector<std::string> SplitNames(const std::string& text);

struct ImportOptions {
  std::string layer;                // empty: the source's first layer
  std::vector<LevelField> levels;   // from the top; empty: one level (see codeField)
  std::string codeField;            // without levels: the codes' field; empty: feature order
  std::string nameField;            // names of the deepest level's areas
  std::vector<std::string> vars;    // the variables; empty: every numeric field not a code
  // Text fields made categorical variables after the others: codes 1..k, the category of the
  // most areas first (ties by the text's bytes), their texts in ImportResult::categories.
  std::vector<std::string> categories;
  std::string sourceCrs;            // the source's coordinate system when it gives none (or a
                                    // wrong one), in any form PROJ takes
  std::string project;              // the coordinate system to project to; empty: see below
  std::string mapName;              // empty: the layer's name
  Progress progress;                // features read of the layer's count
  // A feature the reader cannot read (a truncated shapefile's, say) is counted in
  // ImportReport::unreadable and left out, instead of ending the import; so are the rest of
  // the features the layer says it has when the reader stops at one.
  bool keepGoing = false;
};

// How the coordinates were handled.
enum class Coordinates {
  kLongLat,    // geographic: longitude and latitude in WGS 84, LongLat=Yes
  kKept,       // projected (or of no declared system): kept in the source's units
  kProjected,  // projected to ImportOptions::project
};

// What an import found and did, for the report.
struct ImportReport {
  std::string source;
  std::string driver;               // GDAL's name of the format
  std::string layer;
  std::vector<std::string> layers;  // every layer of the source
  std::vector<std::string> sourceFiles;  // the files the source is read from
  long long features = 0;
  std::vector<std::string> levelNames;   // from level 1
  std::vector<int> areasPerLevel;        // from level 1
  long long polygons = 0;
  long long holes = 0;
  long long points = 0;
  long long droppedPoints = 0;  // closing points, and points repeating the one before
  Tally withoutGeometry;        // features with no or an empty geometry
  Tally notPolygons;            // features of another geometry type
  Tally withoutCode;            // features whose code field is empty (each an area of its own)
  Tally invalid;                // features whose geometry GEOS finds invalid (kept)
  Tally droppedRings;           // rings of fewer than 3 points, or not transformable
  Tally areasWithoutRings;      // areas none of whose rings could be kept (kept, undrawn)
  Tally conflictingValues;      // areas whose features disagree on a value (first kept)
  Tally unreadable;             // features the reader could not read (keepGoing), left out
  std::string unreadableReason; // the reader's reason for the first of them
  std::vector<std::string> numberedLevels;  // per level coded 1, 2, ...: how, for the report
  Coordinates coordinates = Coordinates::kKept;
  std::string crs;              // the source's coordinate system, described
  std::string targetCrs;        // what the coordinates are in now, described
  std::string targetWkt;        // that system as WKT when it is projected (kept beside the map)
  std::vector<std::string> variables;
  std::vector<int> decimals;
  std::vector<long long> missing;  // per variable: areas without a value
  std::vector<std::string> warnings;  // GDAL's, the first few
  double seconds = 0;
};

// A level field's value as the source wrote it, for a text field or a value that was
// numbered: at which level, under which parent (the area codes of the levels above), the
// value and the code it became.
struct NumberedValue {
  int level = 0;  // from 1
  std::vector<long> parentCodes;
  std::string value;
  long code = 0;
};

// What an import built: the map document (with map and drawing coordinates, as after a load)
// and its data object, linked to each other and area by area, with the report and the codes
// numbered for field values.
struct VUMAMAP_API ImportResult {
  ImportResult();
  ~ImportResult();
  ImportResult(ImportResult&&) noexcept;
  ImportResult& operator=(ImportResult&&) noexcept;

  std::unique_ptr<CVUMAMap> map;
  std::unique_ptr<CVUMAData> data;
  ImportReport report;
  std::vector<NumberedValue> numbered;
  CategoryTable categories;  // the labels of the categorical variables' codes
};

// Reads the layer and builds the document and the data.
//
// Area tree: one level per LevelField from the top, or one level coded by codeField or by the
// feature order (1, 2, ...). An integer field's value is the code, and so is a real field's
// when all its values are whole numbers, and a text field's when all its values are digits
// ("01001" gives 1001) that fit and no two give one number under a parent; any other field's
// values are numbered 1, 2, ... in sorted order within their parent (texts by their bytes,
// numbers by value), as are a numeric field's when one of its values does not fit an area
// code. A text level's values are kept in `numbered` for the table of identifiers. Features
// with the same codes make one area with all their rings; groups stand for the upper levels.
// A feature without a code at a level is an area of its own there, coded after the level's
// highest code; an area none of whose rings could be kept stays in the tree and the data.
//
// Geometry: every exterior ring of a polygon or multipolygon (curves made linear) becomes a
// polygon, every interior ring a polygon with the hole flag, the exterior rings first, as the
// map file orders them. Coordinates are rounded to the four decimals that the map file holds,
// and then closing points and points that repeat the one before are dropped; a ring left with
// fewer than 3 points is dropped and counted.
//
// Coordinates: with `project`, transformed to it (LongLat=No); otherwise a geographic source is
// transformed to longitude and latitude in WGS 84, longitude first whatever the source's axis
// order (LongLat=Yes), and a projected source, or one without a coordinate system, is kept as
// it is (LongLat=No; a northing given first is put second).
//
// Data: the variables' values of every area, null as missing (NO_VALUE). A variable's decimals
// are the fewest that write each of its values exactly, at most 6 and at most the field's
// declared precision; the values are held as those decimals write them, so that the written
// map data file reads back the same.
//
// Raises ImportError (a source GDAL cannot open, an unknown layer or field, a coordinate system
// PROJ does not know, no polygon at all, a feature the reader cannot read unless keepGoing, a
// reader that stops where keepGoing cannot tell how many features are lost) and Cancelled. Cost: linear in the features and points
// read, plus sorting the areas and each numbered level's values.
VUMAMAP_API ImportResult Import(const std::string& source, const ImportOptions& options);

// The report on one screen: source, features, areas per level, polygons, holes, points, what
// was skipped, dropped or invalid (with examples), the coordinate system, the variables and
// the time.
VUMAMAP_API std::string ReportText(const ImportReport& report);

// What GDAL makes of a file: nothing when no vector driver opens it.
struct SourceKind {
  std::string driver;
  bool hasGeometry = false;  // some layer has geometry (a table, such as a CSV, has none)
};
VUMAMAP_API std::optional<SourceKind> ProbeSource(const std::string& path);

}  // namespace vuma::import
