// Test helpers of the map data tests: a data record with given values, and a small map
// built with InsertArea.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/area_code.h"
#include "vumamap/data/area_data.h"
#include "vumamap/document/vuma_map.h"

namespace datatest {

// A record of `area` holding `values`, one slot each.
inline CAreaData Record(const CAreaStruct& area, const std::vector<double>& values) {
  CAreaData rec(area);
  rec.SetNumValues(static_cast<int>(values.size()));
  for (int i = 0; i < static_cast<int>(values.size()); ++i) rec.SetValue(i, values[i]);
  return rec;
}

// A map of two states with counties, built in memory: (1) One with (1 1) Alpha and (1 2)
// Beta, (2) Two with (2 1) Gamma; level names "Map", "State", "County".
inline void BuildSmallMap(CVUMAMap& map) {
  using vumatest::Code;
  map.SetName(L"Small");
  map.AddLevelName(L"Map");
  map.AddLevelName(L"State");
  map.AddLevelName(L"County");
  map.InsertArea(L"One", Code({1}));
  map.InsertArea(L"Alpha", Code({1, 1}));
  map.InsertArea(L"Beta", Code({1, 2}));
  map.InsertArea(L"Two", Code({2}));
  map.InsertArea(L"Gamma", Code({2, 1}));
}

// A map file of one state and one county, and a data file of one value for it that names the
// map "small".
inline const std::string kSmallMapText =
    "[Map]\nMapName=Small\nLongLat=No\n[AreaLevels]\nName=State\nName=County\n"
    "[GeoGroup]\nName=State\nAreaStructure=1\n"
    "[GeoUnit]\nName=County\nAreaStructure=1 1\n[Polygon]\n0 0\n1 0\n1 1\n[EndGroup]\n";
inline const std::string kSmallDataText =
    "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=small\nAreaLevels=2\nVariables=1\n"
    "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n[Data]\nState\tCounty\tName\tValue\n"
    "1\t1\tCounty\t5\n";

// The text with its first `from` replaced by `to`; a `from` it lacks fails the test.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace datatest
