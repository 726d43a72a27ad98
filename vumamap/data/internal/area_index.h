// Look-up tables that let the data readers and writers match area codes in one pass instead
// of searching the whole tree or record list for every line, and the index by which a data
// object finds its records.
#pragma once

#include <map>
#include <unordered_map>

#include "vumamap/platform/carray.h"
#include "vumamap/util/area_struct.h"

class CAreaData;
class CMapOb;

namespace vuma::data {

// Every area code of the subtree under `root` (root included) to its first node in
// pre-order, child order: the node that CMapOb::Find gives for that code.
std::map<CAreaStruct, CMapOb*> IndexAreas(CMapOb* root);

struct AreaCodeHash {
  std::size_t operator()(const CAreaStruct& area) const { return area.Hash(); }
};

// A data object's records by area code: for each code the first record that holds it, the
// one a walk of the list in order finds. The index follows the list as it is: records
// appended, the list emptied or moved in memory (records are made unmarked: the index sees
// that the last record it covered is not the one it marked), and codes changed in place (a
// record it marked tells it through MarkStale).
class RecordIndex {
 public:
  RecordIndex() = default;
  RecordIndex(const RecordIndex&) = delete;
  RecordIndex& operator=(const RecordIndex&) = delete;
  ~RecordIndex();

  // The position of the first record of `area` in `records`, -1 when none holds it. O(1) on
  // average; the first call after records were appended indexes them (O(1) each), the first
  // after the list moved, shrank or a code changed rebuilds the index (O(n)).
  int Find(CArray<CAreaData>& records, const CAreaStruct& area);
  // Called by a marked record whose code changes.
  void MarkStale() { m_bStale = true; }

 private:
  void Refresh(CArray<CAreaData>& records);

  std::unordered_map<CAreaStruct, int, AreaCodeHash> m_first;
  int m_nIndexed = 0;  // records 0 to m_nIndexed - 1 are indexed and marked
  bool m_bStale = false;
};

}  // namespace vuma::data
