// CVUMAMap's saves as a map file and as a tree file, through the map file writers; a write
// that fails leaves an earlier file as it was (the file layer replaces it only when
// complete). The compiled map file is saved in compiled_map_file.cpp.
#include "vumamap/document/vuma_map.h"

#include <vector>

#include "vumamap/mapfiles/internal/map_header.h"
#include "vumamap/mapfiles/internal/map_text_file.h"
#include "vumamap/mapfiles/internal/tree_file.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/text_spec_file.h"

namespace {

void ShowCannotOpenMap(const CVUMAString& csFile) {
  vuma::ShowFailure(IDS_CANNOT_OPEN_MAP, vuma::LoadMessage(IDS_CANNOT_OPEN_MAP) + csFile,
                    MB_ICONEXCLAMATION);
}

// Whether some polygon under `root` has drawing points but no map points: a map file, which
// holds only map points, would keep none of it. Visits every node once.
bool HasPolygonWithoutMapPoints(const CMapOb& root) {
  std::vector<const CMapOb*> pending = {&root};
  while (!pending.empty()) {
    const CMapOb* node = pending.back();
    pending.pop_back();
    for (int i = 0; i < node->GetNumPolygons(); ++i) {
      const CPolygon* poly = node->GetPoly(i);
      if (poly->GetSize() > 0 && poly->GetSizeF() == 0) return true;
    }
    for (int i = 0; i < node->GetNumChildren(); ++i) pending.push_back(node->GetChild(i));
  }
  return false;
}

}  // namespace

int CVUMAMap::SaveMap(const CVUMAString& csFile, CProgressDlg* pDlg) {
  const vuma::FailureScope scope(csFile);
  // A map loaded from a compiled map file without its map pass has drawing points only;
  // saved, every polygon would lose its points.
  if (!m_bFloatCoords && HasPolygonWithoutMapPoints(*this)) {
    vuma::ShowFailure(IDS_NO_FLOAT_COORDS_MAP, vuma::LoadMessage(IDS_NO_FLOAT_COORDS_MAP), MB_OK);
    return 0;
  }
  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeWrite)) {
    ShowCannotOpenMap(csFile);
    return 0;
  }
  vuma::mapfiles::MapHeader header{m_bLongLat, m_iNumLevels, m_aLevelNames};
  vuma::mapfiles::WriteMapText(spec, *this, header, pDlg);
  // The user hears of a failed write as of a failed open.
  if (!spec.Close()) {
    ShowCannotOpenMap(csFile);
    return 0;
  }
  return 1;
}

int CVUMAMap::WriteTreeFile(const CVUMAString& csFile, const CVUMAString& csBaseURL) const {
  // It shows no message: a failure leaves LastFailure empty and says why by FirstFileError.
  const vuma::FailureScope scope(csFile);
  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeWrite)) return 0;
  WriteTreeFile(spec, csBaseURL);
  return spec.Close() ? 1 : 0;
}

void CVUMAMap::WriteTreeFile(CSpecFile& spec, const CVUMAString& csBaseURL) const {
  vuma::mapfiles::WriteTree(spec, *this, csBaseURL);
}
