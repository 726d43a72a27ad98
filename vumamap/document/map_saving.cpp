// CVUMAMap's saves as a map file and as a tree file, through the map file writers; a write
// that fails leaves an earlier file as it was (the file layer replaces it only when
// complete). The compiled map file is saved in compiled_map_file.cpp.
#include "vumamap/document/vuma_map.h"
#include "vumamap/mapfiles/internal/map_header.h"
#include "vumamap/mapfiles/internal/map_text_file.h"
#include "vumamap/mapfiles/internal/tree_file.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/text_spec_file.h"

namespace {

void ShowCannotOpenMap(const CVUMAString& csFile) {
  AfxMessageBox(vuma::LoadMessage(IDS_CANNOT_OPEN_MAP) + csFile, MB_ICONEXCLAMATION);
}

}  // namespace

void CVUMAMap::SaveMap(const CVUMAString& csFile, CProgressDlg* pDlg) {
  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeWrite)) {
    ShowCannotOpenMap(csFile);
    return;
  }
  vuma::mapfiles::MapHeader header{m_bLongLat, m_iNumLevels, m_aLevelNames};
  vuma::mapfiles::WriteMapText(spec, *this, header, pDlg);
  // The user hears of a failed write as of a failed open.
  if (!spec.Close()) ShowCannotOpenMap(csFile);
}

int CVUMAMap::WriteTreeFile(const CVUMAString& csFile, const CVUMAString& csBaseURL) const {
  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeWrite)) return 0;
  WriteTreeFile(spec, csBaseURL);
  return spec.Close() ? 1 : 0;
}

void CVUMAMap::WriteTreeFile(CSpecFile& spec, const CVUMAString& csBaseURL) const {
  vuma::mapfiles::WriteTree(spec, *this, csBaseURL);
}
