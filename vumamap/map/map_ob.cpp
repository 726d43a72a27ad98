// CMapOb: construction, ownership, the tree operations and the "[GeoGroup]", "[GeoUnit]"
// and "[EndGroup]" sections of the map file.
#include "vumamap/map/map_ob.h"

#include <cstdint>
#include <memory>

#include "vumamap/map/map_text.h"
#include "vumamap/platform/exceptions.h"
#include "vumamap/resources/resource_ids.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"

VUMA_IMPLEMENT_SERIAL(CMapOb, CObject, 0)

namespace {

bool IsHeading(const CVUMAString& command, const wchar_t* heading) {
  return command.CompareNoCase(heading) == 0;
}

}  // namespace

CMapOb::CMapOb()
    : m_iLevel(0), m_pParent(nullptr), m_rectBoundF(0.0f, 0.0f, 0.0f, 0.0f), m_bDraw(0),
      m_dwColor(0), m_hTreeItem(nullptr), m_fAngle(0.0f), m_pAreaData(nullptr) {}

CMapOb::CMapOb(const CVUMAString& name, const CAreaStruct& area) : CMapOb() {
  m_csName = name;
  m_area = area;
}

CMapOb::~CMapOb() {
  for (CPolygon* p : m_aPolygons) delete p;
  for (CMapOb* c : m_aChildren) delete c;
  m_aPolygons.RemoveAll();
  m_aChildren.RemoveAll();
}

void CMapOb::SetName(const CVUMAString& name) {
  m_csName = name;
  m_csName.TrimLeft();
}

int CMapOb::AddChild(CMapOb* pChild) { return m_aChildren.Add(pChild); }

void CMapOb::InsertChildAt(CMapOb* pChild, int index) {
  // Past the end would leave empty slots in the list: refused like a negative index.
  if (index < 0 || index > m_aChildren.GetSize())
    throw CInvalidArgException("child index out of range");
  m_aChildren.InsertAt(index, pChild);
}

void CMapOb::RemoveAllChildren() {
  for (CMapOb* c : m_aChildren) delete c;
  m_aChildren.RemoveAll();
}

void CMapOb::AddPoly(CPolygon* pPoly) { m_aPolygons.Add(pPoly); }

void CMapOb::RemovePoly(int i) { m_aPolygons.RemoveAt(i); }

CMapOb* CMapOb::GetArea(const CAreaStruct& area) {
  if (area.GetLevel() == m_iLevel) return m_area == area ? this : nullptr;
  for (CMapOb* c : m_aChildren) {
    if (CMapOb* found = c->GetArea(area)) return found;
  }
  return nullptr;
}

int CMapOb::Find(const CAreaStruct& area, CMapOb*& pFound) {
  if (m_area == area) {
    pFound = this;
    return 1;
  }
  for (CMapOb* c : m_aChildren) {
    if (c->Find(area, pFound)) return 1;
  }
  return 0;
}

CMapOb* CMapOb::InsertArea(const CVUMAString& name, const CAreaStruct& area) {
  const int deepest = area.GetLevelWithLeadingZeros();
  if (deepest < 1) return nullptr;  // the code of no area
  CAreaStruct parentCode(area);
  parentCode.SetCode(deepest - 1, AREA_NO_CODE);

  const auto placeChild = [this](CMapOb* pNew) {
    int i = 0;
    const int n = m_aChildren.GetSize();
    while (i < n && !(pNew->m_area < m_aChildren.GetAt(i)->m_area)) ++i;
    m_aChildren.InsertAt(i, pNew);
  };

  if (m_area == parentCode) {
    std::unique_ptr<CMapOb> pNew(new CMapOb);
    pNew->m_csName = name;
    pNew->m_area = area;
    pNew->m_pParent = this;
    pNew->m_iLevel = m_iLevel + 1;
    placeChild(pNew.get());
    return pNew.release();
  }

  // The ancestor one level below this node must itself lie above the area; otherwise the
  // code does not lie below this node and nothing is created (this also ends the descent).
  if (m_iLevel >= deepest - 1) return nullptr;
  CAreaStruct prefix(area);
  for (int i = m_iLevel + 1 < 0 ? 0 : m_iLevel + 1; i < CAreaStruct::MAX_LEVELS; ++i)
    prefix.SetCode(i, AREA_NO_CODE);
  for (CMapOb* c : m_aChildren) {
    if (c->m_area == prefix) return c->InsertArea(name, area);
  }
  std::unique_ptr<CMapOb> pGroup(new CMapOb);
  pGroup->m_csName = prefix.GetAreasStr();
  pGroup->m_area = prefix;
  pGroup->m_pParent = this;
  pGroup->m_iLevel = m_iLevel + 1;
  placeChild(pGroup.get());
  return pGroup.release()->InsertArea(name, area);
}

void CMapOb::Count(int& n) const {
  ++n;
  for (const CMapOb* c : m_aChildren) c->Count(n);
}

void CMapOb::InitLevels(int level) {
  m_iLevel = level;
  for (CMapOb* c : m_aChildren) c->InitLevels(level + 1);
}

void CMapOb::InitParents(CMapOb* pParent) {
  m_pParent = pParent;
  for (CMapOb* c : m_aChildren) c->InitParents(this);
}

int CMapOb::CheckForMissingPolygons(CRect& rect) {
  int result = 0;
  if (m_aPolygons.GetSize() == 0) {
    m_rectBound = rect;
    result = 1;
  }
  for (CMapOb* c : m_aChildren) {
    if (c->CheckForMissingPolygons(rect)) result = 1;
  }
  return result;
}

int CMapOb::Build(CSpecFile& spec, CProgressDlg* pDlg, int bGroup, CRectF& rectMap) {
  return BuildNode(spec, pDlg, bGroup, rectMap, 0);
}

int CMapOb::BuildNode(CSpecFile& spec, CProgressDlg* pDlg, int bGroup, CRectF& rectMap,
                      int nDepth) {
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
          vuma::maptext::ShowLineMessage(IDS_ERROR_AT_LINE, spec, command);
          return 0;
        }
        std::unique_ptr<CMapOb> pChild(new CMapOb);
        if (!pChild->BuildNode(spec, pDlg, bSubGroup ? 1 : 0, rectMap, nDepth + 1)) return 0;
        m_aChildren.Add(pChild.get());
        pChild.release();
      } else if (IsHeading(command, L"[Polygon]")) {
        CRectF prior(m_rectBoundF);
        std::unique_ptr<CPolygon> pPoly(new CPolygon);
        if (!pPoly->Build(spec, pDlg, m_rectBoundF, rectMap)) return 0;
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
          vuma::maptext::ShowLineMessage(IDS_BAD_AREA_STRUCTURE, spec, command);
          return 0;
        }
        m_area.SetCode(k, static_cast<LONG>(static_cast<std::uint32_t>(token.Val())));
      }
    } else if (command.CompareNoCase(L"Name") == 0) {
      SetName(value);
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
