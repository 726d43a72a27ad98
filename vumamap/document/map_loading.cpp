// CVUMAMap's one-call load: a compiled map file through the document's record
// (compiled_map_file.cpp) or a map file through the map file readers, then the steps after
// every load: parents and depths linked, the top-level areas marked for drawing, the
// coordinates of a map file normalized, areas without polygons reported.
#include "vumamap/document/internal/archive_buffer.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/mapfiles/internal/line_messages.h"
#include "vumamap/mapfiles/internal/map_header.h"
#include "vumamap/mapfiles/internal/map_text_file.h"
#include "vumamap/platform/archive.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/file_extension.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"

int CVUMAMap::Build(const CString& csFile, int bLoadFloat, int bProgress) {
  const vuma::FailureScope scope(csFile);
  if (vuma::HasExtension(csFile.ToUtf8(), "mpc"))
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

  int r = vuma::mapfiles::FindMapHeading(spec) ? Build(spec, pDlg) : 0;
  // A file that could not be read to its end is not loaded, whatever was read of it.
  if (spec.HasReadError()) r = 0;
  if (bProgress) {
    if (dlg.CheckCancelButton() || r == 0) {
      vuma::maptext::Fail(IDS_MAP_NOT_LOADED, MB_ICONINFORMATION);
      r = 0;
    } else {
      dlg.SetPos(nUpper);
    }
  }

  // Also after a failed read: what was read is linked, marked, normalized and checked.
  m_bFloatCoords = 1;
  LinkLoadedTree();
  NormalizeCoords();
  CheckForMissingPolygons(m_rectBound);
  spec.Close();

  RecordFileStatus(csFile);
  return r;
}

void CVUMAMap::LinkLoadedTree() {
  InitParents(nullptr);
  InitLevels(0);
  PrepareLevelDrawing(1);
}

void CVUMAMap::RecordFileStatus(const CString& csFile) {
  CFileStatus status;  // its times start at zero
  CFile::GetStatus(csFile, status);
  m_fileStatus = status;
}

int CVUMAMap::Build(CSpecFile& spec, CProgressDlg* pDlg) {
  vuma::mapfiles::MapHeader header{m_bLongLat, m_iNumLevels, m_aLevelNames};
  return vuma::mapfiles::ReadMapBody(spec, pDlg, *this, header, m_rectMapF);
}

void CVUMAMap::BuildAreaLevels(CSpecFile& spec) {
  vuma::mapfiles::MapHeader header{m_bLongLat, m_iNumLevels, m_aLevelNames};
  vuma::mapfiles::ReadAreaLevels(spec, header);
}

int CVUMAMap::BuildCompiled(const CString& csFile, int bLoadFloat) {
  CFile file;
  if (!file.Open(csFile, CFile::modeRead | CFile::typeBinary)) {
    CVUMAString text = vuma::LoadMessage(IDS_CANNOT_OPEN_MPC);
    text.Format(text, csFile);
    vuma::ShowFailure(IDS_CANNOT_OPEN_MPC, text, MB_ICONERROR);
    return 0;
  }
  {
    // A short or damaged file raises out of here; the archive and the file close on the way.
    CArchive ar(&file, CArchive::load, vuma::document::kArchiveBuffer);
    Serialize(ar, bLoadFloat);
    if (!m_bArchiveOK) {
      CVUMAString path(csFile);
      path.MakeUpper();
      vuma::ShowFailure(IDS_INVALID_MAP_FILE, vuma::LoadMessage(IDS_INVALID_MAP_FILE) + path, MB_OK);
      return 0;
    }
    m_bFloatCoords = bLoadFloat;
    LinkLoadedTree();
    ar.Close();
  }
  file.Close();
  RecordFileStatus(csFile);
  return 1;
}
