// CVUMAMap::GetOutlineColor: an outline colour that stands out against the legend's palette.
#include "vumamap/legend/legend.h"
#include "vumamap/map/vuma_map.h"

COLORREF CVUMAMap::GetOutlineColor(CLegend* legend) {
  constexpr COLORREF kBlack = 0x000000;
  constexpr COLORREF kRed = 0x0000FF;
  constexpr COLORREF kYellow = 0x00FFFF;
  if (legend == nullptr) return kBlack;
  switch (legend->m_iScheme) {
    case 0:
      return kBlack;
    case 4:
      return kRed;
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
      return kYellow;
    default:
      return kBlack;
  }
}
