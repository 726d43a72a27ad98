// The draw level that zooming into an area leads to.
#pragma once

namespace vuma::view {

// Entries of the zoom table: one per depth 0 to 7.
constexpr int kZoomTableSize = 8;

// The level drawn after zooming into an area of depth areaLevel: the zoom table's entry for
// that depth (the nearest entry for a depth outside 0 to 7), at least one below the area and
// at most the deepest of numLevels levels. Wide arithmetic: no depth or count overflows.
int ZoomDrawLevel(const int (&zoomTable)[kZoomTableSize], int areaLevel, int numLevels);

}  // namespace vuma::view
