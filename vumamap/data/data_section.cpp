// The data section of a map data file, read: the column header line with the level and
// variable names, then one record per data line, matched by its area code to the map.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "vumamap/data/internal/area_index.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/numbers.h"
#include "vumamap/util/text_spec_file.h"

namespace {

constexpr wchar_t kTab = L'\t';

// The code of one level field. In an old-format file 0 stands for no code; in a current one
// the field "X".
LONG LevelCode(const CVUMAString& field, bool bOldFormat) {
  if (!bOldFormat && field.CompareNoCase(L"X") == 0) return AREA_NO_CODE;
  const auto code = static_cast<LONG>(static_cast<std::uint32_t>(field.Val()));
  return bOldFormat && code == 0 ? AREA_NO_CODE : code;
}

// The tab-separated fields of one line, taken from the front as GetToken with the tab takes
// them (blanks before a field skipped, the tab after it consumed), but by position: GetToken
// removes each field from the front of its text, so that a line of many fields would cost
// the square of its length.
class FieldReader {
 public:
  explicit FieldReader(const CVUMAString& line) : m_line(line.wstr()) {}

  // The next field; empty when none is left.
  CVUMAString Next() {
    const std::size_t n = m_line.size();
    while (m_pos < n && m_line[m_pos] == L' ') ++m_pos;
    const std::size_t first = m_pos;
    while (m_pos < n && m_line[m_pos] != kTab) ++m_pos;
    CVUMAString field(m_line.substr(first, m_pos - first));
    if (m_pos < n) ++m_pos;
    return field;
  }

 private:
  const std::wstring& m_line;
  std::size_t m_pos = 0;
};

// The characters after the last decimal separator of a value field.
int DecimalCount(const CVUMAString& field, wchar_t cDecimal) {
  const int pos = field.ReverseFind(cDecimal);
  return pos < 0 ? 0 : field.GetLength() - pos - 1;
}

}  // namespace

int CVUMAData::BuildData(CSpecFile& spec, int bQuiet) {
  if (!CheckDataCounts(bQuiet)) return 0;
  const int nLevels = m_iNumDataLevels;
  const int nVars = m_iNumVars;
  // Lists a host shrank after the header sized them must still hold every variable.
  if (m_aVarNames.GetSize() < nVars + 1) m_aVarNames.SetSize(nVars + 1);
  if (m_aVarDecs.GetSize() < nVars + 1) m_aVarDecs.SetSize(nVars + 1);

  CVUMAString command;
  CVUMAString argument;
  const int nHeading = spec.GetLineNumber();
  // Lines are taken whole, not split at '=': a name may hold one.
  if (spec.GetLine(command, argument, false) != 0) {
    ShowFailure(IDS_NO_COLUMN_HEADER, vuma::LineMessage(IDS_NO_COLUMN_HEADER, nHeading), bQuiet, MB_OK, nHeading);
    return 0;
  }
  FieldReader names(command);
  for (int i = 1; i <= nLevels; ++i) {
    const CVUMAString name = names.Next();
    if (name.IsEmpty()) {
      ShowFailure(IDS_FEW_LEVEL_NAMES, vuma::LineMessage(IDS_FEW_LEVEL_NAMES, spec.GetLineNumber()), bQuiet, MB_OK, spec.GetLineNumber());
      return 0;
    }
    if (name != L"~" && m_pMap != nullptr) m_pMap->SetLevelName(i, name);
  }
  names.Next();  // the area-name column
  for (int j = 0; j < nVars; ++j) {
    const CVUMAString name = names.Next();
    if (name.IsEmpty()) {
      ShowFailure(IDS_FEW_VARIABLE_NAMES, vuma::LineMessage(IDS_FEW_VARIABLE_NAMES, spec.GetLineNumber()), bQuiet, MB_OK, spec.GetLineNumber());
      return 0;
    }
    m_aVarNames[j] = name;
  }

  // One index of the map for the whole section: a large map would otherwise be searched
  // from its root once per line. Renaming areas below leaves their codes, and so the
  // index, as they are.
  std::map<CAreaStruct, CMapOb*> areas;
  if (m_pMap != nullptr) areas = vuma::data::IndexAreas(m_pMap);

  // One record, reused for every line; the levels above nLevels keep a new code's values,
  // and the calculated slot stays 0.0.
  CAreaStruct area;
  CAreaData rec;
  rec.SetNumValues(nVars + 1);
  // Value fields that are neither the no-value text nor a number are held as missing and
  // reported once, with the first of them, when the section has been read.
  int nNotNumbers = 0;
  int nFirstLine = 0;
  int nFirstColumn = 0;
  int nFirstVar = 0;
  CVUMAString csFirstText;
  while (spec.GetLine(command, argument, false) == 0) {
    const int nLine = spec.GetLineNumber();
    FieldReader fields(command);
    for (int i = 0; i < nLevels; ++i) {
      const CVUMAString field = fields.Next();
      if (field.IsEmpty()) {
        ShowFailure(IDS_LEVEL_VALUE_MISSING, vuma::LineMessage(IDS_LEVEL_VALUE_MISSING, nLine), bQuiet, MB_OK, nLine);
        return 0;
      }
      area.SetCode(i, LevelCode(field, m_bOldFormat));
    }
    rec.SetArea(area);

    CVUMAString name = fields.Next();
    if (m_pMap != nullptr) {
      const auto found = areas.find(area);
      if (found != areas.end()) {
        if (name != L"~") found->second->SetName(std::move(name));
      } else {
        CVUMAString text = vuma::LoadMessage(IDS_AREA_NOT_FOUND);
        text += name;
        text += L"\nAreaCodes  =  ";
        for (int i = 0; i < nLevels; ++i) {
          if (i > 0) text += L" / ";
          text += CVUMAString::Str(area.GetCode(i), -1, L' ');
        }
        if (ShowMessage(text, bQuiet, MB_OKCANCEL) == IDCANCEL) {
          vuma::RecordFailure(IDS_AREA_NOT_FOUND, text, nLine);
          return 0;
        }
      }
    }

    int j = 0;
    for (CVUMAString field = fields.Next(); !field.IsEmpty(); field = fields.Next()) {
      if (j == nVars) {
        ShowFailure(IDS_TOO_MANY_VALUES, vuma::LineMessage(IDS_TOO_MANY_VALUES, nLine), bQuiet, MB_OK, nLine);
        return 0;
      }
      double value = NO_VALUE;
      bool bCounts = true;  // a text that is no number has no decimals
      if (field.CompareNoCase(m_csNoValue) != 0 && !txt2d(field, m_cThousand, m_cDecimal, value)) {
        value = NO_VALUE;
        bCounts = false;
        if (nNotNumbers++ == 0) {
          nFirstLine = nLine;
          nFirstColumn = nLevels + 2 + j;
          nFirstVar = j;
          csFirstText = field;
        }
      }
      rec.SetValue(j, value);
      const int nDecs = bCounts ? DecimalCount(field, m_cDecimal) : 0;
      if (nDecs > m_aVarDecs[j]) m_aVarDecs[j] = nDecs;
      ++j;
    }
    if (j < nVars) {
      ShowFailure(IDS_FEW_VALUES, vuma::LineMessage(IDS_FEW_VALUES, nLine), bQuiet, MB_OK, nLine);
      return 0;
    }
    AddAreaData(rec);
  }
  if (nNotNumbers > 0) {
    ShowMessage(vuma::NotNumbersMessage(nNotNumbers, nFirstLine, nFirstColumn,
                                        m_aVarNames[nFirstVar], csFirstText),
                bQuiet, MB_OK | MB_ICONWARNING);
  }
  return 1;
}
