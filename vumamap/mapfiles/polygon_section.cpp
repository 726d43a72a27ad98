// CPolygon's "[Polygon]" section of the map file, read into the map points and written from
// them (the rest of the class is in map/polygon.cpp).
#include <cmath>
#include <limits>

#include "vumamap/map/polygon.h"
#include "vumamap/mapfiles/internal/line_messages.h"
#include "vumamap/resources/resource_ids.h"
#include "vumamap/util/numbers.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"

namespace {

// Rounds a double to float as IEEE does, also for values beyond the float range, where a
// plain conversion would be undefined: they become the largest float or an infinity.
float NarrowToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Halfway between the largest float and 2^128: from here on IEEE rounds to infinity.
  constexpr double kOverflow = 340282356779733661637539395458142568448.0;
  if (std::isnan(value) || std::fabs(value) <= kMax) return static_cast<float>(value);
  const float limit = std::fabs(value) >= kOverflow ? std::numeric_limits<float>::infinity()
                                                    : std::numeric_limits<float>::max();
  return value < 0 ? -limit : limit;
}

// Widens a bound by a point: left, top hold the smallest x, y and right, bottom the greatest.
void Widen(CRectF& rect, float x, float y) {
  if (rect.left > x) rect.left = x;
  if (x > rect.right) rect.right = x;
  if (rect.top > y) rect.top = y;
  if (y > rect.bottom) rect.bottom = y;
}

}  // namespace

int CPolygon::Build(CSpecFile& spec, CProgressDlg* pDlg, CRectF& rectPoly, CRectF& rectMap) {
  using vuma::maptext::kFloatMax;
  rectPoly.left = kFloatMax;
  rectPoly.top = kFloatMax;
  rectPoly.right = -kFloatMax;
  rectPoly.bottom = -kFloatMax;
  m_bHole = 0;
  if (spec.GetEndState() != CSpecFile::endNone) return 1;

  // Reused for every line, so that a point line costs no allocation once they have grown.
  CVUMAString command;
  CVUMAString value;
  for (;;) {
    spec.GetLine(command, value, true);
    if (spec.GetEndState() != CSpecFile::endNone) return 1;
    const wchar_t first = vuma::maptext::FirstChar(command);
    if (first == L'[') {
      spec.UngetLine();  // the next section's heading, for the caller
      return 1;
    }
    if (first == L'H') {
      // Only the letter decides: "Hole=No" makes a hole as well.
      m_bHole = 1;
    } else {
      // A point line, tokenised in its own buffer.
      wchar_t* context = nullptr;
      const wchar_t* xText = strtoken(command.wstr().data(), L" ", &context);
      const wchar_t* yText = strtoken(nullptr, L" ", &context);
      if (*xText == L'\0' || *yText == L'\0') {
        vuma::maptext::ShowLineMessage(IDS_BAD_COORDINATES, spec);
        return 0;
      }
      const float x = NarrowToFloat(atod(xText, 0));
      const float y = NarrowToFloat(atod(yText, 0));
      m_aPointsF.Add(tagVUMAPOINTF{x, y});
      Widen(rectPoly, x, y);
      Widen(rectMap, x, y);
    }
    if (pDlg != nullptr && m_aPointsF.GetSize() % 5 == 0) {
      pDlg->SetPos(vuma::maptext::ProgressPos(spec.GetPosition()));
      if (pDlg->CheckCancelButton()) return 0;
    }
    if (spec.GetEndState() != CSpecFile::endNone) return 1;
  }
}

void CPolygon::Save(CSpecFile& spec) {
  spec.PutLine(CString(L""));
  spec.PutLine(CString(L"[Polygon]"));
  if (m_bHole) spec.PutLine(CString(L"Hole"), CString(L"Yes"));
  CString line;
  for (const tagVUMAPOINTF& pt : m_aPointsF) {
    line.Format(L"%.4f %.4f", static_cast<double>(pt.x), static_cast<double>(pt.y));
    spec.PutLine(line);
  }
}
