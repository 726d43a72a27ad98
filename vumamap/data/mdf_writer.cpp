// The map data file writer, CVUMAMap::SaveMdf and SaveMdfSpec (the rest of the class is in
// document/): the compiled map file beside the map data file, then the header and the data
// section of the map's data object, written so that the reader takes back the same settings
// and records.
#include <filesystem>
#include <string>
#include <system_error>

#include "vumamap/data/internal/area_index.h"
#include "vumamap/data/map_file_path.h"
#include "vumamap/data/internal/path_parts.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/number_separators.h"
#include "vumamap/util/numbers.h"
#include "vumamap/util/text_spec_file.h"

namespace {

// Written for missing values when the data object's own no-value text would not read back,
// or would read back a value as missing.
constexpr wchar_t kNoValueText[] = L"NA";

bool StartsWith(const CVUMAString& text, const CVUMAString& prefix) {
  return text.wstr().compare(0, prefix.wstr().size(), prefix.wstr()) == 0;
}

// The folder of a path, drive included, with its trailing separator.
CVUMAString FolderOf(const CVUMAString& path) {
  const vuma::data::PathParts parts = vuma::data::SplitPath(path);
  return parts.drive + parts.dir;
}

CVUMAString Absolute(const CVUMAString& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path.ToUtf8(), error);
  return error ? path : CVUMAString(CString(absolute.string()));
}

// A text for one tab-separated field: tabs and line breaks would split the line.
CVUMAString FieldText(const CVUMAString& text) {
  CVUMAString field(text);
  field.Replace(L'\t', L' ');
  field.Replace(L'\r', L' ');
  field.Replace(L'\n', L' ');
  return field;
}

// Whether a no-value text comes back unchanged from a data field: an empty field ends the
// values, the reader skips blanks before a field, and the line loses its trailing blanks.
bool ReadsBackAsField(const CVUMAString& text) {
  return !text.IsEmpty() && text.FindOneOf(L"\t\r\n") < 0 && text[0] != L' ' &&
         text[text.GetLength() - 1] != L' ';
}

bool HasMissingValue(CVUMAData& data) {
  for (int i = 0; i < data.GetNumAreas(); ++i) {
    const CAreaData& rec = data.GetAreaData(i);
    for (int j = 0; j < data.GetNumVars(); ++j) {
      if (rec.GetValue(j) == NO_VALUE) return true;
    }
  }
  return false;
}

// Whether some value of the data is written as `text`, which the reader would then take for
// a missing value. Only a text of a number's characters can be one.
bool IsWrittenAsValue(CVUMAData& data, const CVUMAString& text, wchar_t cThousand,
                      wchar_t cDecimal) {
  std::wstring numberChars = L"0123456789-";
  numberChars += cThousand;
  numberChars += cDecimal;
  if (text.IsEmpty() || text.wstr().find_first_not_of(numberChars) != std::wstring::npos)
    return false;
  for (int i = 0; i < data.GetNumAreas(); ++i) {
    const CAreaData& rec = data.GetAreaData(i);
    for (int j = 0; j < data.GetNumVars(); ++j) {
      const double value = rec.GetValue(j);
      if (value != NO_VALUE &&
          d2txt(value, data.GetVarDecs(j), cThousand, cDecimal, 1).CompareNoCase(text) == 0)
        return true;
    }
  }
  return false;
}

const wchar_t* ThousandsKeyword(wchar_t c) {
  return c == L',' ? L"Comma" : c == L'.' ? L"Dot" : L"Space";
}

const wchar_t* DecimalKeyword(wchar_t c) { return c == L',' ? L"Comma" : L"Dot"; }

}  // namespace

void CVUMAMap::SaveMdf(const CVUMAString& csFile) {
  const vuma::FailureScope scope(csFile);
  m_csMapDataFile = csFile;
  if (m_pMapData == nullptr) return;
  const CVUMAString folder = FolderOf(csFile);
  const CVUMAString& mapFile = m_pMapData->GetMapFile();

  if (m_bFloatCoords) {
    // The compiled map file goes beside the map data file under the map's file name, where
    // the written MapFile leads the reader; a data object that names no map takes the map
    // data file's own name.
    const vuma::data::PathParts map = vuma::data::SplitPath(mapFile);
    CVUMAString name = map.fname + map.ext;
    if (name.IsEmpty()) name = vuma::data::SplitPath(csFile).fname;
    m_csMapFileBase = folder + name;
    if (!SaveMpc(m_csMapFileBase + L".mpc")) return;
  } else if (!mapFile.IsEmpty()) {
    // No compiled map file is written: the map stays where the data object found it, and
    // the written MapFile must lead there from the new file's folder.
    CVUMAString base = vuma::MapFileBase(m_pMapData->GetDataDir(), mapFile);
    if (!vuma::data::IsAbsolutePath(base) && !StartsWith(base, folder)) base = Absolute(base);
    m_csMapFileBase = base;
  } else {
    m_csMapFileBase.Empty();
  }

  const CVUMAString text = vuma::LoadMessage(IDS_CANNOT_OPEN_MDF) + csFile;
  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeWrite)) {
    vuma::ShowFailure(IDS_CANNOT_OPEN_MDF, text, MB_ICONEXCLAMATION);
    return;
  }
  SaveMdfSpec(spec);
  // A failed write leaves an earlier file as it was.
  if (!spec.Close()) vuma::ShowFailure(IDS_CANNOT_OPEN_MDF, text, MB_ICONEXCLAMATION);
}

void CVUMAMap::SaveMdfSpec(CSpecFile& spec) {
  if (m_pMapData == nullptr) return;
  CVUMAData& data = *m_pMapData;

  // The system's separators where the header has a keyword for them and they differ; a
  // setting present but empty keeps the data object's own.
  wchar_t cSystemThousand = data.GetThousand();
  wchar_t cSystemDecimal = data.GetDecimal();
  GetSystemSeparators(cSystemThousand, cSystemDecimal);
  const wchar_t cDecimal = cSystemDecimal == L',' || cSystemDecimal == L'.' ? cSystemDecimal : L'.';
  const wchar_t cThousand =
      (cSystemThousand == L',' || cSystemThousand == L'.' || cSystemThousand == L' ') &&
              cSystemThousand != cDecimal
          ? cSystemThousand
          : L' ';

  const CVUMAString& ownNoValue = data.GetNoValue();
  const bool bOwnNoValue = (ReadsBackAsField(ownNoValue) || !HasMissingValue(data)) &&
                           !IsWrittenAsValue(data, ownNoValue, cThousand, cDecimal);
  const CVUMAString noValue = bOwnNoValue ? ownNoValue : CVUMAString(kNoValueText);

  // MapFile: the map's file name when it lies in this file's folder (where SaveMdf puts the
  // compiled map file), else the path of the map.
  CVUMAString mapFile = data.GetMapFile();
  if (!m_csMapFileBase.IsEmpty()) {
    const CVUMAString folder = FolderOf(m_csMapDataFile);
    mapFile = StartsWith(m_csMapFileBase, folder) ? m_csMapFileBase.Mid(folder.GetLength())
                                                  : m_csMapFileBase;
  }

  spec.PutLine(L"[MapDataFile]");
  spec.PutLine(L"Version", L"Tamlo 7.0");
  spec.PutLine(L"MapFile", mapFile);
  spec.PutLine(L"AreaLevels", data.GetNumDataLevels());
  spec.PutLine(L"Variables", data.GetNumVars());
  spec.PutLine(L"Thousands", ThousandsKeyword(cThousand));
  spec.PutLine(L"Decimal", DecimalKeyword(cDecimal));
  spec.PutLine(L"NoValue", noValue);
  spec.PutLine(L"MapLabel", data.GetMapLabel());
  if (!data.GetLinkToFile().IsEmpty()) spec.PutLine(L"LinkTo", data.GetLinkToFile());
  spec.PutLine(L"");
  spec.PutLine(L"[Data]");

  const int nLevels = data.GetNumDataLevels();
  const int nVars = data.GetNumVars();

  // An empty field would end the reader's list of names: "~" keeps the map's level name,
  // and an unnamed variable gets its number.
  CVUMAString line;
  for (int i = 1; i <= nLevels; ++i) {
    if (i > 1) line += L"\t";
    const CVUMAString& name = GetLevelName(i);
    line += name.IsEmpty() ? CVUMAString(L"~") : FieldText(name);
  }
  line += L"\tArea Name";
  for (int j = 0; j < nVars; ++j) {
    const CVUMAString name = data.GetVarName(j);
    line += L"\t";
    if (name.IsEmpty()) {
      line += L"Variable ";
      line += CVUMAString::Str(j + 1);
    } else {
      line += FieldText(name);
    }
  }
  spec.PutLine(line);

  // One index of the map for all records instead of a search from the root per record.
  const std::map<CAreaStruct, CMapOb*> areas = vuma::data::IndexAreas(this);
  for (int r = 0; r < data.GetNumAreas(); ++r) {
    const CAreaData& rec = data.GetAreaData(r);
    line.Empty();
    for (int i = 0; i < nLevels; ++i) {
      if (i > 0) line += L"\t";
      line += CVUMAString::Str(rec.GetArea().GetCode(i), -1, L' ');
    }
    // A record that no area has keeps "~", which names nothing on reading.
    const auto found = areas.find(rec.GetArea());
    line += L"\t";
    line += found != areas.end() ? FieldText(found->second->GetName()) : CVUMAString(L"~");
    for (int j = 0; j < nVars; ++j) {
      const double value = rec.GetValue(j);
      line += L"\t";
      line +=
          value == NO_VALUE ? noValue : d2txt(value, data.GetVarDecs(j), cThousand, cDecimal, 1);
    }
    spec.PutLine(line);
  }
}
