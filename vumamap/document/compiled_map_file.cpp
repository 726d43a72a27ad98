// CVUMAMap and the compiled map file: the document's own record (signature, longitude-and-
// latitude flag, level names, then the root node's records of the drawing pass and the map
// pass, which map/map_ob_record.cpp reads and writes) and the save. The load opens the file in
// map_loading.cpp.
#include <cstdint>

#include "vumamap/document/internal/archive_buffer.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/archive.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/platform/wait_cursor.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/numbers.h"

namespace {

constexpr wchar_t kSignature[] = L"Tamlo 7.0\x1A";
constexpr wchar_t kOldSignature[] = L"QORB MPC1\x1A";
constexpr int kSignatureUnits = 10;

}  // namespace

void CVUMAMap::Serialize(CArchive& ar, int bMapPass) {
  CWaitCursor wait;
  if (ar.IsStoring()) {
    for (int i = 0; i < kSignatureUnits; ++i) ar << static_cast<WORD>(kSignature[i]);
    ar << static_cast<std::int32_t>(m_bLongLat) << static_cast<std::int32_t>(m_iNumLevels);
    // Entries past the count are not in use: they go out empty, whatever they still hold.
    for (int i = 0; i < kMaxLevels; ++i)
      ar << (i < m_iNumLevels ? m_aLevelNames[i] : CVUMAString());
  } else {
    CVUMAString signature;
    for (int i = 0; i < kSignatureUnits; ++i) {
      WORD unit = 0;
      ar >> unit;
      if (unit == 0) {
        // The signature ends at the first NUL; the rest of its units are still read.
        for (++i; i < kSignatureUnits; ++i) ar >> unit;
        break;
      }
      signature += static_cast<wchar_t>(unit);
    }
    if (signature.CompareNoCase(kOldSignature) == 0) {
      m_bOldMpcFormat = 1;
    } else {
      const double version =
          GetTamloVersionNumeric(signature.Left(signature.GetLength() - 1));
      if (version < 0 || version > GetTamloVersionNumeric(L"Tamlo 7.0")) {
        m_bArchiveOK = 0;
        return;
      }
      m_bOldMpcFormat = 0;
    }
    std::int32_t longLat = 0;
    std::int32_t numLevels = 0;
    ar >> longLat >> numLevels;
    if (numLevels < 0 || numLevels > kMaxLevels)
      throw CArchiveException(CArchiveException::generic);
    m_bLongLat = longLat;
    m_iNumLevels = numLevels;
    for (CVUMAString& name : m_aLevelNames) ar >> name;
  }
  const int firstChild = ar.IsLoading() ? GetNumChildren() : 0;
  const int firstPoly = ar.IsLoading() ? GetNumPolygons() : 0;
  SerializeNode(ar, 0, m_bOldMpcFormat != 0, 0, 0, 0);
  if (bMapPass) SerializeNode(ar, 1, m_bOldMpcFormat != 0, 0, firstChild, firstPoly);
  m_bArchiveOK = 1;
}

int CVUMAMap::SaveMpc(const CVUMAString& csFile) {
  const vuma::FailureScope scope(csFile);
  if (!m_bFloatCoords) {
    vuma::ShowFailure(IDS_NO_FLOAT_COORDS, vuma::LoadMessage(IDS_NO_FLOAT_COORDS), MB_OK);
    return 0;
  }
  const CVUMAString text = vuma::LoadMessage(IDS_CANNOT_CREATE_MPC) + csFile;
  CFile file;
  if (!file.Open(csFile, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive |
                             CFile::typeBinary)) {
    vuma::ShowFailure(IDS_CANNOT_CREATE_MPC, text, MB_ICONEXCLAMATION);
    return 0;
  }
  try {
    CArchive ar(&file, CArchive::store, vuma::document::kArchiveBuffer);
    Serialize(ar, 1);
    ar.Close();
    file.Close();
  } catch (const CFileException&) {
    // The new file is discarded; an earlier one stays as it was.
    file.Abort();
    vuma::ShowFailure(IDS_CANNOT_CREATE_MPC, text, MB_ICONEXCLAMATION);
    return 0;
  }
  return m_bArchiveOK;
}
