// CPolygon: construction and the "[Polygon]" section of the map file.
#include "vumamap/map/polygon.h"

VUMA_IMPLEMENT_SERIAL(CPolygon, CObject, 0)

CPolygon::CPolygon() : m_bHole(0) {}

CPolygon::~CPolygon() = default;
