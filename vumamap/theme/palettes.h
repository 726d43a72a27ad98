// The standard palettes a theme can take instead of the built-in schemes: the ColorBrewer
// sequential, diverging and qualitative sets, and the perceptually uniform viridis, magma,
// inferno, plasma and cividis maps. Each gives its colours for one to seven classes (the most
// a legend has), lightest or first class first. Standard library only.
#pragma once

#include <string>
#include <vector>

#include "vumamap/vumamap.h"

namespace vuma::theme {

enum class PaletteKind { kSequential, kDiverging, kQualitative };

struct PaletteInfo {
  const char* name;  // as published: "YlOrRd", "RdBu", "Set1", "viridis"
  PaletteKind kind;
  const char* family;  // "ColorBrewer" or "matplotlib"
};

// "sequential", "diverging" or "qualitative".
VUMAMAP_API const char* PaletteKindName(PaletteKind kind);

// Every palette, ColorBrewer's sequential, diverging and qualitative sets first, then the
// viridis family.
VUMAMAP_API const std::vector<PaletteInfo>& Palettes();

// The palette of that name, in any case; null when there is none.
VUMAMAP_API const PaletteInfo* FindPalette(const std::string& name);

// The palette's colours for `classes` classes, 1 to CLegend::kMaxIntervals (a class count
// outside raises std::invalid_argument). ColorBrewer's sets as published for 3 to 7 classes;
// below three, the ends (two classes) or the middle (one) of the three-class set; the
// qualitative sets take their first colours. The viridis family picks evenly from its
// 256-entry map, as matplotlib resamples it: entry floor(i * 256 / (classes - 1)), at most
// 255, for class i.
VUMAMAP_API std::vector<COLORREF> PaletteColors(const PaletteInfo& palette, int classes);

}  // namespace vuma::theme
