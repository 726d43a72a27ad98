// CVUMAMap::GetOutlineColor (the rest of the class is in document/): an outline colour that
// stands out against the legend's palette.
#include "vumamap/legend/legend.h"
#include "vumamap/document/vuma_map.h"

COLORREF CVUMAMap::GetOutlineColor(CLegend* legend) {
  constexpr COLORREF kBlack = 0x000000;
  constexpr COLORREF kRed = 0x0000FF;
  constexpr COLORREF kYellow = 0x00FFFF;
  if (legend == nullptr) return kBlack;
  switch (legend->m_iScheme) {
    case CLegend::kSchemeBlueToRed:
      return kBlack;
    case CLegend::kSchemeYellows:
      return kRed;
    case CLegend::kSchemeBlues:
    case CLegend::kSchemeGreens:
    case CLegend::kSchemeReds:
    case CLegend::kSchemeGreys:
    case CLegend::kSchemeUser:
      return kYellow;
    default:
      return kBlack;
  }
}
