// The platform's exception classes.
#include "vumamap/platform/exceptions.h"

#include <cstring>
#include <utility>

CException::CException(std::string message) : m_message(std::move(message)) {}

const char* CException::what() const noexcept { return m_message.c_str(); }

CInvalidArgException::CInvalidArgException() : CException("invalid argument") {}

CInvalidArgException::CInvalidArgException(std::string message) : CException(std::move(message)) {}

CMemoryException::CMemoryException() : CException("out of memory") {}

namespace {
std::string ArchiveMessage(int cause, const std::string& fileName) {
  std::string text = cause == CArchiveException::endOfFile ? "archive: unexpected end of file"
                                                           : "archive: damaged data";
  if (!fileName.empty()) text += " in " + fileName;
  return text;
}

std::string FileReason(int cause, int osError) {
  if (cause == CFileException::notRegularFile) return "not a regular file";
  if (osError != 0) {
    char buffer[256];
    // The GNU form, which may return a text of its own rather than fill the buffer.
    return ::strerror_r(osError, buffer, sizeof buffer);
  }
  switch (cause) {
    case CFileException::fileNotFound:
      return "file not found";
    case CFileException::badPath:
      return "bad path";
    case CFileException::accessDenied:
      return "access denied";
    case CFileException::invalidFile:
      return "file not open";
    case CFileException::diskFull:
      return "disk full";
    case CFileException::endOfFile:
      return "end of file";
    default:
      return "file error " + std::to_string(cause);
  }
}

std::string FileMessage(int cause, int osError, const std::string& fileName) {
  const std::string reason = FileReason(cause, osError);
  if (fileName.empty()) return reason;
  if (cause == CFileException::notRegularFile) return fileName + " is " + reason;
  return fileName + ": " + reason;
}
}  // namespace

CArchiveException::CArchiveException(int cause, std::string fileName)
    : CException(ArchiveMessage(cause, fileName)),
      m_cause(cause),
      m_strFileName(std::move(fileName)) {}

CFileException::CFileException(int cause, int osError, std::string fileName)
    : CException(FileMessage(cause, osError, fileName)),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(std::move(fileName)) {}

std::string CFileException::Reason() const { return FileReason(m_cause, m_lOsError); }

COleException::COleException(SCODE sc) : CException("status code error"), m_sc(sc) {}
