// The platform's exception classes. They are thrown and caught by value; every one derives
// from CException, itself a std::exception, so that a host can catch them either way.
#pragma once

#include <exception>
#include <string>

#include "vumamap/platform/types.h"

class VUMAMAP_API CException : public std::exception {
 public:
  explicit CException(std::string message = "platform exception");
  const char* what() const noexcept override;

 private:
  std::string m_message;
};

// An index outside a list, or an argument outside what an operation handles.
class VUMAMAP_API CInvalidArgException : public CException {
 public:
  CInvalidArgException();
  explicit CInvalidArgException(std::string message);
};

class VUMAMAP_API CMemoryException : public CException {
 public:
  CMemoryException();
};

// A short or damaged archive.
class VUMAMAP_API CArchiveException : public CException {
 public:
  enum {
    none = 0,
    genericException = 1,
    generic = genericException,
    readOnly = 2,
    endOfFile = 3,
    writeOnly = 4,
    badIndex = 5,
    badClass = 6,
    badSchema = 7,
  };

  explicit CArchiveException(int cause = none, std::string fileName = std::string());

  int m_cause;
  std::string m_strFileName;
};

// A file that cannot be opened, read or written. what() is one line: the file name and the
// reason, the system's text of the error when there is one ("x.map: No such file or
// directory", "x.map is not a regular file").
class VUMAMAP_API CFileException : public CException {
 public:
  enum {
    none = 0,
    genericException = 1,
    generic = genericException,
    fileNotFound = 2,
    badPath = 3,
    accessDenied = 5,
    invalidFile = 6,
    diskFull = 14,
    endOfFile = 13,
    notRegularFile = 16,  // a pipe, a device or a socket, which the library never opens
  };

  explicit CFileException(int cause = generic, int osError = 0,
                          std::string fileName = std::string());

  // The reason alone, without the file name: the system's text of m_lOsError, else one
  // naming the cause.
  std::string Reason() const;

  int m_cause;
  int m_lOsError;
  std::string m_strFileName;
};

// An error carried as a status code.
class VUMAMAP_API COleException : public CException {
 public:
  explicit COleException(SCODE sc);

  SCODE m_sc;
};

// The status code of an arithmetic overflow (a size that does not fit its type).
constexpr SCODE VUMA_E_ARITHMETIC_OVERFLOW = static_cast<SCODE>(0x80070216u);
