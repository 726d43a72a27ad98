// CVUMAMap: the document's fields, the "[Map]" and "[AreaLevels]" sections of the map file,
// the loading of a map file, the map file writer, level names and title.
#include "vumamap/map/vuma_map.h"

#include <algorithm>

#include "vumamap/map/map_text.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/messages.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"

VUMA_IMPLEMENT_SERIAL(CVUMAMap, CMapOb, 0)

namespace {

const CVUMAString& EmptyName() {
  static const CVUMAString s_empty;
  return s_empty;
}

void ShowCannotOpenMap(const CVUMAString& csFile) {
  AfxMessageBox(vuma::LoadMessage(IDS_CANNOT_OPEN_MAP) + csFile, MB_ICONEXCLAMATION);
}

}  // namespace

CVUMAMap::CVUMAMap()
    : m_aiZoomLevel{0, 0, 0, 0, 0, 0, 0, 0}, m_pMapData(nullptr), m_pLegend(nullptr),
      m_bBuilt(0), m_bArchiveOK(0), m_bOldMpcFormat(0), m_bFloatCoords(0), m_bLongLat(0),
      m_iNumLevels(0), m_rectMapF(0.0f, 0.0f, 0.0f, 0.0f),
      m_aCalcNames{L"Percent change", L"Percent", L"Ratio", L"Difference"},
      m_pDrawRoot(this), m_iDrawLevel(1) {}

CVUMAMap::~CVUMAMap() { m_aTitle.RemoveAll(); }

int CVUMAMap::Build(const CString& csFile, int bLoadFloat, int bProgress) {
  if (CVUMAString(csFile.Right(3)).CompareNoCase(L"mpc") == 0)
    return BuildCompiled(csFile, bLoadFloat);

  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeRead)) {
    RecordFileStatus(csFile);
    return 0;
  }
  const int nUpper = vuma::maptext::ProgressPos(spec.GetLength());
  CProgressDlg dlg(0);
  if (bProgress) {
    dlg.Create(nullptr);
    dlg.SetStatus(vuma::LoadMessage(IDS_LOADING_MAP));
    dlg.SetStep(1);
    dlg.SetRange(0, nUpper);
  }
  CProgressDlg* pDlg = bProgress ? &dlg : nullptr;

  // Once per load, so that the document's bound covers every point read, also when a stray
  // heading splits the areas into several runs.
  m_rectMapF = CRectF(vuma::maptext::kFloatMax, vuma::maptext::kFloatMax,
                      -vuma::maptext::kFloatMax, -vuma::maptext::kFloatMax);

  bool bFound = false;
  CVUMAString command;
  CVUMAString argument;
  while (spec.GetEndState() == CSpecFile::endNone) {
    if (spec.GetLine(command, argument, true) != 0) break;
    if (command.CompareNoCase(L"[Map]") == 0) {
      bFound = true;
      break;
    }
  }
  int r = 0;
  if (bFound && spec.GetEndState() == CSpecFile::endNone) {
    r = Build(spec, pDlg);
  } else {
    vuma::maptext::ShowMessage(IDS_NO_MAP_HEADING, MB_OK);
  }

  if (bProgress) {
    if (dlg.CheckCancelButton() || r == 0) {
      vuma::maptext::ShowMessage(IDS_MAP_NOT_LOADED, MB_ICONINFORMATION);
      r = 0;
    } else {
      dlg.SetPos(nUpper);
    }
  }

  // Also after a failed read: what was read is linked, marked, normalized and checked.
  m_bFloatCoords = 1;
  InitParents(nullptr);
  InitLevels(0);
  PrepareLevelDrawing(1);
  NormalizeCoords();
  CheckForMissingPolygons(m_rectBound);
  spec.Close();

  RecordFileStatus(csFile);
  return r;
}

void CVUMAMap::RecordFileStatus(const CString& csFile) {
  CFileStatus status;  // its times start at zero
  CFile::GetStatus(csFile, status);
  m_fileStatus = status;
}

int CVUMAMap::Build(CSpecFile& spec, CProgressDlg* pDlg) {
  CVUMAString command;
  CVUMAString argument;
  while (spec.GetEndState() == CSpecFile::endNone) {
    if (spec.GetLine(command, argument, true) != 0) return 1;

    if (vuma::maptext::FirstChar(command) == L'[') {
      if (pDlg != nullptr) {
        pDlg->SetPos(vuma::maptext::ProgressPos(spec.GetPosition()));
        if (pDlg->CheckCancelButton()) return 0;
      }
      if (command.CompareNoCase(L"[AreaLevels]") == 0) {
        BuildAreaLevels(spec);
        continue;
      }
      if (command.CompareNoCase(L"[GeoUnit]") == 0 || command.CompareNoCase(L"[GeoGroup]") == 0) {
        if (m_iNumLevels == 0) {
          vuma::maptext::ShowMessage(IDS_NO_AREA_LEVELS, MB_OK);
          return 0;
        }
        spec.UngetLine();
        const int bRead = CMapOb::Build(spec, pDlg, 1, m_rectMapF);
        // The running rectangle holds top as the smallest y; the document's bound holds it
        // as the greatest. Set after a failed run too, so that the areas read before the
        // failure are normalized in their own frame.
        m_rectBoundF = CRectF(m_rectMapF.left, m_rectMapF.bottom, m_rectMapF.right,
                              m_rectMapF.top);
        if (!bRead) return 0;
        continue;
      }
      // Any other heading is a key that matches nothing.
    }

    if (command.CompareNoCase(L"MapName") == 0) {
      SetName(argument);
      // The level name keeps the text as written.
      if (!AddLevelName(argument))
        vuma::maptext::ShowLineMessage(IDS_UNRECOGNIZED_COMMAND, spec, command);
    } else if (command.CompareNoCase(L"LongLat") == 0) {
      if (argument.CompareNoCase(L"Yes") == 0) m_bLongLat = 1;
    } else if (command.CompareNoCase(L"Version") != 0) {
      vuma::maptext::ShowLineMessage(IDS_ERROR_AT_LINE, spec, command);
    }
  }
  return 1;
}

void CVUMAMap::BuildAreaLevels(CSpecFile& spec) {
  CVUMAString command;
  CVUMAString argument;
  while (spec.GetEndState() == CSpecFile::endNone) {
    spec.GetLine(command, argument, true);
    if (spec.GetEndState() == CSpecFile::endOfFile) return;
    if (vuma::maptext::FirstChar(command) == L'[') {
      if (command.CompareNoCase(L"[GeoUnit]") == 0 || command.CompareNoCase(L"[GeoGroup]") == 0) {
        spec.UngetLine();
        return;
      }
      vuma::maptext::ShowLineMessage(IDS_INVALID_HEADING, spec, command);
      spec.SkipSection();
      return;
    }
    // A name that the full table cannot take is refused like an unknown command.
    if (command.CompareNoCase(L"Name") != 0 || !AddLevelName(argument))
      vuma::maptext::ShowLineMessage(IDS_UNRECOGNIZED_COMMAND, spec, command);
  }
}

int CVUMAMap::CheckForMissingPolygons(CRect& rect) {
  int result = 0;
  for (CMapOb* c : m_aChildren) {
    if (c->CheckForMissingPolygons(rect)) result = 1;
  }
  if (result) vuma::maptext::ShowMessage(IDS_MISSING_POLYGONS, MB_OK);
  return result;
}

void CVUMAMap::SaveMap(const CVUMAString& csFile, CProgressDlg* pDlg) {
  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeWrite)) {
    ShowCannotOpenMap(csFile);
    return;
  }
  const int nLevels = std::min(m_iNumLevels, kMaxLevels);
  spec.PutLine(CString(L"[Map]"));
  spec.PutLine(CString(L"Version"), CString(L"Tamlo 7.0"));
  // Entry 0 names the map; written once here and not again under "[AreaLevels]", so that
  // reading the file back gives the same table. Without any entry the name still makes the
  // file loadable.
  spec.PutLine(CString(L"MapName"), nLevels > 0 ? m_aLevelNames[0] : m_csName);
  spec.PutLine(CString(L"LongLat"), CString(m_bLongLat ? L"Yes" : L"No"));
  spec.PutLine(CString(L""));
  spec.PutLine(CString(L"[AreaLevels]"));
  for (int i = 1; i < nLevels; ++i) spec.PutLine(CString(L"Name"), m_aLevelNames[i]);
  for (CMapOb* c : m_aChildren) c->Save(spec, pDlg);
  // A failed write leaves an earlier file as it was; the user hears of it as of a failed open.
  if (!spec.Close()) ShowCannotOpenMap(csFile);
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
  if (m_iNumLevels < 0 || m_iNumLevels >= kMaxLevels) return FALSE;
  m_aLevelNames[m_iNumLevels++] = csName;
  return TRUE;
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
