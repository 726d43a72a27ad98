// The map file as a whole: the "[Map]" and "[AreaLevels]" sections and the runs of
// top-level areas, read and written on an area tree and its header fields.
#include "vumamap/mapfiles/internal/map_text_file.h"

#include <algorithm>
#include <memory>

#include "vumamap/mapfiles/internal/line_messages.h"
#include "vumamap/mapfiles/internal/point_lines.h"
#include "vumamap/mapfiles/internal/section_access.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/resources/resource_ids.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"

namespace vuma::mapfiles {

namespace {

bool IsAreaHeading(const CVUMAString& command) {
  return command.CompareNoCase(L"[GeoUnit]") == 0 || command.CompareNoCase(L"[GeoGroup]") == 0;
}

}  // namespace

bool FindMapHeading(CSpecFile& spec) {
  CVUMAString command;
  CVUMAString argument;
  while (spec.GetEndState() == CSpecFile::endNone) {
    if (spec.GetLine(command, argument, true) != 0) break;
    if (command.CompareNoCase(L"[Map]") == 0) {
      if (spec.GetEndState() == CSpecFile::endNone) return true;
      break;  // a heading on the last line has no map after it
    }
  }
  maptext::Fail(IDS_NO_MAP_HEADING, MB_OK);
  return false;
}

int ReadMapBody(CSpecFile& spec, CProgressDlg* pDlg, CMapOb& root, MapHeader& header,
                CRectF& rectMap) {
  // A file of a few lines is read on the caller's thread alone.
  constexpr ULONGLONG kReadAheadBytes = 256 * 1024;
  const int nThreads = spec.GetLength() < kReadAheadBytes ? 1 : ThreadCount();
  std::unique_ptr<PointLineCache> cache;
  if (nThreads > 1) cache = std::make_unique<PointLineCache>(spec, nThreads);
  CVUMAString command;
  CVUMAString argument;
  while (spec.GetEndState() == CSpecFile::endNone) {
    if (spec.GetLine(command, argument, true) != 0) return 1;

    if (maptext::FirstChar(command) == L'[') {
      if (pDlg != nullptr) {
        pDlg->SetPos(maptext::ProgressPos(spec.GetPosition()));
        if (pDlg->CheckCancelButton()) return 0;
      }
      if (command.CompareNoCase(L"[AreaLevels]") == 0) {
        ReadAreaLevels(spec, header);
        continue;
      }
      if (IsAreaHeading(command)) {
        if (header.iNumLevels == 0) {
          maptext::Fail(IDS_NO_AREA_LEVELS, MB_OK);
          return 0;
        }
        spec.UngetLine();
        const int bRead = cache ? SectionAccess::Build(root, spec, pDlg, 1, rectMap, *cache)
                                : SectionAccess::Build(root, spec, pDlg, 1, rectMap);
        // The running rectangle holds top as the smallest y; the map's bound holds it as the
        // greatest. Set after a failed run too, so that the areas read before the failure
        // are normalized in their own frame.
        root.SetBoundRectF(CRectF(rectMap.left, rectMap.bottom, rectMap.right, rectMap.top));
        if (!bRead) return 0;
        continue;
      }
      // Any other heading is a key that matches nothing.
    }

    if (command.CompareNoCase(L"MapName") == 0) {
      root.SetName(argument);
      // The level name keeps the text as written.
      if (!header.AddLevelName(argument))
        maptext::ShowLineMessage(IDS_UNRECOGNIZED_COMMAND, spec, command);
    } else if (command.CompareNoCase(L"LongLat") == 0) {
      if (argument.CompareNoCase(L"Yes") == 0) header.bLongLat = 1;
    } else if (command.CompareNoCase(L"Version") != 0) {
      maptext::ShowLineMessage(IDS_ERROR_AT_LINE, spec, command);
    }
  }
  return 1;
}

void ReadAreaLevels(CSpecFile& spec, MapHeader& header) {
  CVUMAString command;
  CVUMAString argument;
  while (spec.GetEndState() == CSpecFile::endNone) {
    spec.GetLine(command, argument, true);
    if (spec.GetEndState() == CSpecFile::endOfFile) return;
    if (maptext::FirstChar(command) == L'[') {
      if (IsAreaHeading(command)) {
        spec.UngetLine();
        return;
      }
      maptext::ShowLineMessage(IDS_INVALID_HEADING, spec, command);
      spec.SkipSection();
      return;
    }
    // A name that the full table cannot take is refused like an unknown command.
    if (command.CompareNoCase(L"Name") != 0 || !header.AddLevelName(argument))
      maptext::ShowLineMessage(IDS_UNRECOGNIZED_COMMAND, spec, command);
  }
}

void WriteMapText(CSpecFile& spec, CMapOb& root, const MapHeader& header, CProgressDlg* pDlg) {
  const int nLevels = std::min(header.iNumLevels, kMaxLevelNames);
  spec.PutLine(CString(L"[Map]"));
  spec.PutLine(CString(L"Version"), CString(L"Tamlo 7.0"));
  // Entry 0 names the map; written once here and not again under "[AreaLevels]", so that
  // reading the file back gives the same table. Without any entry the name still makes the
  // file loadable.
  spec.PutLine(CString(L"MapName"), nLevels > 0 ? header.aLevelNames[0] : root.GetName());
  spec.PutLine(CString(L"LongLat"), CString(header.bLongLat ? L"Yes" : L"No"));
  spec.PutLine(CString(L""));
  spec.PutLine(CString(L"[AreaLevels]"));
  for (int i = 1; i < nLevels; ++i) spec.PutLine(CString(L"Name"), header.aLevelNames[i]);
  for (int i = 0; i < root.GetNumChildren(); ++i)
    SectionAccess::Save(*root.GetChild(i), spec, pDlg);
}

}  // namespace vuma::mapfiles
