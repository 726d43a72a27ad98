// CVUMAMap: construction, the level names, the title and the check for areas without
// polygons. The document's loading is in map_loading.cpp, its compiled map file in
// compiled_map_file.cpp, its saves in map_saving.cpp, its view state in map_view.cpp; the
// members that need its data object or legend are in data/ and legend/.
#include "vumamap/document/vuma_map.h"

#include "vumamap/mapfiles/internal/line_messages.h"
#include "vumamap/mapfiles/internal/map_header.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/resource_ids.h"

VUMA_IMPLEMENT_SERIAL(CVUMAMap, CMapOb, 0)

static_assert(CVUMAMap::kMaxLevels == vuma::mapfiles::kMaxLevelNames,
              "the document's level table is the map file's");

namespace {

const CVUMAString& EmptyName() {
  static const CVUMAString s_empty;
  return s_empty;
}

}  // namespace

CVUMAMap::CVUMAMap()
    : m_aiZoomLevel{0, 0, 0, 0, 0, 0, 0, 0}, m_pMapData(nullptr), m_pLegend(nullptr),
      m_bBuilt(0), m_bArchiveOK(0), m_bOldMpcFormat(0), m_bFloatCoords(0), m_bLongLat(0),
      m_iNumLevels(0), m_rectMapF(0.0f, 0.0f, 0.0f, 0.0f),
      m_aCalcNames{L"Percent change", L"Percent", L"Ratio", L"Difference"},
      m_pDrawRoot(this), m_iDrawLevel(1) {}

CVUMAMap::~CVUMAMap() { m_aTitle.RemoveAll(); }

int CVUMAMap::CheckForMissingPolygons(CRect& rect) {
  int result = 0;
  for (CMapOb* c : m_aChildren) {
    if (c->CheckForMissingPolygons(rect)) result = 1;
  }
  if (result) vuma::maptext::ShowMessage(IDS_MISSING_POLYGONS, MB_OK);
  return result;
}

void CVUMAMap::SetTitle(CVUMAString csTitle) {
  m_aTitle.RemoveAll();
  m_aTitle.Add(csTitle);
}

const CRect& CVUMAMap::GetBoundRect(const CAreaStruct& area) {
  CMapOb* pFound = nullptr;
  if (Find(area, pFound)) return pFound->GetBoundRect();
  return m_rectBound;
}

BOOL CVUMAMap::AddLevelName(const CVUMAString& csName) {
  vuma::mapfiles::MapHeader header{m_bLongLat, m_iNumLevels, m_aLevelNames};
  return header.AddLevelName(csName);
}

const CVUMAString& CVUMAMap::GetLevelName(int i) const {
  return i >= 0 && i < kMaxLevels ? m_aLevelNames[i] : EmptyName();
}

void CVUMAMap::SetLevelName(int i, const CVUMAString& csName) {
  if (i >= 0 && i < kMaxLevels) m_aLevelNames[i] = csName;
}

const CVUMAString& CVUMAMap::GetCalcName(int i) const {
  return i >= 0 && i < 4 ? m_aCalcNames[i] : EmptyName();
}
