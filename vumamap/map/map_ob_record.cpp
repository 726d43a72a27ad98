// CMapOb's record in the compiled map file (the rest of the class is in map_ob.cpp; the
// document's header record is in document/compiled_map_file.cpp): a node and its subtree in
// the drawing pass or the map pass, as raw little-endian values through the archive. Kept
// with the class because Serialize is virtual. Reading trusts no count: nothing is reserved
// ahead of the data, and a count, name or code that disagrees with what the file has already
// said is a damaged file.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "vumamap/map/internal/polygon_access.h"
#include "vumamap/map/map_ob.h"
#include "vumamap/platform/archive.h"
#include "vumamap/platform/exceptions.h"

namespace {

void ApplyOldFormat(CAreaStruct& area) {
  for (int i = 0; i < CAreaStruct::MAX_LEVELS; ++i) {
    if (area.GetCode(i) == 0) area.SetCode(i, AREA_NO_CODE);
  }
}

[[noreturn]] void Damaged() { throw CArchiveException(CArchiveException::generic); }

std::int32_t ReadCount(CArchive& ar) {
  std::int32_t n = 0;
  ar >> n;
  if (n < 0) Damaged();
  return n;
}

std::uint32_t Uint32At(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}


// The points are the bulk of a file: they go between the archive and a polygon's list in
// blocks, as the two 32-bit little-endian values of each point, which is how both point types
// lie in memory on a little-endian machine.
static_assert(sizeof(CPoint) == 8 && sizeof(tagVUMAPOINTF) == 8, "a point is two 32-bit values");
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

void FromLittleEndian(unsigned char* bytes, std::size_t nValues) {
  if (kLittleEndian) return;
  for (std::size_t i = 0; i < nValues; ++i, bytes += 4) {
    const std::uint32_t v = Uint32At(bytes);
    std::memcpy(bytes, &v, 4);
  }
}

// Appends `count` points read from the archive to `points`. The list grows one block at a
// time, each block (4096 points at first) no larger than what came before it, so that a
// damaged count cannot make it allocate ahead of the file; a file that ends early leaves the
// points read whole and raises the end-of-file exception.
template <class Point>
void ReadPoints(CArchive& ar, std::int32_t count, CArray<Point>& points) {
  std::int32_t block = 4096;
  while (count > 0) {
    const std::int32_t n = std::min(count, block);
    if (block < (1 << 20)) block *= 2;
    const int first = points.GetSize();
    points.SetSize(first + n);
    auto* bytes = reinterpret_cast<unsigned char*>(points.GetData() + first);
    const UINT got = ar.Read(bytes, static_cast<UINT>(n) * 8);
    FromLittleEndian(bytes, got / 4);
    if (got < static_cast<UINT>(n) * 8) {
      points.SetSize(first + static_cast<int>(got / 8));
      throw CArchiveException(CArchiveException::endOfFile);
    }
    count -= n;
  }
}

// Writes n points, then `padding` points at the origin.
template <class Point>
void WritePoints(CArchive& ar, const Point* points, int n, int padding) {
  unsigned char block[4096];
  if (kLittleEndian && n > 0) {
    ar.Write(points, static_cast<UINT>(n) * 8);
  } else {
    for (int i = 0; i < n;) {
      const int m = std::min(n - i, static_cast<int>(sizeof block / 8));
      std::memcpy(block, points + i, static_cast<std::size_t>(m) * 8);
      for (int v = 0; v < 2 * m; ++v) {
        std::uint32_t word;
        std::memcpy(&word, block + 4 * v, 4);
        for (int b = 0; b < 4; ++b) block[4 * v + b] = static_cast<unsigned char>(word >> (8 * b));
      }
      ar.Write(block, static_cast<UINT>(m) * 8);
      i += m;
    }
  }
  std::memset(block, 0, sizeof block);
  for (int i = 0; i < padding;) {
    const int m = std::min(padding - i, static_cast<int>(sizeof block / 8));
    ar.Write(block, static_cast<UINT>(m) * 8);
    i += m;
  }
}

}  // namespace

void CMapOb::Serialize(CArchive& ar, int bMapPass, bool bOldFormat) {
  SerializeNode(ar, bMapPass, bOldFormat, 0, 0, 0);
}

void CMapOb::SerializeNode(CArchive& ar, int bMapPass, bool bOldFormat, int nDepth,
                           int nFirstChild, int nFirstPoly) {
  if (ar.IsStoring()) {
    ar << m_csName;
    if (bMapPass) {
      ar << m_rectBoundF.top << m_rectBoundF.bottom << m_rectBoundF.left << m_rectBoundF.right;
    } else {
      ar << m_rectBound.left << m_rectBound.top << m_rectBound.right << m_rectBound.bottom;
      ar << m_fAngle;
    }
    ar << static_cast<std::int32_t>(m_aPolygons.GetSize());
    // Adjusted before it is written, so that both passes carry the same code and the file
    // reads back.
    if (bOldFormat) ApplyOldFormat(m_area);
    m_area.Serialize(ar);
    ar << static_cast<std::int32_t>(m_aPolygons.GetSize());
    for (CPolygon* poly : m_aPolygons) {
      const int n = poly->GetSize();
      ar << static_cast<std::int32_t>(n);
      if (bMapPass) {
        // A polygon with fewer map points than drawing points is padded with the origin.
        const int nMap = std::min(n, poly->GetSizeF());
        WritePoints(ar, vuma::map::PolygonAccess::PointsF(*poly).GetData(), nMap, n - nMap);
      } else {
        WritePoints(ar, poly->GetData(), n, 0);
      }
      ar << static_cast<std::int32_t>(poly->IsHole());
    }
    ar << static_cast<std::int32_t>(m_aChildren.GetSize());
    for (CMapOb* child : m_aChildren) child->Serialize(ar, bMapPass, bOldFormat);
    return;
  }

  if (nDepth > kMaxNesting) Damaged();
  if (!bMapPass) {
    ar >> m_csName;
    ar >> m_rectBound.left >> m_rectBound.top >> m_rectBound.right >> m_rectBound.bottom;
    ar >> m_fAngle;
    ReadCount(ar);
    m_area.Serialize(ar);
    if (bOldFormat) ApplyOldFormat(m_area);
    const std::int32_t nPolys = ReadCount(ar);
    for (std::int32_t p = 0; p < nPolys; ++p) {
      auto* poly = new CPolygon;
      try {
        ReadPoints(ar, ReadCount(ar), vuma::map::PolygonAccess::Points(*poly));
        std::int32_t hole = 0;
        ar >> hole;
        poly->SetHole(hole);
      } catch (...) {
        delete poly;
        throw;
      }
      AddPoly(poly);
    }
    const std::int32_t nChildren = ReadCount(ar);
    for (std::int32_t c = 0; c < nChildren; ++c) {
      auto* child = new CMapOb;
      try {
        child->SerializeNode(ar, 0, bOldFormat, nDepth + 1, 0, 0);
      } catch (...) {
        delete child;
        throw;
      }
      AddChild(child);
    }
    return;
  }

  // Map pass: the same nodes and polygons again, now with map coordinates.
  CVUMAString name;
  ar >> name;
  if (name != m_csName) Damaged();
  CRectF rect;
  ar >> rect.top >> rect.bottom >> rect.left >> rect.right;
  ReadCount(ar);
  CAreaStruct area;
  area.Serialize(ar);
  if (bOldFormat) ApplyOldFormat(area);
  if (area != m_area) Damaged();
  const std::int32_t nPolys = ReadCount(ar);
  if (nPolys != m_aPolygons.GetSize() - nFirstPoly) Damaged();
  for (std::int32_t p = 0; p < nPolys; ++p) {
    CPolygon* poly = m_aPolygons[nFirstPoly + p];
    const std::int32_t nPoints = ReadCount(ar);
    if (nPoints != poly->GetSize() || poly->GetSizeF() != 0) Damaged();
    ReadPoints(ar, nPoints, vuma::map::PolygonAccess::PointsF(*poly));
    std::int32_t hole = 0;
    ar >> hole;
    if (hole != poly->IsHole()) Damaged();
  }
  const std::int32_t nChildren = ReadCount(ar);
  if (nChildren != m_aChildren.GetSize() - nFirstChild) Damaged();
  for (std::int32_t c = 0; c < nChildren; ++c)
    m_aChildren[nFirstChild + c]->SerializeNode(ar, 1, bOldFormat, nDepth + 1, 0, 0);
  m_rectBoundF = rect;
}
