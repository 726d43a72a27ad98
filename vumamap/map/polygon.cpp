// CPolygon: construction and destruction. Its map file section is read and written in
// mapfiles/polygon_section.cpp, its hit test is in view/hit_testing.cpp.
#include "vumamap/map/polygon.h"

VUMA_IMPLEMENT_SERIAL(CPolygon, CObject, 0)

CPolygon::CPolygon() : m_bHole(0) {}

CPolygon::~CPolygon() {
  m_aPoints.RemoveAll();
  m_aPointsF.RemoveAll();
}
