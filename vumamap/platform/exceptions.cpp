// The platform's exception classes.
#include "vumamap/platform/exceptions.h"

#include <utility>

CException::CException(std::string message) : m_message(std::move(message)) {}

const char* CException::what() const noexcept { return m_message.c_str(); }

CInvalidArgException::CInvalidArgException() : CException("invalid argument") {}

CInvalidArgException::CInvalidArgException(std::string message)
    : CException(std::move(message)) {}

CMemoryException::CMemoryException() : CException("out of memory") {}

namespace {
std::string ArchiveMessage(int cause, const std::string& fileName) {
  std::string text = cause == CArchiveException::endOfFile ? "archive: unexpected end of file"
                                                           : "archive: damaged data";
  if (!fileName.empty()) text += " in " + fileName;
  return text;
}

std::string FileMessage(int cause, const std::string& fileName) {
  std::string text = "file error " + std::to_string(cause);
  if (!fileName.empty()) text += ": " + fileName;
  return text;
}
}  // namespace

CArchiveException::CArchiveException(int cause, std::string fileName)
    : CException(ArchiveMessage(cause, fileName)), m_cause(cause),
      m_strFileName(std::move(fileName)) {}

CFileException::CFileException(int cause, int osError, std::string fileName)
    : CException(FileMessage(cause, fileName)), m_cause(cause), m_lOsError(osError),
      m_strFileName(std::move(fileName)) {}

COleException::COleException(SCODE sc) : CException("status code error"), m_sc(sc) {}
