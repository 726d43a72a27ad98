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

// The first two tokens of a point line's command bytes, as strtoken with the delimiter ' '
// takes them from the decoded text: runs of characters other than blanks, ended by a blank,
// the end or a NUL (which ends the text). False when there are fewer than two.
bool PointTokens(const char* first, const char* last, const char* tokens[4]) {
  const char* p = first;
  for (int t = 0; t < 2; ++t) {
    while (p < last && *p == ' ') ++p;
    tokens[2 * t] = p;
    while (p < last && *p != ' ' && *p != '\0') ++p;
    tokens[2 * t + 1] = p;
    if (tokens[2 * t] == p) return false;
    if (p < last && *p == '\0') last = p;
  }
  return true;
}

bool IsPlainNumberStart(char ch) { return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.'; }

// The two numbers of a point line's command bytes, read as atod reads the first two tokens
// that strtoken gives of the decoded text; false when there are fewer than two tokens. When
// both start like a number and the first ends where its number ends, each is read in one
// pass (what follows the second number cannot change it).
bool ReadPoint(const char* first, const char* last, double& x, double& y) {
  const char* p = first;
  while (p < last && *p == ' ') ++p;
  if (p < last && IsPlainNumberStart(*p)) {
    const char* end = nullptr;
    const double vx = atod(p, last, &end);
    if (end > p && end < last && *end == ' ') {
      p = end;
      while (p < last && *p == ' ') ++p;
      if (p < last && IsPlainNumberStart(*p)) {
        y = atod(p, last);
        x = vx;
        return true;
      }
    }
  }
  const char* tokens[4];
  if (!PointTokens(first, last, tokens)) return false;
  x = atod(tokens[0], tokens[1]);
  y = atod(tokens[2], tokens[3]);
  return true;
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

  // The lines come undecoded: what matters in them is ASCII, and a point line is read where
  // it lies in the file's window.
  const char* first = nullptr;
  const char* last = nullptr;
  for (;;) {
    spec.GetCommandBytes(first, last);
    if (spec.GetEndState() != CSpecFile::endNone) return 1;
    const char lead = first < last ? *first : '\0';
    if (lead == '[') {
      spec.UngetLine();  // the next section's heading, for the caller
      return 1;
    }
    if (lead == 'H') {
      // Only the letter decides: "Hole=No" makes a hole as well.
      m_bHole = 1;
    } else {
      double vx = 0.0;
      double vy = 0.0;
      if (!ReadPoint(first, last, vx, vy)) {
        vuma::maptext::ShowLineMessage(IDS_BAD_COORDINATES, spec);
        return 0;
      }
      const float x = NarrowToFloat(vx);
      const float y = NarrowToFloat(vy);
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
