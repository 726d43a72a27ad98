// The tree file: the area tree listed node by node, depth first, with each area's name and
// the link text of its area code, for a host that shows the areas in a tree view.
#include "vumamap/map/vuma_map.h"
#include "vumamap/util/text_spec_file.h"

int CVUMAMap::WriteTreeFile(const CVUMAString& csFile, const CVUMAString& csBaseURL) const {
  CSpecFile spec(0);
  if (!spec.Open(csFile, CSpecFile::modeWrite)) return 0;
  WriteTreeFile(spec, csBaseURL);
  // Only a file written out completely takes its target's place.
  return spec.Close() ? 1 : 0;
}

void CVUMAMap::WriteTreeFile(CSpecFile& spec, const CVUMAString& csBaseURL) const {
  spec.PutLine(L"BaseURL", csBaseURL);
  spec.PutLine(L"N", m_csName);
  spec.PutLine(L"U", m_area.GetURL());
  for (const CMapOb* child : m_aChildren) child->WriteTreeFile(spec, csBaseURL);
  spec.PutLine(L"[EOF]");
}

void CMapOb::WriteTreeFile(CSpecFile& spec, const CVUMAString& csBaseURL) const {
  const bool bGroup = m_aChildren.GetSize() > 0;
  spec.PutLine(bGroup ? L"[N]" : L"[L]");
  spec.PutLine(L"N", m_csName);
  spec.PutLine(L"U", m_area.GetURL());
  if (!bGroup) return;
  for (const CMapOb* child : m_aChildren) child->WriteTreeFile(spec, csBaseURL);
  spec.PutLine(L"[EN]");
}
