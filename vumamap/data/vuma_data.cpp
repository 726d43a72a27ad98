// CVUMAData: the data object's records, variables and selection.
#include "vumamap/data/vuma_data.h"

VUMA_IMPLEMENT_SERIAL(CVUMAData, CObject, 0)

CVUMAData::CVUMAData()
    : m_pMap(nullptr), m_bTextMapUsed(0), m_iNumVars(0), m_cThousand(L'\0'), m_cDecimal(L'\0'),
      m_iNumDataLevels(0), m_iVar1Selected(0), m_iVar2Selected(-1), m_iCalcSelected(-1),
      m_bOldFormat(false) {}

CVUMAData::~CVUMAData() { m_aAreaData.RemoveAll(); }

void CVUMAData::operator=(CVUMAData& src) {
  if (this == &src) return;
  m_bTextMapUsed = src.m_bTextMapUsed;
  m_csMapFile = src.m_csMapFile;
  m_csLinkToFile = src.m_csLinkToFile;
  m_pMap = src.m_pMap;
  m_csMapLabel = src.m_csMapLabel;
  m_csNoValue = src.m_csNoValue;
  m_cThousand = src.m_cThousand;
  m_cDecimal = src.m_cDecimal;
  m_iNumVars = src.m_iNumVars;
  m_aVarDecs.Copy(src.m_aVarDecs);
  m_aVarNames.Copy(src.m_aVarNames);
  m_iNumDataLevels = src.m_iNumDataLevels;
  m_aAreaData.RemoveAll();
  for (int i = 0; i < src.GetNumAreas(); ++i) AddAreaData(src.GetAreaData(i));
  m_iVar1Selected = src.m_iVar1Selected;
  m_iVar2Selected = src.m_iVar2Selected;
  m_iCalcSelected = src.m_iCalcSelected;
}

CAreaData* CVUMAData::FindAreaData(const CAreaStruct& area) {
  for (CAreaData& rec : m_aAreaData) {
    if (rec.GetArea() == area) return &rec;
  }
  return nullptr;
}

int CVUMAData::AddAreaData(CAreaData& rec) { return m_aAreaData.Add(rec); }

int CVUMAData::GetSelected() const {
  return m_iVar2Selected == -1 ? m_iVar1Selected : m_iNumVars;
}
