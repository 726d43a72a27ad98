// The kinds of the platform's exceptions.
#include "vumamap/util/error.h"

#include "vumamap/platform/exceptions.h"

namespace vuma {

ErrorKind KindOf(const CException& e) {
  if (dynamic_cast<const CMemoryException*>(&e)) return ErrorKind::kOutOfMemory;
  if (const auto* fe = dynamic_cast<const CFileException*>(&e)) {
    if (fe->m_cause == CFileException::diskFull) return ErrorKind::kCannotWrite;
  }
  return ErrorKind::kCannotRead;
}

}  // namespace vuma
