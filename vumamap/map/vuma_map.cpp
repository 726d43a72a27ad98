// CVUMAMap: the document's fields, level names and title.
#include "vumamap/map/vuma_map.h"

VUMA_IMPLEMENT_SERIAL(CVUMAMap, CMapOb, 0)

CVUMAMap::CVUMAMap()
    : m_aiZoomLevel{0, 0, 0, 0, 0, 0, 0, 0}, m_pMapData(nullptr), m_pLegend(nullptr),
      m_bBuilt(0), m_bArchiveOK(0), m_bOldMpcFormat(0), m_bFloatCoords(0), m_bLongLat(0),
      m_iNumLevels(0), m_rectMapF(0.0f, 0.0f, 0.0f, 0.0f),
      m_aCalcNames{L"Percent change", L"Percent", L"Ratio", L"Difference"},
      m_pDrawRoot(this), m_iDrawLevel(1) {}

CVUMAMap::~CVUMAMap() { m_aTitle.RemoveAll(); }
