// Test helpers of the legend and the calculations: a map whose top-level areas carry data
// records.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "vumamap/data/vuma_data.h"
#include "vumamap/legend/legend.h"
#include "vumamap/document/vuma_map.h"

namespace legendtest {

// A record's value list, or none for an area without a record.
using Record = std::optional<std::vector<double>>;

// A map document (named "Region") whose top-level areas, with codes 1, 2, ..., are linked to
// the records given, with the data object and the legend linked to the map. Records are
// stored as given, so a short one makes a selected position fall outside it.
struct ShownAreas {
  ShownAreas(int numVars, const std::vector<Record>& records) {
    data.SetNumVars(numVars);
    data.SetNumVarEntries(numVars + 1);
    data.m_pMap = &map;
    map.m_pMapData = &data;
    map.m_pLegend = &legend;
    map.SetName(L"Region");
    for (std::size_t i = 0; i < records.size(); ++i) {
      CAreaStruct code;
      code.SetCode(0, static_cast<LONG>(i + 1));
      CVUMAString name;
      name.Format(L"Area %d", static_cast<int>(i + 1));
      auto* area = new CMapOb(name, code);
      area->SetLevel(1);
      area->SetParent(&map);
      map.AddChild(area);
      areas.push_back(area);
      if (!records[i]) continue;
      CAreaData rec(code);
      rec.SetNumValues(static_cast<int>(records[i]->size()));
      for (std::size_t v = 0; v < records[i]->size(); ++v)
        rec.SetValue(static_cast<int>(v), (*records[i])[v]);
      data.AddAreaData(rec);
    }
    // Linked once every record is in place: adding moves the records.
    for (CMapOb* area : areas) area->SetAreaData(data.FindAreaData(area->GetArea()));
  }

  // One variable shown with `decimals` decimals; a missing optional is an area without a
  // record.
  static std::vector<Record> OneVariable(const std::vector<std::optional<double>>& values) {
    std::vector<Record> records;
    for (const std::optional<double>& v : values) {
      if (v)
        records.push_back(std::vector<double>{*v, 0.0});
      else
        records.push_back(std::nullopt);
    }
    return records;
  }

  std::vector<COLORREF> AreaColors() const {
    std::vector<COLORREF> colors;
    for (const CMapOb* area : areas) colors.push_back(area->GetColor());
    return colors;
  }

  CVUMAMap map;
  CVUMAData data;
  CLegend legend;
  std::vector<CMapOb*> areas;  // owned by the map
};

}  // namespace legendtest
