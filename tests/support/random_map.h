// Seeded random maps and map data for the round-trip properties of the map file, the
// compiled map file and the map data file, and the comparisons of what reads back. Every
// map is built through the library's public interface. A seed gives the same map everywhere:
// draws come straight from mt19937, whose output the language fixes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"

namespace vumatest {

// The seeds of every property; a failure names its seed, and the same seed rebuilds its input.
inline const std::vector<std::uint32_t>& Seeds() {
  static const std::vector<std::uint32_t> seeds = {
      1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597, 2584, 4181, 6765, 10946};
  return seeds;
}

class Random {
 public:
  explicit Random(std::uint32_t seed) : m_engine(seed) {}

  // A whole number from lo to hi, both included.
  long long Int(long long lo, long long hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    const std::uint64_t draw = (static_cast<std::uint64_t>(m_engine()) << 32) | m_engine();
    return lo + static_cast<long long>(draw % span);
  }
  bool Chance(int percent) { return Int(0, 99) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Int(0, static_cast<long long>(items.size()) - 1))];
  }

 private:
  std::mt19937 m_engine;
};

// Words of names: letters of many scripts, one beyond the 16-bit range, and the characters
// that mean something in the files' syntax when they stand elsewhere.
inline const std::vector<const wchar_t*>& NameWords() {
  static const std::vector<const wchar_t*> words = {
      L"Zürich", L"Ærø",   L"Łódź",      L"Киев", L"北京",          L"São Paulo",
      L"Ελλάδα", L"Ñandú", L"العربية",   L"🗺", L"Saint-Étienne", L"O'Brien",
      L"\"Q\"",  L"a=b",   L"[Ost]",     L"1,5",  L"x~y",           L"100%",
      L"Hole",   L"X",     L"-99999999", L"0.25", L"Name",          L"[EndGroup]"};
  return words;
}

// A name of one to three words: no line breaks or tabs, and no blanks at either end, so
// that every file carries it unchanged.
inline CVUMAString RandomName(Random& rng) {
  CVUMAString name;
  for (long long i = rng.Int(1, 3); i > 0; --i) {
    if (!name.IsEmpty()) name += L" ";
    name += rng.Pick(NameWords());
  }
  return name;
}

// k / 10^decimals, rounded once to the nearest double as a decimal reader rounds its text.
inline double Decimal(long long k, int decimals) {
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return static_cast<double>(k) / static_cast<double>(scale);
}

// A map coordinate that the map file's four decimals carry exactly: a decimal of at most four
// decimals below `limit` (at most 1000) in size, a whole number, or a negative zero.
inline float RandomCoordinate(Random& rng, double limit, bool bWholeNumbers) {
  const long long kind = rng.Int(0, 99);
  if (kind < 3) return -0.0f;
  if (bWholeNumbers && kind < 20) return static_cast<float>(rng.Int(-(1LL << 24), 1LL << 24));
  if (bWholeNumbers && kind < 25) return static_cast<float>(rng.Int(-1000000000, 1000000000));
  const int decimals = static_cast<int>(rng.Int(0, 4));
  long long steps = static_cast<long long>(limit);
  for (int i = 0; i < decimals; ++i) steps *= 10;
  return static_cast<float>(Decimal(rng.Int(-steps, steps), decimals));
}

struct MapShape {
  int maxDepth = 3;     // levels of areas below the map, 1 to 7
  int maxChildren = 4;  // per group
  int maxPolygons = 3;  // per area
  int maxPoints = 12;   // per polygon
  // Also drawing points and both bounds, as a compiled map file carries them, and sometimes
  // polygons of the map node itself.
  bool bDrawing = false;
};

// A shape whose depth the generator picks too, so that every seed tries another tree height.
inline MapShape RandomShape(Random& rng) {
  MapShape shape;
  shape.maxDepth = static_cast<int>(rng.Int(1, 7));
  return shape;
}

inline void AddRandomPolygons(CMapOb& node, Random& rng, const MapShape& shape, bool bLongLat,
                              long long maxPolygons) {
  for (long long p = rng.Int(0, maxPolygons); p > 0; --p) {
    auto* poly = new CPolygon;
    poly->SetHole(rng.Chance(30) ? 1 : 0);
    const long long n = rng.Chance(5) ? 0 : rng.Int(1, shape.maxPoints);
    for (long long i = 0; i < n; ++i) {
      const float x = RandomCoordinate(rng, bLongLat ? 180.0 : 999.0, !bLongLat);
      const float y = RandomCoordinate(rng, bLongLat ? 85.0 : 999.0, !bLongLat);
      poly->AddPointF(x, y);
      if (shape.bDrawing) {
        const auto px = static_cast<int>(rng.Int(INT32_MIN, INT32_MAX));
        const auto py = static_cast<int>(rng.Int(INT32_MIN, INT32_MAX));
        poly->AddPoint(px, py);
      }
    }
    node.AddPoly(poly);
  }
  if (shape.bDrawing) {
    // One draw after the other: the order in which arguments are evaluated is not fixed.
    LONG sides[4];
    for (LONG& side : sides) side = static_cast<LONG>(rng.Int(-40000, 40000));
    node.SetBoundRect(CRect(sides[0], sides[1], sides[2], sides[3]));
    float sidesF[4];
    for (float& side : sidesF) side = static_cast<float>(Decimal(rng.Int(-9999999, 9999999), 3));
    node.SetBoundRectF(CRectF(sidesF[0], sidesF[1], sidesF[2], sidesF[3]));
  }
}

// Children of `parent` (whose code is `code`, at depth `depth`) in an order that is not the
// order of their codes, each a group or a unit, down to the shape's depth.
inline void AddRandomChildren(CMapOb& parent, const CAreaStruct& code, int depth, Random& rng,
                              const MapShape& shape, bool bLongLat) {
  if (depth >= shape.maxDepth) return;
  const long long n =
      depth == 0 ? rng.Int(2, shape.maxChildren + 2) : rng.Int(0, shape.maxChildren);
  // Distinct codes among siblings, at times the ends of the 32-bit range.
  std::vector<LONG> codes;
  long long next = rng.Int(-50, 4000);
  for (long long i = 0; i < n; ++i) {
    codes.push_back(static_cast<LONG>(next));
    next += rng.Int(1, 50);
  }
  if (n > 0 && rng.Chance(5)) codes.front() = INT32_MIN;
  if (n > 1 && rng.Chance(5)) codes.back() = INT32_MAX;
  for (LONG c : codes) {
    CAreaStruct childCode(code);
    childCode.SetCode(depth, c);
    auto* child = new CMapOb(RandomName(rng), childCode);
    if (rng.Chance(70) && depth + 1 < shape.maxDepth) {
      AddRandomChildren(*child, childCode, depth + 1, rng, shape, bLongLat);
    }
    AddRandomPolygons(*child, rng, shape, bLongLat,
                      child->GetNumChildren() > 0 ? 1 : shape.maxPolygons);
    if (parent.GetNumChildren() > 0 && rng.Chance(50)) {
      parent.InsertChildAt(child, static_cast<int>(rng.Int(0, parent.GetNumChildren())));
    } else {
      parent.AddChild(child);
    }
  }
}

// A map: a name that is also level name 0, up to seven more level names (some empty), a
// longitude-and-latitude flag, a tree of groups and units with polygons and holes, and a few
// areas placed by InsertArea in code order with the groups it creates for them.
inline void FillRandomMap(CVUMAMap& map, Random& rng, const MapShape& shape) {
  const bool bLongLat = rng.Chance(30);
  map.SetLongLat(bLongLat ? 1 : 0);
  const CVUMAString name = RandomName(rng);
  map.SetName(name);
  map.AddLevelName(name);
  for (long long i = rng.Int(0, CVUMAMap::kMaxLevels - 1); i > 0; --i)
    map.AddLevelName(rng.Chance(10) ? CVUMAString() : RandomName(rng));
  AddRandomChildren(map, CAreaStruct(), 0, rng, shape, bLongLat);
  if (shape.bDrawing && rng.Chance(30)) AddRandomPolygons(map, rng, shape, bLongLat, 2);
  map.InitParents(nullptr);
  map.InitLevels(0);
  // Codes of their own (5000 and up at the top, unique at the deepest level), so that every
  // code in the map names one area.
  long long unique = 6000;
  for (long long i = rng.Int(0, 3); i > 0; --i) {
    CAreaStruct code;
    const long long depth = rng.Int(1, shape.maxDepth);
    code.SetCode(0, static_cast<LONG>(5000 + rng.Int(0, 2)));
    for (int l = 1; l < depth; ++l) code.SetCode(l, static_cast<LONG>(rng.Int(1, 2)));
    if (depth > 1) code.SetCode(static_cast<int>(depth) - 1, static_cast<LONG>(unique++));
    if (depth == 1 && map.GetArea(code) != nullptr) continue;
    CMapOb* area = map.InsertArea(RandomName(rng), code);
    if (area != nullptr) AddRandomPolygons(*area, rng, shape, bLongLat, shape.maxPolygons);
  }
}

// Every node of the tree under `root`, root first, in pre-order and child order.
inline std::vector<CMapOb*> Nodes(CMapOb& root) {
  std::vector<CMapOb*> nodes;
  std::vector<CMapOb*> pending{&root};
  while (!pending.empty()) {
    CMapOb* node = pending.back();
    pending.pop_back();
    nodes.push_back(node);
    for (int i = node->GetNumChildren(); i-- > 0;) pending.push_back(node->GetChild(i));
  }
  return nodes;
}

inline int DeepestLevel(CMapOb& root) {
  int deepest = 0;
  for (CMapOb* node : Nodes(root)) {
    const int level = node->GetArea().GetLevelWithLeadingZeros();
    if (level > deepest) deepest = level;
  }
  return deepest;
}

// The texts that the data tests use for a missing value: none holds a digit or a separator.
inline const std::vector<const wchar_t*>& NoValueTexts() {
  static const std::vector<const wchar_t*> texts = {L"NA",           L"n/a", L"-", L"–",
                                                    L"keine Angabe", L"*",   L"∅", L"Нет"};
  return texts;
}

// Map data for `map`: one to six variables, each with its decimals (up to 15), and a record
// for most of the map's areas (and sometimes one for a code the map lacks), with values of
// up to 13 digits, huge whole numbers and missing values; a no-value text, a label ("~" at
// times) and sometimes a link.
inline void FillRandomData(CVUMAData& data, CVUMAMap& map, Random& rng) {
  const int nLevels = std::max(1, DeepestLevel(map));
  const int nVars = static_cast<int>(rng.Int(1, 6));
  data.SetNumDataLevels(nLevels);
  data.SetNumVars(nVars);
  data.SetNumVarEntries(nVars + 1);
  for (int j = 0; j < nVars; ++j) {
    data.SetVarName(j, RandomName(rng));
    data.SetVarDecs(j, static_cast<int>(rng.Chance(80) ? rng.Int(0, 4) : rng.Int(5, 15)));
  }
  data.SetNoValue(rng.Pick(NoValueTexts()));
  data.SetMapLabel(rng.Chance(20) ? CVUMAString(L"~") : RandomName(rng));
  if (rng.Chance(50)) data.SetLinkToFile(RandomName(rng));
  const bool bDotDecimal = rng.Chance(50);
  data.SetDecimal(bDotDecimal ? L'.' : L',');
  data.SetThousand(rng.Chance(30) ? L' ' : (bDotDecimal ? L',' : L'.'));

  std::vector<CAreaStruct> codes;
  std::set<CAreaStruct> seen;
  for (CMapOb* node : Nodes(map)) {
    if (node != &map && rng.Chance(80) && seen.insert(node->GetArea()).second)
      codes.push_back(node->GetArea());
  }
  if (rng.Chance(15)) {
    CAreaStruct stray;
    stray.SetCode(0, 999999);
    codes.push_back(stray);
  }
  for (const CAreaStruct& code : codes) {
    CAreaData rec(code);
    rec.SetNumValues(nVars + 1);
    for (int j = 0; j < nVars; ++j) {
      if (rng.Chance(15)) {
        rec.SetValue(j, NO_VALUE);
        continue;
      }
      if (rng.Chance(5)) {
        // A whole number of up to 309 digits, which every number of decimals carries.
        const auto mantissa = static_cast<double>(rng.Int(1, 1LL << 52));
        const double whole = std::ldexp(mantissa, static_cast<int>(rng.Int(0, 971)));
        rec.SetValue(j, rng.Chance(50) ? -whole : whole);
        continue;
      }
      const long long digits = rng.Int(1, 13);
      long long limit = 1;
      for (long long d = 0; d < digits; ++d) limit *= 10;
      rec.SetValue(j, Decimal(rng.Int(-limit + 1, limit - 1), data.GetVarDecs(j)));
    }
    data.AddAreaData(rec);
  }
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

enum TreeFields : unsigned {
  kMapPoints = 1,  // the polygons' map points
  kDrawing = 2,    // drawing points, drawing bounds and angles
  kMapBounds = 4,  // the map bounds
  kHolesLast = 8,  // `expected` in the order a map file puts them: outer rings, then holes
};

inline std::string PolygonDifference(const CPolygon& e, const CPolygon& a, unsigned fields) {
  if ((e.IsHole() != 0) != (a.IsHole() != 0)) return "hole flag";
  if (fields & kMapPoints) {
    if (e.GetSizeF() != a.GetSizeF()) {
      return "map point count " + std::to_string(e.GetSizeF()) + " vs " +
             std::to_string(a.GetSizeF());
    }
    for (int i = 0; i < e.GetSizeF(); ++i) {
      const tagVUMAPOINTF pe = e.GetPointF(i);
      const tagVUMAPOINTF pa = a.GetPointF(i);
      if (!SameBits(pe.x, pa.x) || !SameBits(pe.y, pa.y)) {
        return "map point " + std::to_string(i) + ": (" + std::to_string(pe.x) + ", " +
               std::to_string(pe.y) + ") vs (" + std::to_string(pa.x) + ", " +
               std::to_string(pa.y) + ")";
      }
    }
  } else if (a.GetSizeF() != 0) {
    return "map points where none were asked for";
  }
  if (fields & kDrawing) {
    if (e.GetSize() != a.GetSize()) return "drawing point count";
    for (int i = 0; i < e.GetSize(); ++i) {
      if (e.GetPoint(i).x != a.GetPoint(i).x || e.GetPoint(i).y != a.GetPoint(i).y)
        return "drawing point " + std::to_string(i);
    }
  }
  return "";
}

// The first difference between two trees, "" when there is none: per node the name, the area
// code, the polygons in order with their hole flags, the children in order, and what
// `fields` adds. The message names the node by its path of child indexes.
inline std::string TreeDifference(CMapOb& e, CMapOb& a, unsigned fields,
                                  const std::string& where = "root") {
  const std::string at = where + " (" + Utf8(e.GetName()) + "): ";
  if (e.GetName() != a.GetName()) return at + "name " + Utf8(a.GetName());
  if (e.GetArea() != a.GetArea()) return at + "code " + Utf8(a.GetArea().GetAreasStr());
  if (fields & kDrawing) {
    const CRect& re = e.GetBoundRect();
    const CRect& ra = a.GetBoundRect();
    if (re.left != ra.left || re.top != ra.top || re.right != ra.right || re.bottom != ra.bottom)
      return at + "drawing bound";
    if (!SameBits(e.GetAngle(), a.GetAngle())) return at + "angle";
  }
  if (fields & kMapBounds) {
    const CRectF& re = e.GetBoundRectF();
    const CRectF& ra = a.GetBoundRectF();
    if (!SameBits(re.left, ra.left) || !SameBits(re.top, ra.top) || !SameBits(re.right, ra.right) ||
        !SameBits(re.bottom, ra.bottom))
      return at + "map bound";
  }
  std::vector<CPolygon*> expected;
  for (int pass = 0; pass < ((fields & kHolesLast) ? 2 : 1); ++pass) {
    for (int i = 0; i < e.GetNumPolygons(); ++i) {
      CPolygon* poly = e.GetPoly(i);
      if (!(fields & kHolesLast) || (poly->IsHole() != 0) == (pass == 1)) expected.push_back(poly);
    }
  }
  if (static_cast<int>(expected.size()) != a.GetNumPolygons())
    return at + "polygon count " + std::to_string(a.GetNumPolygons());
  for (int i = 0; i < a.GetNumPolygons(); ++i) {
    const std::string d =
        PolygonDifference(*expected[static_cast<std::size_t>(i)], *a.GetPoly(i), fields);
    if (!d.empty()) return at + "polygon " + std::to_string(i) + ": " + d;
  }
  if (e.GetNumChildren() != a.GetNumChildren())
    return at + "child count " + std::to_string(a.GetNumChildren());
  for (int i = 0; i < e.GetNumChildren(); ++i) {
    const std::string d =
        TreeDifference(*e.GetChild(i), *a.GetChild(i), fields, where + "/" + std::to_string(i));
    if (!d.empty()) return d;
  }
  return "";
}

// The first difference between the documents' own fields: level count, all eight level
// names, the longitude-and-latitude flag.
inline std::string HeaderDifference(const CVUMAMap& e, const CVUMAMap& a) {
  if (e.GetNumMapLevels() != a.GetNumMapLevels())
    return "level count " + std::to_string(a.GetNumMapLevels());
  for (int i = 0; i < CVUMAMap::kMaxLevels; ++i) {
    const CVUMAString expected = i < e.GetNumMapLevels() ? e.GetLevelName(i) : CVUMAString();
    if (expected != a.GetLevelName(i))
      return "level name " + std::to_string(i) + ": " + Utf8(a.GetLevelName(i));
  }
  if ((e.IsLongLat() != 0) != (a.IsLongLat() != 0)) return "longitude-and-latitude flag";
  return "";
}

}  // namespace vumatest
