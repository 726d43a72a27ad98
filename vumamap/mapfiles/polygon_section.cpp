// CPolygon's "[Polygon]" section of the map file, read into the map points and written from
// them (the rest of the class is in map/polygon.cpp).
#include "vumamap/map/internal/polygon_access.h"
#include "vumamap/map/polygon.h"
#include "vumamap/mapfiles/internal/line_messages.h"
#include "vumamap/mapfiles/internal/point_lines.h"
#include "vumamap/mapfiles/internal/polygon_section.h"
#include "vumamap/resources/resource_ids.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"

namespace {

// Widens a bound by a point: left, top hold the smallest x, y and right, bottom the greatest.
void Widen(CRectF& rect, float x, float y) {
  if (rect.left > x) rect.left = x;
  if (x > rect.right) rect.right = x;
  if (rect.top > y) rect.top = y;
  if (y > rect.bottom) rect.bottom = y;
}

}  // namespace

namespace vuma::mapfiles {

namespace {

// The points of a run of point lines read ahead, the first of which the file has just
// delivered, taken as the serial reader takes them line by line: the same points, bounds,
// progress positions and cancel; the file stands at the run's last line afterwards, or at
// the line where Cancel was seen. 0 when Cancel was pressed.
int TakeRun(CPolygon& poly, CSpecFile& spec, CProgressDlg* pDlg, CRectF& rectPoly,
            CRectF& rectMap, const AheadRun& run) {
  CArray<tagVUMAPOINTF>& points = vuma::map::PolygonAccess::PointsF(poly);
  const int before = points.GetSize();
  points.SetSize(before + static_cast<int>(run.n));
  tagVUMAPOINTF* out = points.GetData() + before;
  for (std::size_t i = 0; i < run.n; ++i) {
    const AheadLine& line = run.lines[i];
    out[i] = tagVUMAPOINTF{line.x, line.y};
    Widen(rectPoly, line.x, line.y);
    Widen(rectMap, line.x, line.y);
    const int count = before + static_cast<int>(i) + 1;
    if (pDlg != nullptr && count % 5 == 0) {
      pDlg->SetPos(vuma::maptext::ProgressPos(run.Next(i)));
      if (pDlg->CheckCancelButton()) {
        points.SetSize(count);
        spec.TakeLine(run.Begin(i), run.End(i), run.Next(i), run.Number(i));
        return 0;
      }
    }
  }
  const std::size_t last = run.n - 1;
  spec.TakeLine(run.Begin(last), run.End(last), run.Next(last), run.Number(last));
  return 1;
}

int ReadBody(CPolygon& poly, CSpecFile& spec, CProgressDlg* pDlg, CRectF& rectPoly,
             CRectF& rectMap, PointLineCache* pCache) {
  using vuma::maptext::kFloatMax;
  rectPoly.left = kFloatMax;
  rectPoly.top = kFloatMax;
  rectPoly.right = -kFloatMax;
  rectPoly.bottom = -kFloatMax;
  poly.SetHole(0);
  if (spec.GetEndState() != CSpecFile::endNone) return 1;

  CArray<tagVUMAPOINTF>& points = vuma::map::PolygonAccess::PointsF(poly);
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
      poly.SetHole(1);
    } else {
      const AheadRun run = pCache != nullptr ? pCache->Run() : AheadRun{};
      if (run.n > 0) {
        if (!TakeRun(poly, spec, pDlg, rectPoly, rectMap, run)) return 0;
        continue;
      }
      const PointLine point = ReadPointLine(first, last);
      if (!point.ok) {
        vuma::maptext::FailAtLine(IDS_BAD_COORDINATES, spec);
        return 0;
      }
      points.Add(tagVUMAPOINTF{point.x, point.y});
      Widen(rectPoly, point.x, point.y);
      Widen(rectMap, point.x, point.y);
    }
    if (pDlg != nullptr && points.GetSize() % 5 == 0) {
      pDlg->SetPos(vuma::maptext::ProgressPos(spec.GetPosition()));
      if (pDlg->CheckCancelButton()) return 0;
    }
    if (spec.GetEndState() != CSpecFile::endNone) return 1;
  }
}

}  // namespace

int ReadPolygon(CPolygon& poly, CSpecFile& spec, CProgressDlg* pDlg, CRectF& rectPoly,
                CRectF& rectMap, PointLineCache* pCache) {
  const int result = ReadBody(poly, spec, pDlg, rectPoly, rectMap, pCache);
  // The list grew by half its size at a time as the points came: it keeps just its points,
  // whichever way they were read.
  vuma::map::PolygonAccess::PointsF(poly).FreeExtra();
  return result;
}

}  // namespace vuma::mapfiles

int CPolygon::Build(CSpecFile& spec, CProgressDlg* pDlg, CRectF& rectPoly, CRectF& rectMap) {
  return vuma::mapfiles::ReadPolygon(*this, spec, pDlg, rectPoly, rectMap, nullptr);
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
