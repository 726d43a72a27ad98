// The map file readers' and writers' access to the sections of a node, which CMapOb keeps
// protected so that hosts reach them only through the document.
#pragma once

#include "vumamap/map/map_ob.h"

namespace vuma::mapfiles {

class SectionAccess {
 public:
  static int Build(CMapOb& node, CSpecFile& spec, CProgressDlg* pDlg, int bGroup,
                   CRectF& rectMap) {
    return node.Build(spec, pDlg, bGroup, rectMap);
  }
  // The same read with the point lines from a cache of lines read ahead.
  static int Build(CMapOb& node, CSpecFile& spec, CProgressDlg* pDlg, int bGroup,
                   CRectF& rectMap, PointLineCache& cache) {
    return node.BuildNode(spec, pDlg, bGroup, rectMap, 0, &cache);
  }
  static void Save(CMapOb& node, CSpecFile& spec, CProgressDlg* pDlg) { node.Save(spec, pDlg); }
  static void WriteTreeFile(const CMapOb& node, CSpecFile& spec, const CVUMAString& csBaseURL) {
    node.WriteTreeFile(spec, csBaseURL);
  }
};

}  // namespace vuma::mapfiles
