// CLegend: gathering the values of the areas shown, their classification into intervals,
// the interval texts and colours, and the colouring of the areas.
#include <algorithm>
#include <limits>

#include "vumamap/data/vuma_data.h"
#include "vumamap/legend/internal/readable_bounds.h"
#include "vumamap/legend/legend.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/util/number_separators.h"
#include "vumamap/util/numbers.h"
#include "vumamap/view/area_walk.h"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr COLORREF kWhite = 0x00FFFFFF;

// Six palettes of 27 colours: one row per interval count from 2 to 7.
constexpr COLORREF kPalettes[6][27] = {
    {0xFF0000, 0x0000FF,
     0xFF0000, 0x00FF00, 0x0000FF,
     0xFF0000, 0x00FF00, 0x00FFFF, 0x0000FF,
     0xFF0000, 0x00FF00, 0x00FFFF, 0x0080FF, 0x0000FF,
     0x800080, 0xFF0000, 0x00FF00, 0x00FFFF, 0x0080FF, 0x0000FF,
     0x800080, 0xFF0000, 0x00FF00, 0x00FFFF, 0x0080FF, 0x0000FF, 0x000080},
    {0xFFC0C0, 0xFF0000,
     0xFFC0C0, 0xFF8080, 0xFF0000,
     0xFFC0C0, 0xFF8080, 0xFF0000, 0xC00000,
     0xFFC0C0, 0xFF8080, 0xFF4040, 0xFF0000, 0xC00000,
     0xFFC0C0, 0xFF8080, 0xFF4040, 0xFF0000, 0xC00000, 0x800000,
     0xFFC0C0, 0xFF8080, 0xFF4040, 0xFF0000, 0xC00000, 0x800000, 0x400000},
    {0xC0FFC0, 0x00FF00,
     0xC0FFC0, 0x00FF00, 0x00C000,
     0xC0FFC0, 0xA0FFA0, 0x00FF00, 0x00C000,
     0xC0FFC0, 0xA0FFA0, 0x00FF00, 0x00C000, 0x008000,
     0x80FFC0, 0x80FF80, 0x40FF40, 0x00FF00, 0x00C000, 0x008000,
     0xC0FFC0, 0x80FF80, 0x40FF40, 0x00FF00, 0x00C000, 0x008000, 0x004000},
    {0xC0C0FF, 0x0000FF,
     0xC0C0FF, 0x8080FF, 0x0000FF,
     0xC0C0FF, 0x8080FF, 0x0000FF, 0x0000C0,
     0xC0C0FF, 0x8080FF, 0x4040FF, 0x0000FF, 0x0000C0,
     0xC0C0FF, 0x8080FF, 0x4040FF, 0x0000FF, 0x0000C0, 0x000080,
     0xC0C0FF, 0x8080FF, 0x4040FF, 0x0000FF, 0x0000C0, 0x000080, 0x000040},
    {0xC0FFFF, 0x00FFFF,
     0xC0FFFF, 0x80FFFF, 0x00FFFF,
     0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0,
     0xC0FFFF, 0x80FFFF, 0x40FFFF, 0x00FFFF, 0x00C0C0,
     0xC0FFFF, 0x80FFFF, 0x40FFFF, 0x00FFFF, 0x00C0C0, 0x008080,
     0xC0FFFF, 0x80FFFF, 0x40FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040},
    {0xC0C0C0, 0x404040,
     0xC0C0C0, 0x808080, 0x404040,
     0xC0C0C0, 0x808080, 0x404040, 0x000000,
     0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040, 0x000000,
     0xE0E0E0, 0xC0C0C0, 0xA0A0A0, 0x808080, 0x404040, 0x000000,
     0xE0E0E0, 0xC0C0C0, 0xA0A0A0, 0x808080, 0x606060, 0x404040, 0x000000},
};

// Where the row for n intervals starts in a palette; one interval takes the first colour of
// the two-interval row.
constexpr int kRowOffset[8] = {0, 0, 0, 2, 5, 9, 14, 20};

// The entries, the palette rows and the counting walk exist for 1 to 7 intervals and 7
// schemes only; anything else is refused before the legend is touched.
void CheckIntervals(int n) {
  if (n < 1 || n > CLegend::kMaxIntervals)
    throw CInvalidArgException("number of legend intervals outside 1 to 7");
}

void CheckScheme(int scheme) {
  if (scheme < 0 || scheme > CLegend::kSchemeUser)
    throw CInvalidArgException("legend colour scheme outside 0 to 6");
}

void CheckData(const CVUMAData* data) {
  if (data == nullptr) throw CInvalidArgException("no data object");
}

// 10 to the power minus `decimals`, the power formed by repeated squaring; 1 for no decimals.
double BoundStep(int decimals) {
  if (decimals <= 0) return 1.0;
  double power = 1.0;
  double base = 10.0;
  for (unsigned e = static_cast<unsigned>(decimals); e != 0; e >>= 1) {
    if (e & 1u) power *= base;
    base *= base;
  }
  return 1.0 / power;
}

// Sort order of the gathered values: missing values first, then ascending (an infinity
// sorts by its sign, 0.0 and -0.0 tie), not-a-number last. For ordinary values this is the
// order of the difference a - b; unlike that difference it is a strict weak order for every
// double, so the sort stays well defined, and the missing values are always the leading ones.
int SortRank(double v) {
  if (v == NO_VALUE) return 0;
  return v != v ? 2 : 1;
}

bool SortsBefore(double a, double b) {
  const int ra = SortRank(a);
  const int rb = SortRank(b);
  if (ra != rb) return ra < rb;
  return ra == 1 && a < b;
}

// The selected value of an area; an area without a record has none.
double SelectedValue(const CMapOb* area, const CVUMAData* data) {
  const CAreaData* rec = area->GetAreaData();
  return rec ? rec->GetValue(data->GetSelected()) : NO_VALUE;
}

void Gather(CMapOb* root, const CVUMAData* data, int level, CArray<double>& values) {
  for (CMapOb* area : vuma::AreasAtLevel(root, level)) values.Add(SelectedValue(area, data));
}

}  // namespace

// The values are gathered and the decimals looked up before anything is changed, so that a
// failure (a selected position outside a record, an empty gathering) leaves the legend as it
// was; with nothing gathered the value list is left empty, as is what it describes.
void CLegend::UpdateData(CVUMAMap* map, CVUMAData* data) {
  CheckIntervals(m_iNumIntervals);
  CheckScheme(m_iScheme);
  CheckData(data);
  if (map == nullptr) throw CInvalidArgException("no map");
  CMapOb* root = map->GetDrawRoot();
  const int level = map->GetDrawLevel();

  CArray<double> values;
  Gather(root, data, level, values);
  const int decimals = data->GetVarDecs(data->GetSelected());
  if (values.IsEmpty()) {
    m_aValues.RemoveAll();
    m_iFirstValid = 0;
    m_iLastValue = -1;
    throw CInvalidArgException("no area at the draw level under the draw root");
  }
  std::sort(values.begin(), values.end(), SortsBefore);

  m_aValues.Copy(values);
  m_iDecimals = decimals;
  m_iFirstValid = static_cast<int>(
      std::find_if(m_aValues.begin(), m_aValues.end(), [](double v) { return v != NO_VALUE; }) -
      m_aValues.begin());
  m_iLastValue = m_aValues.GetSize() - 1;
  m_aIntervals[kNoDataEntry].m_iCount = m_iFirstValid;

  UpdateLegend();
  UpdateColors(root, data, level);
}

void CLegend::GetData(CMapOb* area, CVUMAData* data, int level) {
  CheckData(data);
  Gather(area, data, level, m_aValues);
}

void CLegend::UpdateIntervals() {
  CheckIntervals(m_iNumIntervals);
  const int n = m_iNumIntervals;
  CLegendInterval* const e = m_aIntervals;
  e[n].m_dLow = kLargest;

  const long long c = static_cast<long long>(m_iLastValue) - m_iFirstValid + 1;
  if (c <= 0) {
    if (m_iMethod == kMethodBounds) return;
    for (int i = 0; i < n; ++i) {
      e[i].m_dLow = 0.0;
      e[i].m_dHigh = 0.0;
    }
    return;
  }
  const double min = m_aValues[m_iFirstValid];
  const double max = m_aValues[m_iLastValue];
  const double s = BoundStep(m_iDecimals);

  if (m_iMethod == kMethodCounts || m_iMethod == kMethodWidths) {
    for (int i = 0; i < n; ++i) {
      if (m_iMethod == kMethodCounts) {
        e[i].m_dLow = m_aValues[static_cast<int>(m_iFirstValid + (i * c) / n)];
      } else {
        e[i].m_dLow = (max - min) * i / n + min;
      }
      if (i > 0) {
        // Only a bound that does not rise above the previous one is raised.
        if (e[i - 1].m_dLow >= e[i].m_dLow) e[i].m_dLow = e[i - 1].m_dLow + s;
        e[i - 1].m_dHigh = e[i].m_dLow - s;
      }
    }
    e[n - 1].m_dHigh = max >= e[n - 1].m_dLow ? max : e[n - 1].m_dLow;
    return;
  }

  // The user's bounds; an upper end left by an earlier update with fewer intervals is no
  // bound of the user's.
  for (int i = 0; i < n; ++i) {
    if (e[i].m_dLow == kLargest) e[i].m_dLow = NO_VALUE;
  }
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      if (e[0].m_dLow > min) e[0].m_dLow = min;
      continue;
    }
    // Any bound less than one step above the previous one is raised.
    if (e[i - 1].m_dLow + s > e[i].m_dLow) e[i].m_dLow = e[i - 1].m_dLow + s;
    e[i - 1].m_dHigh = e[i].m_dLow - s;
    if (i == n - 1) e[i].m_dHigh = max > e[i].m_dLow ? max : e[i].m_dLow;
  }
  if (min > e[0].m_dLow) e[0].m_dLow = e[0].m_dHigh > min ? min : e[0].m_dHigh;
}

void CLegend::UpdateLegend() {
  CheckIntervals(m_iNumIntervals);
  CheckScheme(m_iScheme);
  vuma::UpdateReadableIntervals(*this);
  const int n = m_iNumIntervals;

  for (int i = 0; i < kMaxIntervals; ++i) m_aIntervals[i].m_iCount = 0;
  // The walk stops at the last interval in use: a value that is not below the open upper
  // end (an infinity, not-a-number, the largest double) counts in the last interval.
  int k = 0;
  for (long long idx = m_iFirstValid; idx <= m_iLastValue; ++idx) {
    const double v = m_aValues[static_cast<int>(idx)];
    while (k < n - 1 && !(v < m_aIntervals[k + 1].m_dLow)) ++k;
    ++m_aIntervals[k].m_iCount;
  }

  wchar_t thousands = L'\0';
  wchar_t decimal = L'\0';
  GetSystemSeparators(thousands, decimal);
  for (int i = 0; i < n; ++i) {
    CLegendInterval& entry = m_aIntervals[i];
    entry.m_csLow = d2txt(entry.m_dLow, m_iDecimals, thousands, decimal, 1);
    entry.m_csHigh = d2txt(entry.m_dHigh, m_iDecimals, thousands, decimal, 1);
    entry.m_csRange = entry.m_csLow + L" " + m_csTextTo + L" " + entry.m_csHigh;
  }
  CLegendInterval& noData = m_aIntervals[kNoDataEntry];
  noData.m_csRange = m_csTextNoData;

  if (m_iScheme == kSchemeUser) {
    // The first update with the user's scheme adopts the colours then in the entries; every
    // later one brings them back, also after a built-in scheme was used in between.
    for (int i = 0; i < n; ++i) {
      CLegendInterval& entry = m_aIntervals[i];
      if (m_bCustomSaved == 0) {
        entry.m_colorCustom = entry.m_color;
      } else {
        entry.m_color = entry.m_colorCustom;
      }
    }
    if (m_bCustomSaved == 0) {
      m_bCustomSaved = 1;
      noData.m_colorCustom = noData.m_color;
    } else {
      noData.m_color = noData.m_colorCustom;
    }
    return;
  }
  const COLORREF* row = kPalettes[m_iScheme] + kRowOffset[n];
  for (int i = 0; i < n; ++i) m_aIntervals[i].m_color = row[m_bReverse ? n - 1 - i : i];
  noData.m_color = kWhite;
}

void CLegend::UpdateColors(CMapOb* area, CVUMAData* data, int level) {
  CheckIntervals(m_iNumIntervals);
  CheckData(data);
  const int n = m_iNumIntervals;
  for (CMapOb* shown : vuma::AreasAtLevel(area, level)) {
    COLORREF color = m_aIntervals[kNoDataEntry].m_color;
    if (const CAreaData* rec = shown->GetAreaData()) {
      const double v = rec->GetValue(data->GetSelected());
      for (int i = 0; i < n; ++i) {
        if (m_aIntervals[i].m_dLow <= v && v < m_aIntervals[i + 1].m_dLow) {
          color = m_aIntervals[i].m_color;
          break;
        }
      }
    }
    shown->SetColor(color);
  }
}
