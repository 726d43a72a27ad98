// The identifiers an import kept, through the library's table of identifiers.
#include "vumamap/import/internal/code_table.h"

#include "vumamap/vumamap.h"

namespace vuma::import::internal {

void WriteCodeTable(const std::string& path, const std::vector<NumberedValue>& numbered) {
  IdentifierTable table;
  for (const NumberedValue& n : numbered) table.Add({n.level, n.parentCodes, n.value, n.code});
  std::string error;
  if (!table.Write(path, error)) throw ImportError(error, ErrorKind::kCannotWrite);
}

std::vector<NumberedValue> ReadCodeTable(const std::string& path) {
  IdentifierTable table;
  std::string error;
  if (!table.Read(path, error)) throw ImportError(error);
  std::vector<NumberedValue> numbered;
  for (const IdentifierEntry& e : table.Entries())
    numbered.push_back({e.level, e.parentCodes, e.text, e.code});
  return numbered;
}

}  // namespace vuma::import::internal
