// CPolygon: one closed ring of an area's outline, held twice: as map coordinates (the floats
// of the map files, the master copy) and as integer drawing coordinates made from them by
// normalization. A hole is a ring cut out of its area. The map file section is read and
// written in mapfiles/polygon_section.cpp, the hit test is in view/hit_testing.cpp.
#pragma once

#include "vumamap/geometry/rect_f.h"
#include "vumamap/platform/carray.h"
#include "vumamap/platform/types.h"

class CSpecFile;
class CProgressDlg;

namespace vuma::map {
class PolygonAccess;
}

class VUMAMAP_API CPolygon : public CObject {
  VUMA_DECLARE_SERIAL(CPolygon)

 public:
  CPolygon();
  ~CPolygon() override;
  CPolygon(const CPolygon&) = delete;
  CPolygon& operator=(const CPolygon&) = delete;

  // Drawing points. An index outside the list raises CInvalidArgException.
  int GetSize() const { return m_aPoints.GetSize(); }
  CPoint* GetData() { return m_aPoints.GetData(); }  // null while there is no storage
  const CPoint* GetData() const { return m_aPoints.GetData(); }
  CPoint& GetPoint(int i) { return m_aPoints.GetAt(i); }
  const CPoint& GetPoint(int i) const { return m_aPoints.GetAt(i); }
  void AddPoint(const CPoint& pt) { m_aPoints.Add(pt); }
  void AddPoint(int x, int y) { m_aPoints.Add(CPoint(x, y)); }
  // Empties the drawing points only; the map points stay.
  void RemoveAllPoints() { m_aPoints.RemoveAll(); }

  // Map points.
  int GetSizeF() const { return m_aPointsF.GetSize(); }
  tagVUMAPOINTF GetPointF(int i) const { return m_aPointsF.GetAt(i); }
  int AddPointF(float x, float y) { return m_aPointsF.Add(tagVUMAPOINTF{x, y}); }
  int AddPointF(tagVUMAPOINTF pt) { return m_aPointsF.Add(pt); }
  void RemovePointF(int i) { m_aPointsF.RemoveAt(i); }

  int IsHole() const { return m_bHole; }
  void SetHole(int bHole) { m_bHole = bHole; }

  // Reads the body of one "[Polygon]" section into the map points: rectPoly receives this
  // ring's extent, rectMap (the running map rectangle) is only widened. 1 on success, 0 on
  // bad coordinates (after message 16000) or when Cancel was pressed.
  int Build(CSpecFile& spec, CProgressDlg* pDlg, CRectF& rectPoly, CRectF& rectMap);
  // Writes one "[Polygon]" section from the map points.
  void Save(CSpecFile& spec);

  // Non-zero when pt lies in this ring, its drawing points rotated by fAngle, by the
  // winding rule; at most the first 64000 points take part.
  int HitTest(const CPoint& pt, float fAngle) const;

 protected:
  friend class vuma::map::PolygonAccess;

  CArray<CPoint> m_aPoints;
  CArray<tagVUMAPOINTF> m_aPointsF;
  int m_bHole;
};
