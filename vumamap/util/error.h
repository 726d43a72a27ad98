// The one error root of the library's components and hosts: a one-line reason with the kind
// of failure a host must tell apart (to choose an exit status, an HTTP status, a Python
// exception), and the mapping of the platform's exceptions onto those kinds.
#pragma once

#include <stdexcept>
#include <string>

#include "vumamap/platform/api.h"

// Declared only: a component that includes a field library's headers first (GDAL's define
// TRUE and FALSE) can take the root without the platform's types.
class CException;

namespace vuma {

enum class ErrorKind {
  kSetting,      // a setting or a usage that does not fit (an unknown variable, a bad option)
  kCannotRead,   // a file that cannot be read or is not what it should be
  kCannotWrite,  // a file that cannot be written
  kCancelled,    // the user stopped the work; nothing was written
  kOutOfMemory,
};

// What every component and host raises; what() is a one-line reason.
class VUMAMAP_API Error : public std::runtime_error {
 public:
  Error(ErrorKind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
  ErrorKind Kind() const { return m_kind; }

 private:
  ErrorKind m_kind;
};

// The kind of a platform exception: out of memory for CMemoryException, a file that cannot
// be written for a CFileException of a full disk, and a file that cannot be read for the rest
// (a short or damaged archive, a file missing or unreadable): the library's saves report
// failure by their result, so what leaves it by an exception is mostly a load's.
VUMAMAP_API ErrorKind KindOf(const CException& e);

}  // namespace vuma
