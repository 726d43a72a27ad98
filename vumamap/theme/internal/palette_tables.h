// The published colour values of the standard palettes, as 0xRRGGBB (the way they are
// published, red in the high byte); palettes.cpp turns them into the library's colours.
#pragma once

#include <cstdint>

#include "vumamap/theme/palettes.h"

namespace vuma::theme::tables {

// A ColorBrewer sequential or diverging scheme: its sets of 3, 4, 5, 6 and 7 classes one after
// the other (3 + 4 + 5 + 6 + 7 = 25 colours).
struct BrewerSets {
  const char* name;
  PaletteKind kind;
  std::uint32_t colors[25];
};
constexpr int kBrewerSetOffset[] = {0, 0, 0, 0, 3, 7, 12, 18};  // by class count, from 3

// A ColorBrewer qualitative scheme: every smaller set is the start of the largest, so the
// first seven colours of the largest hold them all.
struct BrewerList {
  const char* name;
  std::uint32_t colors[7];
};

extern const BrewerSets kBrewerSets[27];
extern const BrewerList kBrewerLists[8];

// The viridis family's 256-entry maps.
struct ListedMap {
  const char* name;
  const std::uint32_t* colors;  // 256 entries, dark to light
};
extern const ListedMap kListedMaps[5];

}  // namespace vuma::theme::tables
