// The tree file, and CMapOb's block in it (the rest of the class is in map/map_ob.cpp).
#include "vumamap/mapfiles/internal/tree_file.h"

#include "vumamap/mapfiles/internal/section_access.h"
#include "vumamap/util/text_spec_file.h"

namespace vuma::mapfiles {

void WriteTree(CSpecFile& spec, const CMapOb& root, const CVUMAString& csBaseURL) {
  spec.PutLine(L"BaseURL", csBaseURL);
  spec.PutLine(L"N", root.GetName());
  spec.PutLine(L"U", root.GetArea().GetURL());
  for (int i = 0; i < root.GetNumChildren(); ++i)
    SectionAccess::WriteTreeFile(*root.GetChild(i), spec, csBaseURL);
  spec.PutLine(L"[EOF]");
}

}  // namespace vuma::mapfiles

void CMapOb::WriteTreeFile(CSpecFile& spec, const CVUMAString& csBaseURL) const {
  const bool bGroup = m_aChildren.GetSize() > 0;
  spec.PutLine(bGroup ? L"[N]" : L"[L]");
  spec.PutLine(L"N", m_csName);
  spec.PutLine(L"U", m_area.GetURL());
  if (!bGroup) return;
  for (const CMapOb* child : m_aChildren) child->WriteTreeFile(spec, csBaseURL);
  spec.PutLine(L"[EN]");
}
