// Features a host holds in memory (a data frame's rows with their geometries as WKB) imported
// as a source file is, and the areas of a map as WKB in their map coordinates, for a host
// that hands maps to and from the field's tools.
#pragma once

#include <string>
#include <vector>

#include "vumamap/import/source_import.h"
#include "vumamap/vumamap.h"

namespace vuma::import {

struct FeatureColumn {
  enum class Type { kInteger, kReal, kText };
  std::string name;
  Type type = Type::kReal;
  std::vector<long long> integers;  // kInteger, one per feature
  std::vector<double> reals;        // kReal, one per feature; NaN: none
  std::vector<std::string> texts;   // kText, one per feature
  std::vector<bool> nulls;          // kInteger and kText: per feature, no value; empty: none
};

struct FeatureTable {
  std::string name;              // the layer's name, the map's unless the options give one
  std::string crs;               // any form PROJ takes; empty: none declared
  std::vector<std::string> wkb;  // one geometry per feature; empty: none
  std::vector<FeatureColumn> columns;
};

// Imports the features as Import imports a source's layer (the same levels, codes, names,
// variables, coordinates and report), the report naming the table's name as its source.
// Raises ImportError for a geometry that is no WKB or a column whose length is not the
// features', and as Import does. Linear in the features and their points.
VUMAMAP_API ImportResult ImportFeatures(const FeatureTable& table, const ImportOptions& options);

// The area's polygons in map coordinates as a WKB multipolygon, each hole in the outer ring
// that holds it; an area without polygons of its own (a group drawn by its sub-areas) gives
// those of the areas below it. Empty when the map was loaded without map coordinates or the
// area has no polygon. O(p log p) in the area's points.
VUMAMAP_API std::string AreaWkb(const CMapOb& area);

}  // namespace vuma::import
