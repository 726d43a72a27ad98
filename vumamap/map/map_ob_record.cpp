// CMapOb's record in the compiled map file (the rest of the class is in map_ob.cpp; the
// document's header record is in document/compiled_map_file.cpp): a node and its subtree in
// the drawing pass or the map pass, as raw little-endian values through the archive. Kept
// with the class because Serialize is virtual. Reading trusts no count: nothing is reserved
// ahead of the data, and a count, name or code that disagrees with what the file has already
// said is a damaged file.
#include <algorithm>
#include <cstdint>
#include <cstring>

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

std::int32_t Int32At(const unsigned char* p) { return static_cast<std::int32_t>(Uint32At(p)); }

float Float32At(const unsigned char* p) {
  const std::uint32_t bits = Uint32At(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Reads `count` points (eight bytes each) in blocks straight out of the archive and hands
// each point's bytes to `append`; the points are the bulk of a file.
template <class Append>
void ReadPoints(CArchive& ar, std::int32_t count, Append append) {
  constexpr std::int32_t kBlock = 512;
  unsigned char block[kBlock * 8];
  while (count > 0) {
    const std::int32_t n = std::min(count, kBlock);
    ar.ReadExact(block, static_cast<UINT>(n) * 8);
    for (std::int32_t i = 0; i < n; ++i) append(block + 8 * i);
    count -= n;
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
      for (int i = 0; i < n; ++i) {
        if (bMapPass) {
          // A polygon with fewer map points than drawing points is padded with the origin.
          const tagVUMAPOINTF pt = i < poly->GetSizeF() ? poly->GetPointF(i) : tagVUMAPOINTF{0, 0};
          ar << pt.x << pt.y;
        } else {
          const CPoint& pt = poly->GetPoint(i);
          ar << pt.x << pt.y;
        }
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
        ReadPoints(ar, ReadCount(ar), [poly](const unsigned char* point) {
          poly->AddPoint(Int32At(point), Int32At(point + 4));
        });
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
    ReadPoints(ar, nPoints, [poly](const unsigned char* point) {
      poly->AddPointF(Float32At(point), Float32At(point + 4));
    });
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
