// The facts of a loaded map and its data that hosts report: areas per depth, polygons, holes,
// points, the bounds in map and drawing coordinates, and per variable the missing values and
// the records that match no area.
#pragma once

#include <limits>
#include <map>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::theme {

struct MapFacts {
  std::map<int, int> areasPerDepth;  // the document itself not counted
  int areasWithoutPolygons = 0;      // groups drawn by their sub-areas count here too
  int polygons = 0;
  int holes = 0;
  long long points = 0;     // drawing points
  long long mapPoints = 0;  // map coordinates (none after a compiled load without them)
  // Map coordinates are floats: kept as floats. Empty bounds hold +inf..-inf.
  float minX = std::numeric_limits<float>::infinity();
  float maxX = -std::numeric_limits<float>::infinity();
  float minY = std::numeric_limits<float>::infinity();
  float maxY = -std::numeric_limits<float>::infinity();
  DrawingExtent drawing;  // of the drawing points
};

VUMAMAP_API MapFacts CollectFacts(const CMapOb& root);

struct DataFacts {
  std::vector<int> missingPerVariable;
  int recordsWithoutArea = 0;
};

// Missing values per variable and the records whose code no area of the tree under `root`
// has; linear in the records and areas.
VUMAMAP_API DataFacts CollectFacts(CVUMAData& data, const CMapOb& root);

}  // namespace vuma::theme
