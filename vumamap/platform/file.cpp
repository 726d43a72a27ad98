// CFile on POSIX file descriptors.
#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

std::atomic<long long> g_bytesBeforeFailure{-1};
thread_local int t_firstError = 0;

// The exception of a failed operation, its error kept for FirstFileError.
CFileException Failed(int cause, int err, const std::string& path) {
  if (t_firstError == 0) t_firstError = err;
  return CFileException(cause, err, path);
}

// Bytes that may still be written before an injected failure; all of them when none is set.
std::size_t AllowedBytes(std::size_t wanted) {
  long long left = g_bytesBeforeFailure.load();
  if (left < 0) return wanted;
  return static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(wanted)));
}

void ConsumeAllowance(std::size_t written) {
  long long left = g_bytesBeforeFailure.load();
  if (left >= 0) g_bytesBeforeFailure.store(left - static_cast<long long>(written));
}

int CauseOf(int err) {
  switch (err) {
    case ENOENT:
      return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return CFileException::accessDenied;
    case ENOSPC:
    case EDQUOT:
      return CFileException::diskFull;
    default:
      return CFileException::generic;
  }
}

std::string TempNameFor(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

namespace vuma {
int FirstFileError() { return t_firstError; }
void ClearFileError() { t_firstError = 0; }
}  // namespace vuma

namespace vuma::fault {
void FailWritesAfter(long long bytes) { g_bytesBeforeFailure.store(bytes < 0 ? -1 : bytes); }
}  // namespace vuma::fault

CFile::~CFile() { Abort(); }

BOOL CFile::Open(const CString& path, UINT flags, CFileException* pError) {
  Abort();
  const std::string target = path.ToUtf8();
  const UINT access = flags & 0x3;
  int oflags = O_CLOEXEC;
  oflags |= access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY;
  m_bWriting = access != modeRead;
  m_bFailed = false;
  if ((flags & modeCreate) && !(flags & modeNoTruncate) && m_bWriting) {
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
      // Refused now rather than when Close cannot put the file in the folder's place.
      errno = EISDIR;
    } else {
      // Through a link the new file takes the place of the file the link leads to, so that
      // the link stays.
      m_targetPath = target;
      struct stat entry {};
      if (::lstat(target.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
        if (char* real = ::realpath(target.c_str(), nullptr)) {
          m_targetPath = real;
          std::free(real);
        }
      }
      // Written beside the target, which is replaced only when the file is complete.
      for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_tempPath = TempNameFor(m_targetPath);
        m_fd = ::open(m_tempPath.c_str(), oflags | O_CREAT | O_EXCL, 0666);
        if (m_fd < 0 && errno != EEXIST) break;
      }
      if (m_fd >= 0 && exists && S_ISREG(st.st_mode)) ::fchmod(m_fd, st.st_mode & 07777);
    }
  } else {
    if (flags & modeCreate) oflags |= O_CREAT;
    m_fd = ::open(target.c_str(), oflags, 0666);
    struct stat st {};
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(m_fd);
      m_fd = -1;
      errno = EISDIR;
    }
  }
  if (m_fd < 0) {
    const int err = errno;
    m_tempPath.clear();
    m_bWriting = false;
    const CFileException error = Failed(CauseOf(err), err, target);
    if (pError) *pError = error;
    return FALSE;
  }
  m_path = path;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, 0, m_path.ToUtf8());
  auto* p = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n = ::read(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failed(CauseOf(errno), errno, m_path.ToUtf8());
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_fd < 0 || !m_bWriting) throw CFileException(CFileException::accessDenied, 0, m_path.ToUtf8());
  const auto* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const std::size_t allowed = AllowedBytes(count - done);
    if (allowed == 0) {
      m_bFailed = true;
      throw Failed(CFileException::diskFull, ENOSPC, m_path.ToUtf8());
    }
    const ssize_t n = ::write(m_fd, p + done, allowed);
    if (n < 0) {
      if (errno == EINTR) continue;
      m_bFailed = true;
      throw Failed(CauseOf(errno), errno, m_path.ToUtf8());
    }
    ConsumeAllowance(static_cast<std::size_t>(n));
    done += static_cast<std::size_t>(n);
  }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (pos < 0) throw CFileException(CFileException::generic, errno, m_path.ToUtf8());
  return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
  const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
  return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
  struct stat st {};
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::Flush() {
  if (m_fd >= 0 && m_bWriting && ::fsync(m_fd) != 0 && errno != EINVAL) {
    m_bFailed = true;
    throw Failed(CauseOf(errno), errno, m_path.ToUtf8());
  }
}

void CFile::Close() {
  if (m_fd < 0) return;
  if (m_tempPath.empty()) {
    const int rc = ::close(m_fd);
    m_fd = -1;
    if (rc != 0 && m_bWriting) throw Failed(CauseOf(errno), errno, m_path.ToUtf8());
    return;
  }
  // A new file: make it durable, then let it take the target's place.
  int err = 0;
  if (m_bFailed) err = EIO;
  if (!err && ::fsync(m_fd) != 0) err = errno;
  if (::close(m_fd) != 0 && !err) err = errno;
  m_fd = -1;
  const std::string temp = std::move(m_tempPath);
  m_tempPath.clear();
  if (!err && ::rename(temp.c_str(), m_targetPath.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    throw Failed(CauseOf(err), err, m_path.ToUtf8());
  }
}

void CFile::Abort() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
  m_bWriting = false;
}

BOOL CFile::GetStatus(const CString& path, CFileStatus& status) {
  status = CFileStatus();
  const std::string p = path.ToUtf8();
  struct stat st {};
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return FALSE;
  status.m_ctime = CTime(static_cast<std::int64_t>(st.st_ctime));
  status.m_mtime = CTime(static_cast<std::int64_t>(st.st_mtime));
  status.m_atime = CTime(static_cast<std::int64_t>(st.st_atime));
  status.m_size = static_cast<ULONGLONG>(st.st_size);
  BYTE attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= directory;
  if (::access(p.c_str(), W_OK) != 0) attr |= readOnly;
  const auto slash = p.find_last_of('/');
  if (p[slash == std::string::npos ? 0 : slash + 1] == '.') attr |= hidden;
  status.m_attribute = attr;
  if (char* full = ::realpath(p.c_str(), nullptr)) {
    status.m_szFullName = CString(std::string(full));
    std::free(full);
  } else {
    status.m_szFullName = path;
  }
  return TRUE;
}
