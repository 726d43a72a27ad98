// The map file as a whole: its "[Map]" and "[AreaLevels]" sections and its top-level areas,
// read into and written from an area tree and its header fields. Messages about the lines of
// the file are shown as they are met.
#pragma once

#include "vumamap/geometry/rect_f.h"
#include "vumamap/map/map_ob.h"
#include "vumamap/mapfiles/internal/map_header.h"

class CProgressDlg;
class CSpecFile;

namespace vuma::mapfiles {

// Reads up to the "[Map]" heading; false, after message 16013, when the file has none.
bool FindMapHeading(CSpecFile& spec);

// Reads what follows the "[Map]" heading: its keys (the name goes to root and to the level
// table), the "[AreaLevels]" names and every run of top-level areas, which become root's
// children. rectMap is the running map rectangle, widened by every point; after each run of
// areas root's map bound is set from it (top as the greatest y). 1 on success, 0 on a failed
// area or Cancel (after the messages).
int ReadMapBody(CSpecFile& spec, CProgressDlg* pDlg, CMapOb& root, MapHeader& header,
                CRectF& rectMap);

// Reads the body of an "[AreaLevels]" section into the level table.
void ReadAreaLevels(CSpecFile& spec, MapHeader& header);

// Writes the whole map file: "[Map]" with the map's name (level name 0, else root's name) and
// the longitude-and-latitude flag, "[AreaLevels]" with the names of entries 1 on, and every
// area of the tree.
void WriteMapText(CSpecFile& spec, CMapOb& root, const MapHeader& header, CProgressDlg* pDlg);

}  // namespace vuma::mapfiles
