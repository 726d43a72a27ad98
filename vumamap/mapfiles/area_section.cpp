// CMapOb's "[GeoGroup]", "[GeoUnit]" and "[EndGroup]" sections of the map file, read into a
// node and its subtree and written from them (the rest of the class is in map/map_ob.cpp).
#include <cstdint>
#include <memory>
#include <utility>

#include "vumamap/map/map_ob.h"
#include "vumamap/mapfiles/internal/line_messages.h"
#include "vumamap/mapfiles/internal/polygon_section.h"
#include "vumamap/resources/resource_ids.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"

namespace {

bool IsHeading(const CVUMAString& command, const wchar_t* heading) {
  return command.CompareNoCase(heading) == 0;
}

}  // namespace

int CMapOb::Build(CSpecFile& spec, CProgressDlg* pDlg, int bGroup, CRectF& rectMap) {
  return BuildNode(spec, pDlg, bGroup, rectMap, 0, nullptr);
}

int CMapOb::BuildNode(CSpecFile& spec, CProgressDlg* pDlg, int bGroup, CRectF& rectMap,
                      int nDepth, vuma::mapfiles::PointLineCache* pCache) {
  CVUMAString command;
  CVUMAString value;
  for (;;) {
    if (spec.GetEndState() != CSpecFile::endNone) return 1;
    if (spec.GetLine(command, value, true) != 0) return 1;

    if (vuma::maptext::FirstChar(command) == L'[') {
      if (IsHeading(command, L"[EndGroup]")) {
        if (!bGroup) spec.UngetLine();  // it closes the enclosing group
        return 1;
      }
      const bool bSubGroup = IsHeading(command, L"[GeoGroup]");
      if (bSubGroup || IsHeading(command, L"[GeoUnit]")) {
        if (!bGroup) {
          spec.UngetLine();  // the unit's section has ended
          return 1;
        }
        if (nDepth >= kMaxNesting) {
          // Deeper than any map needs; refused before it exhausts the stack.
          vuma::maptext::FailAtLine(IDS_ERROR_AT_LINE, spec, command);
          return 0;
        }
        std::unique_ptr<CMapOb> pChild(new CMapOb);
        if (!pChild->BuildNode(spec, pDlg, bSubGroup ? 1 : 0, rectMap, nDepth + 1, pCache))
          return 0;
        m_aChildren.Add(pChild.get());
        pChild.release();
      } else if (IsHeading(command, L"[Polygon]")) {
        CRectF prior(m_rectBoundF);
        std::unique_ptr<CPolygon> pPoly(new CPolygon);
        if (!vuma::mapfiles::ReadPolygon(*pPoly, spec, pDlg, m_rectBoundF, rectMap, pCache))
          return 0;
        m_aPolygons.Add(pPoly.get());
        pPoly.release();
        // The polygon left its own extent (top the smallest y); merged with what the
        // earlier polygons gave, unless that counts as null.
        if (!prior.IsRectNull()) {
          m_rectBoundF.NormalizeRect();
          prior.NormalizeRect();
          m_rectBoundF.UnionRect(&m_rectBoundF, &prior);
        }
        const float top = m_rectBoundF.top;
        m_rectBoundF.top = m_rectBoundF.bottom;
        m_rectBoundF.bottom = top;
      } else {
        // A stray section ends this node's section; the enclosing node reads on after it.
        vuma::maptext::ShowLineMessage(IDS_ERROR_AT_LINE, spec, command);
        spec.SkipSection();
        return 1;
      }
      continue;
    }

    if (command.CompareNoCase(L"AreaStructure") == 0) {
      for (int k = 0;; ++k) {
        const CVUMAString token = value.GetToken(L" ,", nullptr, 0);
        if (token.IsEmpty()) break;
        // The code has eight levels: a ninth number is as bad as a word.
        if (!token.IsNumeric() || k >= CAreaStruct::MAX_LEVELS) {
          vuma::maptext::FailAtLine(IDS_BAD_AREA_STRUCTURE, spec, command);
          return 0;
        }
        m_area.SetCode(k, static_cast<LONG>(static_cast<std::uint32_t>(token.Val())));
      }
    } else if (command.CompareNoCase(L"Name") == 0) {
      SetName(std::move(value));  // moved: a name may be as long as the file
    } else {
      vuma::maptext::ShowLineMessage(IDS_ERROR_AT_LINE, spec, command);
    }
  }
}

void CMapOb::Save(CSpecFile& spec, CProgressDlg* pDlg) {
  const bool bGroup = m_aChildren.GetSize() > 0;
  spec.PutLine(CString(L""));
  spec.PutLine(CString(bGroup ? L"[GeoGroup]" : L"[GeoUnit]"));
  spec.PutLine(CString(L"Name"), m_csName);
  spec.PutLine(CString(L"AreaStructure"), m_area.GetAreasStr());
  // Outer rings first, then the holes.
  for (CPolygon* p : m_aPolygons) {
    if (!p->IsHole()) p->Save(spec);
  }
  for (CPolygon* p : m_aPolygons) {
    if (p->IsHole()) p->Save(spec);
  }
  if (pDlg != nullptr) pDlg->StepIt();
  if (!bGroup) return;
  for (CMapOb* c : m_aChildren) c->Save(spec, pDlg);
  spec.PutLine(CString(L""));
  spec.PutLine(CString(L"[EndGroup]"));
}
