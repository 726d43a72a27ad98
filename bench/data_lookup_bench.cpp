// Looking up the records of many areas, as a host does when it shows the value of every area
// (GetDataStr, which finds the record by the area's code) and when it links the areas to
// their records. The time per area at 100,000 areas is compared with that at 1,000: a
// quadratic step shows as a ratio near 100, a constant cost per area near 1 (a little more
// once the records no longer fit the processor's caches).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/ratio_report.h"
#include "vumamap/vumamap.h"

namespace {

constexpr int kUnitsPerGroup = 100;

// A map of n units in groups of 100 with a record for every unit, in the map's order, and
// two variables.
struct Areas {
  explicit Areas(int n) {
    map.AddLevelName(L"Bench");
    map.AddLevelName(L"Region");
    map.AddLevelName(L"District");
    data.m_pMap = &map;
    map.m_pMapData = &data;
    data.SetNumDataLevels(2);
    data.SetNumVars(2);
    data.SetNumVarEntries(3);
    data.SetVarDecs(0, 0);
    data.SetVarDecs(1, 1);
    for (int g = 0; g * kUnitsPerGroup < n; ++g) {
      CAreaStruct groupCode;
      groupCode.SetCode(0, g + 1);
      auto* group = new CMapOb(L"Region", groupCode);
      for (int u = 0; u < kUnitsPerGroup && g * kUnitsPerGroup + u < n; ++u) {
        CAreaStruct code(groupCode);
        code.SetCode(1, u + 1);
        auto* unit = new CMapOb(L"District", code);
        group->AddChild(unit);
        units.push_back(unit);
        CAreaData rec(code);
        rec.SetNumValues(3);
        rec.SetValue(0, 1000.0 + g * 17 + u);
        rec.SetValue(1, (u % 100) / 10.0);
        data.AddAreaData(rec);
      }
      map.AddChild(group);
    }
    map.InitParents(nullptr);
    map.InitLevels(0);
  }
  CVUMAMap map;
  CVUMAData data;
  std::vector<CMapOb*> units;
};

void BM_ValueTexts(benchmark::State& state) {
  Areas areas(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (CMapOb* unit : areas.units) {
      CVUMAString text = areas.map.GetDataStr(unit);
      benchmark::DoNotOptimize(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LinkAreas(benchmark::State& state) {
  Areas areas(static_cast<int>(state.range(0)));
  for (auto _ : state) areas.map.SetAreaDataPointers(&areas.data);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ValueTexts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LinkAreas)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kRatios =
    vumabench::AddTimeRatio("value text per area, 100,000 / 1,000 areas",
                            "BM_ValueTexts/100000/real_time", "BM_ValueTexts/1000/real_time", 4.0,
                            100.0) &&
    vumabench::AddTimeRatio("link per area, 100,000 / 1,000 areas", "BM_LinkAreas/100000/real_time",
                            "BM_LinkAreas/1000/real_time", 4.0, 100.0);

}  // namespace
