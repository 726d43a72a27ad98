// CVUMAMap's texts for the viewer (the rest of the class is in document/): the selected value
// of an area and the title of the map, from the data object.
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/number_separators.h"
#include "vumamap/util/numbers.h"

// An area without a record, or without a data object to look it up in, has no data.
CVUMAString CVUMAMap::GetDataStr(CMapOb* area) {
  if (area == nullptr) throw CInvalidArgException("no area");
  const CAreaData* rec = m_pMapData ? m_pMapData->FindAreaData(area->GetArea()) : nullptr;
  if (rec != nullptr) {
    const int s = m_pMapData->GetSelected();
    const double value = rec->GetValue(s);
    if (value != NO_VALUE) {
      const int decimals = m_pMapData->GetVarDecs(s);
      wchar_t thousands = L'\0';
      wchar_t decimal = L'\0';
      GetSystemSeparators(thousands, decimal);
      return d2txt(value, decimals, thousands, decimal, 1);
    }
  }
  return vuma::LoadMessage(IDS_NO_DATA);
}

// Only the names that the selected calculation shows are looked up, so that a second
// variable left selected without a calculation is ignored. Without a data object the title
// is the draw root's name alone.
CVUMAString CVUMAMap::GenerateTitle() {
  const CVUMAString root = m_pDrawRoot ? m_pDrawRoot->GetName() : CVUMAString();
  if (m_pMapData == nullptr) return root;
  const int calc = m_pMapData->GetCalcSelected();
  if (calc == -1) return m_pMapData->GetVarName(m_pMapData->GetVar1Selected()) + L" - " + root;
  if (calc < 0 || calc > 3) return root;

  const CVUMAString first = m_pMapData->GetVarName(m_pMapData->GetVar1Selected());
  const CVUMAString second = m_pMapData->GetVarName(m_pMapData->GetVar2Selected());
  const wchar_t* joint = (calc == 0 || calc == 3) ? L" - " : L" / ";
  return first + joint + second + L" (" + m_aCalcNames[calc] + L"): " + root;
}
