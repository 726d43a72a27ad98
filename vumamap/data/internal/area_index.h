// Look-up tables that let the data readers and writers match area codes in one pass instead
// of searching the whole tree or record list for every line.
#pragma once

#include <map>

#include "vumamap/util/area_struct.h"

class CAreaData;
class CMapOb;
class CVUMAData;

namespace vuma::data {

// Every area code of the subtree under `root` (root included) to its first node in
// pre-order, child order: the node that CMapOb::Find gives for that code.
std::map<CAreaStruct, CMapOb*> IndexAreas(CMapOb* root);

// Every area code of the records to its first record: the record that
// CVUMAData::FindAreaData gives for that code.
std::map<CAreaStruct, CAreaData*> IndexRecords(CVUMAData& data);

}  // namespace vuma::data
