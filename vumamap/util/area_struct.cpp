// CAreaStruct: the eight level codes of an area.
#include "vumamap/util/area_struct.h"

#include <cstdint>

#include "vumamap/platform/archive.h"
#include "vumamap/platform/exceptions.h"

namespace {

void CheckIndex(int index) {
  if (index < 0 || index >= CAreaStruct::MAX_LEVELS)
    throw CInvalidArgException("area level index out of range");
}

}  // namespace

CAreaStruct::CAreaStruct() {
  for (LONG& code : m_aCodes) code = AREA_NO_CODE;
}

LONG CAreaStruct::GetCode(int index) const {
  CheckIndex(index);
  return m_aCodes[index];
}

void CAreaStruct::SetCode(int index, LONG code) {
  CheckIndex(index);
  m_aCodes[index] = code;
}

bool CAreaStruct::operator==(const CAreaStruct& other) const {
  for (int i = 0; i < MAX_LEVELS; ++i) {
    if (m_aCodes[i] != other.m_aCodes[i]) return false;
  }
  return true;
}

std::size_t CAreaStruct::Hash() const {
  // FNV-1a over the codes' 32 bits each, then mixed so that the low bits depend on every code.
  std::uint64_t h = 14695981039346656037ULL;
  for (LONG code : m_aCodes) {
    h ^= static_cast<std::uint32_t>(code);
    h *= 1099511628211ULL;
  }
  h ^= h >> 29;
  return static_cast<std::size_t>(h);
}

bool CAreaStruct::operator<(const CAreaStruct& other) const {
  for (int i = 0; i < MAX_LEVELS; ++i) {
    const LONG a = m_aCodes[i];
    const LONG b = other.m_aCodes[i];
    if (a == b) continue;
    // No code sorts before every code, even one below -99999999.
    if (a == AREA_NO_CODE) return true;
    if (b == AREA_NO_CODE) return false;
    return a < b;
  }
  return false;
}

int CAreaStruct::GetLevel() const {
  int level = 0;
  while (level < MAX_LEVELS && m_aCodes[level] != AREA_NO_CODE) ++level;
  return level;
}

int CAreaStruct::GetLevelWithLeadingZeros() const {
  for (int i = MAX_LEVELS; i > 0; --i) {
    if (m_aCodes[i - 1] != AREA_NO_CODE) return i;
  }
  return 0;
}

CVUMAString CAreaStruct::GetAreasStr() const {
  CVUMAString text;
  const int deepest = GetLevelWithLeadingZeros();
  for (int i = 0; i < deepest; ++i) {
    if (i > 0) text += L' ';
    text += CVUMAString::Str(m_aCodes[i]);
  }
  return text;
}

CVUMAString CAreaStruct::GetURL() const {
  CVUMAString text;
  const int deepest = GetLevelWithLeadingZeros();
  for (int i = 0; i < deepest; ++i) {
    if (i > 0) text += L'/';
    if (m_aCodes[i] == AREA_NO_CODE)
      text += L'x';
    else
      text += CVUMAString::Str(m_aCodes[i]);
  }
  return text;
}

void CAreaStruct::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    for (LONG code : m_aCodes) ar << static_cast<std::int32_t>(code);
  } else {
    // Read into a copy first: a short archive leaves this code as it was.
    std::int32_t codes[MAX_LEVELS];
    for (std::int32_t& code : codes) ar >> code;
    for (int i = 0; i < MAX_LEVELS; ++i) m_aCodes[i] = codes[i];
  }
}
