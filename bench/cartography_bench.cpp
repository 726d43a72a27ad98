// The cartography of a view on a grid of n by n districts, each a square of 40 points whose
// edges its neighbours share: dissolving the grid into one outline, placing a label in every
// district, and normalizing the grid again in a fitted, projected frame. Each runs at three
// sizes, so that its growth shows against its own smallest size in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "vumamap/mapfiles/drawing_frame.h"
#include "vumamap/render/dissolve.h"
#include "vumamap/render/labels.h"

namespace {

constexpr int kStepsPerEdge = 10;
constexpr int kCell = 1000;  // drawing units per district, and thousandths of a degree

// A group of n by n districts; each ring walks its square's edges in kStepsPerEdge steps, at
// the same points as its neighbours', with map points in degrees around (-100, 40).
std::unique_ptr<CMapOb> Grid(int n) {
  auto group = std::make_unique<CMapOb>();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      auto* unit = new CMapOb;
      auto* ring = new CPolygon;
      const int x0 = i * kCell;
      const int y0 = j * kCell;
      const int corners[5][2] = {{0, 0}, {kCell, 0}, {kCell, kCell}, {0, kCell}, {0, 0}};
      for (int c = 0; c < 4; ++c) {
        for (int s = 0; s < kStepsPerEdge; ++s) {
          const int x =
              x0 + corners[c][0] + (corners[c + 1][0] - corners[c][0]) * s / kStepsPerEdge;
          const int y =
              y0 + corners[c][1] + (corners[c + 1][1] - corners[c][1]) * s / kStepsPerEdge;
          ring->AddPoint(x, y);
          ring->AddPointF(-100.0f + x / 1000.0f, 40.0f + y / 1000.0f);
        }
      }
      unit->AddPoly(ring);
      group->AddChild(unit);
    }
  }
  return group;
}

void BM_DissolveGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::unique_ptr<CMapOb> grid = Grid(n);
  for (auto _ : state) {
    vuma::render::Outline outline = vuma::render::DissolvedOutline(*grid);
    benchmark::DoNotOptimize(outline.data());
  }
  state.SetComplexityN(static_cast<long long>(n) * n);
}

void BM_LabelGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::unique_ptr<CMapOb> grid = Grid(n);
  std::vector<vuma::render::Outline> outlines;
  for (int i = 0; i < grid->GetNumChildren(); ++i)
    outlines.push_back(vuma::render::DissolvedOutline(*grid->GetChild(i)));
  std::vector<vuma::render::LabelRequest> requests;
  for (std::size_t i = 0; i < outlines.size(); ++i)
    requests.push_back({&outlines[i], {}, "District " + std::to_string(i)});
  // A district 100 pixels across: every label fits.
  for (auto _ : state) {
    std::vector<vuma::render::Label> labels =
        vuma::render::PlaceLabels(requests, kCell / 100.0, [](const std::string& text) {
          return vuma::render::TextSize{6.0 * text.size(), 12};
        });
    benchmark::DoNotOptimize(labels.data());
  }
  state.SetComplexityN(static_cast<long long>(n) * n);
}

void BM_RenormalizeGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::unique_ptr<CMapOb> grid = Grid(n);
  const vuma::DrawingFrame whole = vuma::FrameAround(*grid, 1, vuma::AntimeridianCut(*grid));
  for (auto _ : state) {
    vuma::Renormalize(*grid, vuma::FitFrame(whole, *grid->GetChild(0)));
    benchmark::DoNotOptimize(grid->GetChild(0)->GetPoly(0)->GetData());
  }
  state.SetComplexityN(static_cast<long long>(n) * n);
}

}  // namespace

// Argument: n, the grid's side in districts.
BENCHMARK(BM_DissolveGrid)->Arg(25)->Arg(50)->Arg(100)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelGrid)->Arg(25)->Arg(50)->Arg(100)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenormalizeGrid)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
