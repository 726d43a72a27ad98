// Test helpers of the map data tests: a data record with given values, and a small map
// built with InsertArea.
#pragma once

#include <vector>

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

}  // namespace datatest
