// The body of a "[Polygon]" section read into a polygon, as CPolygon::Build reads it, with
// the point lines taken from a cache of lines read ahead when one is given.
#pragma once

class CPolygon;
class CProgressDlg;
class CRectF;
class CSpecFile;

namespace vuma::mapfiles {

class PointLineCache;

// CPolygon::Build of `poly`; pCache may be null.
int ReadPolygon(CPolygon& poly, CSpecFile& spec, CProgressDlg* pDlg, CRectF& rectPoly,
                CRectF& rectMap, PointLineCache* pCache);

}  // namespace vuma::mapfiles
