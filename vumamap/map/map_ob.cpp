// CMapOb: construction, ownership and the tree operations. Its map file sections are read and
// written in mapfiles/area_section.cpp, its compiled record in map_ob_record.cpp, its drawing
// state and hit testing in view/, its data links in data/area_links.cpp.
#include "vumamap/map/map_ob.h"

#include <memory>

#include "vumamap/platform/exceptions.h"

VUMA_IMPLEMENT_SERIAL(CMapOb, CObject, 0)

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

void CMapOb::SetName(CVUMAString name) {
  m_csName = std::move(name);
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
