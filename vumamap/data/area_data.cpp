// CAreaData: one area's record; a record that a data object's index covers tells it when
// its code changes.
#include "vumamap/data/area_data.h"

#include "vumamap/data/internal/area_index.h"

VUMA_IMPLEMENT_SERIAL(CAreaData, CObject, 0)

CAreaData::CAreaData() = default;

CAreaData::CAreaData(const CAreaStruct& area) : m_area(area) {}

CAreaData::CAreaData(const CAreaData& rec) : CObject(), m_area(rec.m_area) {
  m_aValues.Copy(rec.m_aValues);
}

CAreaData::~CAreaData() = default;

void CAreaData::SetArea(const CAreaStruct& area) {
  if (m_pIndex != nullptr && area != m_area) m_pIndex->MarkStale();
  m_area = area;
}

void CAreaData::operator=(const CAreaData& rec) {
  if (m_pIndex != nullptr && rec.m_area != m_area) m_pIndex->MarkStale();
  m_area = rec.m_area;
  m_aValues.Copy(rec.m_aValues);
}

int CAreaData::operator==(const CAreaData& rec) const {
  if (m_area != rec.m_area) return 0;
  if (rec.m_aValues.GetSize() < m_aValues.GetSize()) return 0;
  for (int i = 0; i < m_aValues.GetSize(); ++i) {
    if (!(m_aValues[i] == rec.m_aValues[i])) return 0;
  }
  return 1;
}
