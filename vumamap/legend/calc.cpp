// CVUMAData's calculations (the rest of the class is in data/): the result of two selected
// variables in the calculated slot, and the decimals for ratio results. Defined above the
// legend because a ratio refreshes the legend and takes its decimals from the values the
// legend gathered.
#include <cmath>

#include "vumamap/data/vuma_data.h"
#include "vumamap/legend/legend.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/wait_cursor.h"

namespace {

enum Calc { kPercentChange = 0, kPercent = 1, kRatio = 2, kDifference = 3 };

// The result for one record; a missing operand, or a zero divisor, gives no value.
double Calculate(int calc, double a, double b) {
  if (a == NO_VALUE || b == NO_VALUE) return NO_VALUE;
  if (calc != kDifference && b == 0.0) return NO_VALUE;
  switch (calc) {
    case kPercentChange:
      return (a - b) * 100 / b;
    case kPercent:
      return a * 100 / b;
    case kRatio:
      return a / b;
    default:
      return a - b;
  }
}

}  // namespace

// A calculation outside the four, or a ratio without a map and legend to take its decimals
// from, is refused before any record is changed.
void CVUMAData::PerformCalc() {
  CWaitCursor wait;
  const int calc = m_iCalcSelected;
  if (calc < kPercentChange || calc > kDifference)
    throw CInvalidArgException("no calculation selected");
  if (calc == kRatio && (m_pMap == nullptr || m_pMap->m_pLegend == nullptr))
    throw CInvalidArgException("a ratio needs the map and its legend");

  for (CAreaData& rec : m_aAreaData) {
    const double a = rec.GetValue(m_iVar1Selected);
    const double b = rec.GetValue(m_iVar2Selected);
    rec.SetValue(m_iNumVars, Calculate(calc, a, b));
  }

  int decimals = 0;
  if (calc == kRatio) {
    m_pMap->m_pLegend->UpdateData(m_pMap, this);
    decimals = CalcNumDecimals();
  } else if (calc != kDifference) {
    decimals = 1;
  }
  SetVarDecs(m_iNumVars, decimals);
}

// The middle present value sets the scale: three significant digits for it, no fewer than
// zero decimals. The legend's values are sorted with the missing ones first.
int CVUMAData::CalcNumDecimals() {
  if (m_pMap == nullptr || m_pMap->m_pLegend == nullptr)
    throw CInvalidArgException("no legend to take the values from");
  const CArray<double>& v = m_pMap->m_pLegend->m_aValues;
  const int n = v.GetSize();
  int f = 0;
  while (f < n && v[f] == NO_VALUE) ++f;
  if (f == n) return 0;

  // Midpoints as (a + b) / 2, written so that the sum cannot overflow.
  const auto middle = [](int a, int b) { return a + (b - a) / 2; };
  double x = 0.0;
  if (!(v[f] < 0.0)) {
    x = v[middle(f, n)];
  } else if (!(v[n - 1] > 0.0)) {
    x = -v[middle(f, n)];
  } else {
    int p = f;
    while (v[p] < 0.0) ++p;
    x = (v[middle(p, n)] - v[middle(f, p)]) * 0.5;
  }
  // An x of 0 or not a number, or one so large or small that the count is not finite,
  // gives no decimals; the truncation is then always within range.
  const double digits = 3.0 - std::log10(x);
  if (!std::isfinite(digits) || digits < 0.0) return 0;
  return static_cast<int>(std::trunc(digits));
}
