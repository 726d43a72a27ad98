// CVUMAData: the data object's records, variables and selection, and the messages and count
// checks that both readers of a map data file use (mdf_reader.cpp reads the header and calls
// data_section.cpp for the data section).
#include "vumamap/data/vuma_data.h"

#include "vumamap/data/internal/area_index.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/internal/messages.h"

VUMA_IMPLEMENT_SERIAL(CVUMAData, CObject, 0)

CVUMAData::CVUMAData()
    : m_pMap(nullptr), m_bTextMapUsed(0), m_iNumVars(0), m_cThousand(L'\0'), m_cDecimal(L'\0'),
      m_iNumDataLevels(0), m_iVar1Selected(0), m_iVar2Selected(-1), m_iCalcSelected(-1),
      m_bOldFormat(false), m_pIndex(std::make_unique<vuma::data::RecordIndex>()) {}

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
  const int i = m_pIndex->Find(m_aAreaData, area);
  return i < 0 ? nullptr : &m_aAreaData[i];
}

int CVUMAData::AddAreaData(CAreaData& rec) { return m_aAreaData.Add(rec); }

int CVUMAData::GetSelected() const {
  return m_iVar2Selected == -1 ? m_iVar1Selected : m_iNumVars;
}

int CVUMAData::ShowMessage(CVUMAString text, int bQuiet, UINT nType) {
  // Kept once, as the error text, and shown from there: a message may hold a whole line.
  SetError(std::move(text));
  return bQuiet ? IDOK : AfxMessageBox(m_csError, nType);
}

int CVUMAData::ShowFailure(UINT id, CVUMAString text, int bQuiet, UINT nType, int nLine) {
  vuma::RecordFailure(id, text, nLine);
  return ShowMessage(std::move(text), bQuiet, nType);
}

int CVUMAData::CheckDataCounts(int bQuiet) {
  const wchar_t* key = nullptr;
  if (m_iNumDataLevels < 1 || m_iNumDataLevels > kMaxDataLevels) {
    key = L"AreaLevels";
  } else if (m_iNumVars < 1 || m_iNumVars > kMaxVariables) {
    key = L"Variables";
  } else {
    return 1;
  }
  CVUMAString text = vuma::LoadMessage(IDS_MISSING_STATEMENT);
  text.Format(text, key);
  ShowFailure(IDS_MISSING_STATEMENT, text, bQuiet, MB_OK);
  return 0;
}
