// CLegend: the legend of a thematic map: up to seven value intervals and a "No data" entry,
// each with bounds, texts, colour and count, the settings that decide how the intervals are
// formed and coloured, the title and fonts, and the sorted values being shown.
#pragma once

#include "vumamap/platform/carray.h"
#include "vumamap/platform/font.h"
#include "vumamap/platform/object.h"
#include "vumamap/util/vuma_string.h"

class CMapOb;
class CVUMAData;
class CVUMAMap;

// One legend entry.
struct VUMAMAP_API CLegendInterval {
  double m_dLow = 0.0;
  CVUMAString m_csLow;
  double m_dHigh = 0.0;
  CVUMAString m_csHigh;
  COLORREF m_color = 0;
  COLORREF m_colorCustom = 0;
  CVUMAString m_csRange;
  CVUMAString m_csLabel;
  int m_iCount = 0;
};

class VUMAMAP_API CLegend : public CObject {
  VUMA_DECLARE_DYNAMIC(CLegend)

 public:
  static constexpr int kMaxIntervals = 7;
  static constexpr int kNoDataEntry = 7;

  // Values of m_iMethod: how the interval bounds are formed.
  static constexpr int kMethodCounts = 0;  // about the same number of areas in each
  static constexpr int kMethodWidths = 1;  // intervals of the same width
  static constexpr int kMethodBounds = 2;  // the lower bounds the host put in the entries

  // Values of m_iScheme: the built-in palettes, light to dark, and the host's own colours.
  static constexpr int kSchemeBlueToRed = 0;
  static constexpr int kSchemeBlues = 1;
  static constexpr int kSchemeGreens = 2;
  static constexpr int kSchemeReds = 3;
  static constexpr int kSchemeYellows = 4;
  static constexpr int kSchemeGreys = 5;
  static constexpr int kSchemeUser = 6;  // the colours the host put in the entries

  CLegend();
  ~CLegend() override;
  CLegend(const CLegend&) = delete;
  // Copies the settings, title, fonts and entries; not the gathered values, their derived
  // state, the saved-colours flag or the wording.
  void operator=(const CLegend& src);

  // The number of missing values among those last gathered.
  int IsMissingData() const { return m_iFirstValid; }

  // Gathers, classifies, labels and colours the values of the areas at the map's draw
  // level under its draw root. Raises CInvalidArgException, leaving the legend as it was,
  // when m_iNumIntervals is outside 1 to 7 or m_iScheme outside 0 to 6, when a selected
  // position lies outside a record, and when no area is gathered (the value list is then
  // left empty).
  void UpdateData(CVUMAMap* map, CVUMAData* data);
  void GetData(CMapOb* area, CVUMAData* data, int level);
  void UpdateLegend();
  void UpdateIntervals();
  void UpdateColors(CMapOb* area, CVUMAData* data, int level);

  // Three settings of the caller's own, kept in the legend's published layout: the library
  // never reads them, only sets them at construction (1, 1, 0) and copies them with the
  // legend, so that a host that stored something there finds it again.
  int m_iFlag1;
  int m_iFlag2;
  int m_bCustomSaved;
  int m_iFlag3;
  CVUMAString m_csTitle;
  LOGFONT m_lfTitle;
  int m_iNumIntervals;
  int m_iMethod;
  int m_iScheme;
  int m_bReverse;
  LOGFONT m_lfText;
  CLegendInterval m_aIntervals[8];
  CArray<double> m_aValues;
  int m_iDecimals;
  int m_iFirstValid;
  int m_iLastValue;
  CVUMAString m_csTextLegend;
  CVUMAString m_csTextUnder;
  CVUMAString m_csTextOrMore;
  CVUMAString m_csTextNoData;
  CVUMAString m_csTextTo;
};
