// CMapOb: one node of a map's area tree (the map document is the root). A node has a name,
// an area code, a depth, owned child nodes and polygons, its bounds in map and drawing
// coordinates, and the colour, angle and view state that drawing attaches to an area.
// The tree operations and the compiled record are defined in map/; the map file sections and
// normalization in mapfiles/, drawing levels and rotated bounds in view/, data links in data/.
#pragma once

#include "vumamap/geometry/rect_f.h"
#include "vumamap/map/polygon.h"
#include "vumamap/platform/carray.h"
#include "vumamap/platform/types.h"
#include "vumamap/util/area_struct.h"
#include "vumamap/util/vuma_string.h"

class CArchive;
class CAreaData;
class CProgressDlg;
class CSpecFile;
class CVUMAData;

namespace vuma::mapfiles {
class SectionAccess;
class Normalization;
class PointLineCache;
}

class VUMAMAP_API CMapOb : public CObject {
  VUMA_DECLARE_SERIAL(CMapOb)

 public:
  // Deepest nesting of groups that the map readers accept.
  static constexpr int kMaxNesting = 64;

  CMapOb();
  CMapOb(const CVUMAString& name, const CAreaStruct& area);
  // Destroys the polygons, then the children, in list order.
  ~CMapOb() override;
  CMapOb(const CMapOb&) = delete;
  CMapOb& operator=(const CMapOb&) = delete;

  // Tree operations. An index outside a list raises CInvalidArgException.
  CMapOb* GetArea(const CAreaStruct& area);
  // Places a new node for `area` below this one, in code order, creating the missing groups
  // on the way. Null, and nothing created, for a code that does not lie below this node.
  CMapOb* InsertArea(const CVUMAString& name, const CAreaStruct& area);
  int Find(const CAreaStruct& area, CMapOb*& pFound);
  void Count(int& n) const;
  void InitLevels(int level);
  void InitParents(CMapOb* pParent);
  int CheckForMissingPolygons(CRect& rect);

  int AddChild(CMapOb* pChild);
  // index 0 to GetNumChildren(); another raises CInvalidArgException (pChild stays the
  // caller's).
  void InsertChildAt(CMapOb* pChild, int index);
  void RemoveAllChildren();
  int GetNumChildren() const { return m_aChildren.GetSize(); }
  CMapOb* GetChild(int i) const { return m_aChildren.GetAt(i); }
  CMapOb*& GetChild(int i) { return m_aChildren.GetAt(i); }

  void AddPoly(CPolygon* pPoly);
  // Takes polygon i out of the list without destroying it: the caller owns it now.
  void RemovePoly(int i);
  CPolygon* GetPoly(int i) const { return m_aPolygons.GetAt(i); }
  int GetNumPolygons() const { return m_aPolygons.GetSize(); }

  const CVUMAString& GetName() const { return m_csName; }
  // Assigns, then removes leading white space. Taken by value, so that a caller may move a
  // long name in rather than copy it.
  void SetName(CVUMAString name);
  const CAreaStruct& GetArea() const { return m_area; }
  void SetArea(const CAreaStruct& area) { m_area = area; }
  int GetLevel() const { return m_iLevel; }
  void SetLevel(int level) { m_iLevel = level; }
  CMapOb* GetParent() const { return m_pParent; }
  void SetParent(CMapOb* pParent) { m_pParent = pParent; }
  COLORREF GetColor() const { return m_dwColor; }
  void SetColor(COLORREF color) { m_dwColor = color; }
  const CRect& GetBoundRect() const { return m_rectBound; }
  void SetBoundRect(const CRect& rect) { m_rectBound = rect; }
  CRectF& GetBoundRectF() { return m_rectBoundF; }
  void SetBoundRectF(CRectF rect) { m_rectBoundF = rect; }
  float GetAngle() const { return m_fAngle; }
  void SetAngle(float fAngle) { m_fAngle = fAngle; }
  CAreaData* GetAreaData() const { return m_pAreaData; }
  void SetAreaData(CAreaData* pData) { m_pAreaData = pData; }

  // View state.
  void SetDraw(int bDraw) { m_bDraw = bDraw; }
  int IsDrawn() const { return m_bDraw; }
  void PrepareLevelDrawing(int level);
  void SetHitTestRect(const CRect& rect) { m_rectHitTest = rect; }
  const CRect& GetHitTestRect() const { return m_rectHitTest; }
  void SetTreeHandle(HTREEITEM hItem) { m_hTreeItem = hItem; }
  HTREEITEM GetTreeHandle() const { return m_hTreeItem; }
  void GetRotatedRect(CMapOb* pAngleArea, CRectF* pRect);

  // Normalization of the map points of this subtree into drawing points.
  void NormalizeCoords(float scale, float x0, float y0);
  void NormalizeCoords(float scale, float x0, float y0, float phi0, float lambda0, float k);
  // Conic projection of one point in place (degrees in, sphere radii out).
  static void Conic(float* px, float* py, float phi0, float lambda0, float k);

  // The compiled map file record of this node and its subtree.
  using CObject::Serialize;
  virtual void Serialize(CArchive& ar, int bMapPass, bool bOldFormat);

  // Links every area of the subtree to its record in `data` (or to null).
  void SetAreaDataPointers(CVUMAData* data);

 protected:
  // Reads this node's map file section (after its header) and its subtree.
  int Build(CSpecFile& spec, CProgressDlg* pDlg, int bGroup, CRectF& rectMap);
  // Writes this node's map file section and its subtree.
  void Save(CSpecFile& spec, CProgressDlg* pDlg);
  // Writes this node's tree file block and its subtree.
  void WriteTreeFile(CSpecFile& spec, const CVUMAString& csBaseURL) const;
  void ClearDraw();

  CVUMAString m_csName;
  CAreaStruct m_area;
  int m_iLevel;
  CMapOb* m_pParent;
  CArray<CMapOb*> m_aChildren;
  CRect m_rectBound;
  CRectF m_rectBoundF;
  CArray<CPolygon*> m_aPolygons;
  int m_bDraw;
  COLORREF m_dwColor;
  HTREEITEM m_hTreeItem;
  float m_fAngle;
  CRect m_rectHitTest;
  CAreaData* m_pAreaData;

 private:
  friend class CVUMAMap;
  // The map file readers and writers, which read and write the sections of a node.
  friend class vuma::mapfiles::SectionAccess;
  // The normalization of a whole map, which spreads the polygons over worker threads.
  friend class vuma::mapfiles::Normalization;

  // Build for a node nested nDepth levels below the node the read started on; a section
  // that would nest deeper than kMaxNesting fails the read. Point lines come from pCache
  // when it is not null.
  int BuildNode(CSpecFile& spec, CProgressDlg* pDlg, int bGroup, CRectF& rectMap, int nDepth,
                vuma::mapfiles::PointLineCache* pCache);
  // The node record of the compiled map file at nesting depth nDepth. Reading the map form
  // joins the record to the nodes and polygons that the drawing form created, from the
  // given first child and polygon on.
  void SerializeNode(CArchive& ar, int bMapPass, bool bOldFormat, int nDepth, int nFirstChild,
                     int nFirstPoly);
};
