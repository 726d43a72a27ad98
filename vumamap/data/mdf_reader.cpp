// The map data file reader: the whole file, its header, and the map that its MapFile line
// names. The data section after "[Data]" is read by BuildData.
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "vumamap/data/map_file_path.h"
#include "vumamap/data/internal/path_parts.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/platform/text_codec.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/numbers.h"
#include "vumamap/util/text_spec_file.h"

namespace {

constexpr wchar_t kCurrentVersion[] = L"Tamlo 7.0";
constexpr wchar_t kOldVersion[] = L"QORB 4.1";

// Whether a map path without its extension, given one of ".mpc" or ".map", stays within
// the longest path the system takes.
bool FitsPathLimit(const CVUMAString& base) {
  const std::size_t bytes =
      vuma::text::Utf8Size(base.GetString(), static_cast<std::size_t>(base.GetLength()));
  return bytes + std::char_traits<char>::length(".mpc") < PATH_MAX;
}

// Message 16021 for the MapFile value, followed by the reason with the number `reason` (0:
// none); made in one piece, as the value may be as long as the file.
CVUMAString CantFindMap(const CVUMAString& value, unsigned int reason) {
  const CVUMAString head = vuma::LoadMessage(IDS_CANT_FIND_MAP);
  const CVUMAString tail = reason != 0 ? vuma::LoadMessage(reason) : CVUMAString();
  CVUMAString text;
  text.wstr().reserve(static_cast<std::size_t>(head.GetLength() + value.GetLength() +
                                               tail.GetLength()));
  text += head;
  text += value;
  text += tail;
  return text;
}

// The integer of a count line: the low 32 bits of the number the value starts with.
int CountValue(const CVUMAString& value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value.Val()));
}

}  // namespace

int CVUMAData::Build(const CString& csFile, int bLoadMap, int bQuiet) {
  const vuma::FailureScope scope(csFile);
  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeRead)) {
    ShowFailure(IDS_CANNOT_OPEN_MDF, vuma::LoadMessage(IDS_CANNOT_OPEN_MDF) + csFile, bQuiet, MB_OK);
    return 0;
  }
  const vuma::data::PathParts parts = vuma::data::SplitPath(CVUMAString(csFile));
  m_csDataDir = parts.drive + parts.dir;

  CVUMAString command;
  CVUMAString argument;
  while (spec.GetEndState() == CSpecFile::endNone) {
    if (spec.GetLine(command, argument, true) != 0 ||
        command.CompareNoCase(L"[MapDataFile]") != 0) {
      ShowFailure(IDS_NOT_DATA_FILE, vuma::LoadMessage(IDS_NOT_DATA_FILE), bQuiet, MB_OK);
      spec.Close();
      return 0;
    }
    if (!Build(spec, bLoadMap, bQuiet)) return 0;
    if (m_pMap != nullptr) {
      // "~" takes over the map's name as the label; any other label names the draw root.
      CMapOb* root = m_pMap->GetDrawRoot();
      if (m_csMapLabel != L"~") root->SetName(m_csMapLabel);
      m_csMapLabel = root->GetName();
    }
  }
  if (spec.HasReadError()) {
    // What was read is not the whole file.
    ShowFailure(IDS_CANNOT_OPEN_MDF, vuma::LoadMessage(IDS_CANNOT_OPEN_MDF) + csFile, bQuiet, MB_OK);
    return 0;
  }
  spec.Close();
  return 1;
}

int CVUMAData::Build(CSpecFile& spec, int bLoadMap, int bQuiet) {
  CVUMAString command;
  CVUMAString value;
  while (spec.GetEndState() == CSpecFile::endNone) {
    if (spec.GetLine(command, value, true) != 0) return 1;

    if (!command.IsEmpty() && command[0] == L'[') {
      if (command.CompareNoCase(L"[Data]") == 0) {
        if (m_cThousand == m_cDecimal) {
          CVUMAString text = vuma::LoadMessage(IDS_SAME_SEPARATORS);
          text.Format(text, L"Thousands", L"Decimal");
          ShowFailure(IDS_SAME_SEPARATORS, text, bQuiet, MB_OK);
          return 0;
        }
        if (!CheckDataCounts(bQuiet)) return 0;
        return BuildData(spec, bQuiet);
      }
      ShowMessage(vuma::LineMessage(IDS_INVALID_HEADING, spec.GetLineNumber(), command), bQuiet, MB_OK);
      spec.SkipSection();
      return 1;
    }

    if (command.CompareNoCase(L"Version") == 0) {
      const double version = GetTamloVersionNumeric(value);
      if (value == kOldVersion) {
        m_bOldFormat = true;
      } else if (version < 0) {
        if (!bQuiet) {
          CVUMAString text = vuma::LoadMessage(IDS_VERSION_QUESTION);
          text.Format(text, kCurrentVersion, kOldVersion);
          if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDNO) {
            vuma::RecordFailure(IDS_VERSION_QUESTION, text, spec.GetLineNumber());
            return 0;
          }
        }
      } else {
        m_bOldFormat = version < 3.0;
      }
    } else if (command.CompareNoCase(L"AreaLevels") == 0) {
      m_iNumDataLevels = CountValue(value);
    } else if (command.CompareNoCase(L"Variables") == 0) {
      m_iNumVars = CountValue(value);
      // A count the data section cannot use sizes nothing; "[Data]" refuses it.
      if (m_iNumVars >= 0 && m_iNumVars <= kMaxVariables) {
        m_aVarNames.SetSize(m_iNumVars + 1);
        m_aVarDecs.SetSize(m_iNumVars + 1);
      }
    } else if (command.CompareNoCase(L"MapFile") == 0) {
      // Without a map to load into, the line is taken as with the load-map flag clear.
      if (bLoadMap && m_pMap != nullptr && !LoadMap(std::move(value), bQuiet)) return 0;
    } else if (command.CompareNoCase(L"LinkTo") == 0) {
      // Values are moved, not copied: a line may be as long as the file.
      m_csLinkToFile = std::move(value);
    } else if (command.CompareNoCase(L"NoValue") == 0) {
      m_csNoValue = std::move(value);
    } else if (command.CompareNoCase(L"MapLabel") == 0) {
      m_csMapLabel = std::move(value);
    } else if (command.CompareNoCase(L"Thousands") == 0) {
      if (value.CompareNoCase(L"Comma") == 0) {
        m_cThousand = L',';
      } else if (value.CompareNoCase(L"Dot") == 0) {
        m_cThousand = L'.';
      } else if (value.CompareNoCase(L"Space") == 0) {
        m_cThousand = L' ';
      } else {
        ShowMessage(vuma::LoadMessage(IDS_INVALID_THOUSANDS), bQuiet, MB_OK);
        m_cThousand = L',';
      }
    } else if (command.CompareNoCase(L"Decimal") == 0) {
      if (value.CompareNoCase(L"Comma") == 0) {
        m_cDecimal = L',';
      } else if (value.CompareNoCase(L"Dot") == 0) {
        m_cDecimal = L'.';
      } else {
        ShowMessage(vuma::LoadMessage(IDS_INVALID_DECIMAL), bQuiet, MB_OK);
        m_cDecimal = L'.';
      }
    } else {
      ShowMessage(vuma::LineMessage(IDS_UNRECOGNIZED_COMMAND, spec.GetLineNumber(), command), bQuiet,
                  MB_OK);
    }
  }
  return 1;
}

int CVUMAData::LoadMap(CVUMAString csMapFile, int bQuiet) {
  m_csMapFile = std::move(csMapFile);
  if (m_csMapFile.IsEmpty()) {
    ShowFailure(IDS_NO_MAP_FILE, vuma::LoadMessage(IDS_NO_MAP_FILE), bQuiet, MB_OK);
    return 0;
  }
  // A path the system cannot take is refused before any path is made of the value, which may
  // be as long as the file: first the value alone, then the path it gives.
  CVUMAString base;
  if (!FitsPathLimit(m_csMapFile) ||
      !FitsPathLimit(base = vuma::MapFileBase(m_csDataDir, m_csMapFile))) {
    ShowFailure(IDS_CANT_FIND_MAP, CantFindMap(m_csMapFile, IDS_MAP_PATH_TOO_LONG), bQuiet, MB_OK);
    return 0;
  }
  const CVUMAString compiledPath = base + L".mpc";
  const CVUMAString textPath = base + L".map";
  CFileStatus compiled;
  CFileStatus text;
  BOOL bCompiled = CFile::GetStatus(compiledPath, compiled);
  BOOL bText = CFile::GetStatus(textPath, text);
  // Under a map folder, a map outside it counts as missing, and neither it nor the second
  // try below opens it.
  bool bOutside = false;
  if (bCompiled && !vuma::MayOpenMapFile(compiledPath)) {
    bCompiled = FALSE;
    bOutside = true;
  }
  const bool bTextAllowed = !bText || vuma::MayOpenMapFile(textPath);
  if (!bTextAllowed) {
    bText = FALSE;
    bOutside = true;
  }
  if (!bCompiled && !bText) {
    ShowFailure(IDS_CANT_FIND_MAP, CantFindMap(m_csMapFile, bOutside ? IDS_MAP_OUTSIDE_FOLDER : 0u),
                bQuiet, MB_OK);
    return 0;
  }
  // A map that holds something already was loaded by an earlier MapFile line (or came
  // loaded from the host): loading again would only append another copy of its areas and
  // normalize every earlier copy anew, so that a file of many MapFile lines would cost the
  // square of their number in time and memory. The line names the map file and loads nothing.
  if (m_pMap->GetNumChildren() > 0 || m_pMap->GetNumPolygons() > 0 ||
      m_pMap->GetNumMapLevels() > 0)
    return 1;
  // The compiled map file unless the map file is newer.
  const bool bUseCompiled = bCompiled && (!bText || compiled.m_mtime >= text.m_mtime);
  m_bTextMapUsed = bUseCompiled ? 0 : 1;
  int r = m_pMap->Build(bUseCompiled ? compiledPath : textPath, 0, bQuiet);
  m_pMap->SetBuilt(r);
  if (!r && bUseCompiled) {
    // The map file's load is what counts now, its failure or none.
    vuma::ForgetFailure();
    m_bTextMapUsed = 1;
    r = bTextAllowed ? m_pMap->Build(textPath, 0, bQuiet) : 0;
    m_pMap->SetBuilt(r);
    if (!r) return 0;
  }
  return 1;
}
