// Look-up tables of area codes.
#include "vumamap/data/internal/area_index.h"

#include <vector>

#include "vumamap/data/area_data.h"
#include "vumamap/map/map_ob.h"

namespace vuma::data {

std::map<CAreaStruct, CMapOb*> IndexAreas(CMapOb* root) {
  std::map<CAreaStruct, CMapOb*> index;
  // An explicit stack, so that a tree built deep by a host cannot exhaust the call stack.
  std::vector<CMapOb*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    CMapOb* node = pending.back();
    pending.pop_back();
    index.emplace(node->GetArea(), node);  // an earlier node keeps its code
    for (int i = node->GetNumChildren(); i-- > 0;) pending.push_back(node->GetChild(i));
  }
  return index;
}

RecordIndex::~RecordIndex() = default;

int RecordIndex::Find(CArray<CAreaData>& records, const CAreaStruct& area) {
  Refresh(records);
  const auto found = m_first.find(area);
  return found == m_first.end() ? -1 : found->second;
}

void RecordIndex::Refresh(CArray<CAreaData>& records) {
  const int n = records.GetSize();
  // A record is made unmarked (copies are): when the last one indexed is not marked, the
  // list was emptied or moved, and what it holds now was not watched.
  if (m_bStale || n < m_nIndexed ||
      (m_nIndexed > 0 && records[m_nIndexed - 1].m_pIndex != this)) {
    m_first.clear();
    m_first.reserve(static_cast<std::size_t>(n));
    m_nIndexed = 0;
    m_bStale = false;
  }
  for (int i = m_nIndexed; i < n; ++i) {
    CAreaData& rec = records[i];
    rec.m_pIndex = this;
    m_first.emplace(rec.GetArea(), i);  // an earlier record keeps its code
  }
  m_nIndexed = n;
}

}  // namespace vuma::data
