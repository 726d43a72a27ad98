// The map-wide fields that a map file holds beside its area tree (whose root node carries the
// map's name): the longitude-and-latitude flag and the table of level names, seen where a
// document keeps them. The map file readers and writers take them through this view, so that
// they work on the area tree and these fields, not on the document.
#pragma once

#include "vumamap/util/vuma_string.h"

namespace vuma::mapfiles {

// Entries of the level name table: entry 0 names the map, entry 1 the top-level areas.
constexpr int kMaxLevelNames = 8;

struct MapHeader {
  int& bLongLat;
  int& iNumLevels;  // entries in use, 0 to kMaxLevelNames
  CVUMAString* aLevelNames;  // kMaxLevelNames entries

  // Stores the name at entry iNumLevels and counts it; FALSE, storing nothing, when the table
  // is full.
  BOOL AddLevelName(const CVUMAString& csName);
};

}  // namespace vuma::mapfiles
