// CMapOb: construction, ownership and the tree operations.
#include "vumamap/map/map_ob.h"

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

int CMapOb::AddChild(CMapOb* pChild) { return m_aChildren.Add(pChild); }

void CMapOb::AddPoly(CPolygon* pPoly) { m_aPolygons.Add(pPoly); }
