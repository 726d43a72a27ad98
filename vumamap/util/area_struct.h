// CAreaStruct: an area code, eight 32-bit level codes from the top level down, with
// AREA_NO_CODE marking a level that holds no code.
#pragma once

#include <cstddef>

#include "vumamap/util/vuma_string.h"

class CArchive;

constexpr LONG AREA_NO_CODE = -99999999;

class VUMAMAP_API CAreaStruct {
 public:
  static constexpr int MAX_LEVELS = 8;

  CAreaStruct();  // no code at any level

  // Level codes by index 0 to 7; another index raises CInvalidArgException.
  LONG GetCode(int index) const;
  void SetCode(int index, LONG code);

  bool operator==(const CAreaStruct& other) const;
  // A hash of the eight codes, equal for equal codes: for hash tables of areas.
  std::size_t Hash() const;
  bool operator!=(const CAreaStruct& other) const { return !(*this == other); }
  // Strict order, level by level from the top: no code comes before any code, codes compare
  // as integers.
  bool operator<(const CAreaStruct& other) const;

  // Depth of the area: the number of levels from the top that hold a code, up to the first
  // that holds none (1 for a top-level area, 0 for the code of the whole map).
  int GetLevel() const;
  // Number of the deepest level that holds a code, 1 to 8; 0 when none does.
  int GetLevelWithLeadingZeros() const;
  // The codes up to the deepest level that holds one, separated by blanks, a level without a
  // code written as -99999999, so that the map reader reads the text back unchanged.
  CVUMAString GetAreasStr() const;
  // A link text for the area: the codes up to the deepest set level joined by '/', a level
  // without a code written as "x"; empty for the code of the whole map.
  CVUMAString GetURL() const;
  // Writes or reads the eight codes as 32-bit little-endian integers.
  void Serialize(CArchive& ar);

 private:
  LONG m_aCodes[MAX_LEVELS];
};
