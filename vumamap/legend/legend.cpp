// CLegend: construction and assignment.
#include "vumamap/legend/legend.h"

#include <cstddef>

#include "vumamap/data/area_data.h"

VUMA_IMPLEMENT_DYNAMIC(CLegend, CObject)

namespace {

// Both fonts start as 13-pixel regular Arial (variable pitch, Swiss family).
void InitFont(LOGFONT& font) {
  font = LOGFONT();
  font.lfHeight = -13;
  font.lfWeight = 400;
  font.lfPitchAndFamily = 0x22;
  const wchar_t face[] = L"Arial";
  for (std::size_t i = 0; i < sizeof face / sizeof face[0]; ++i) font.lfFaceName[i] = face[i];
}

}  // namespace

// The settings the caller is expected to choose (intervals, method, scheme) start at five
// equal-count intervals of palette 0, and the derived state at that of an empty value list
// (no missing value, no last value, no decimals), so that nothing is read uninitialised.
CLegend::CLegend()
    : m_iFlag1(1), m_iFlag2(1), m_bCustomSaved(0), m_iFlag3(0), m_iNumIntervals(5),
      m_iMethod(0), m_iScheme(0), m_bReverse(0), m_iDecimals(0), m_iFirstValid(0),
      m_iLastValue(-1), m_csTextLegend(L"Legend"), m_csTextUnder(L"under"),
      m_csTextOrMore(L"or more"), m_csTextNoData(L"No data"), m_csTextTo(L"to") {
  m_csTitle = m_csTextLegend;
  InitFont(m_lfTitle);
  InitFont(m_lfText);
  for (int i = 0; i < kMaxIntervals; ++i) {
    CLegendInterval& entry = m_aIntervals[i];
    entry.m_dLow = NO_VALUE;
    entry.m_dHigh = NO_VALUE;
    entry.m_csLabel.Format(L"Group %d", i + 1);
  }
  m_aIntervals[kNoDataEntry].m_csLabel = m_csTextNoData;
  for (CLegendInterval& entry : m_aIntervals) entry.m_colorCustom = 0x00FFFFFF;
  m_aValues.SetSize(1000, 100);
}

CLegend::~CLegend() = default;

void CLegend::operator=(const CLegend& src) {
  if (this == &src) return;
  m_iFlag1 = src.m_iFlag1;
  m_iFlag2 = src.m_iFlag2;
  m_iFlag3 = src.m_iFlag3;
  m_csTitle = src.m_csTitle;
  m_lfTitle = src.m_lfTitle;
  m_iNumIntervals = src.m_iNumIntervals;
  m_iMethod = src.m_iMethod;
  m_iScheme = src.m_iScheme;
  m_bReverse = src.m_bReverse;
  m_lfText = src.m_lfText;
  for (int i = 0; i <= kNoDataEntry; ++i) m_aIntervals[i] = src.m_aIntervals[i];
}
