// CFile on POSIX file descriptors: regular files only, new files through a temporary file
// beside the target, and the table of temporary files a signal handler may remove.
#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

std::atomic<long long> g_bytesBeforeFailure{-1};
// Called right after a new file's temporary file is created, for tests that stop a save there.
std::atomic<void (*)()> g_afterTempCreated{nullptr};
std::atomic<long long> g_readBytesBeforeFailure{-1};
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

// No errno stands for "not a regular file"; this marks it until it becomes a cause.
constexpr int kNotRegular = -1;

int CauseOf(int err) {
  switch (err) {
    case kNotRegular:
      return CFileException::notRegularFile;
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

// The exception of a failed open; a file that is not a regular one has no system error.
CFileException ExceptionFor(int err, const std::string& path) {
  return Failed(CauseOf(err), err == kNotRegular ? 0 : err, path);
}

// The temporary files being written, for RemovePendingTemporaryFiles. A slot is claimed and
// released with compare-and-swap on its state, so that a signal handler on any thread reads
// only paths that are complete and not being replaced.
enum SlotState : int { kFree, kFilling, kHeld, kRemoving };
constexpr int kTempSlots = 32;
struct TempSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free state");
TempSlot g_tempSlots[kTempSlots];

int RegisterTemp(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    int expected = kFree;
    if (g_tempSlots[i].state.compare_exchange_strong(expected, kFilling)) {
      std::memcpy(g_tempSlots[i].path, path.c_str(), path.size() + 1);
      g_tempSlots[i].state.store(kHeld);
      return i;
    }
  }
  return -1;  // all in use: the next save of the target removes what this one leaves
}

void ReleaseTemp(int slot) {
  if (slot < 0) return;
  // A handler on another thread may hold the slot for the moment of an unlink.
  for (int expected = kHeld; !g_tempSlots[slot].state.compare_exchange_weak(expected, kFree);
       expected = kHeld) {
  }
}

// The longest process id and counter a temporary name carries: ".tmp" 10 digits "-" 10 digits.
constexpr std::size_t kTempSuffixMax = 25;

// "<folder>/<name>.tmp" for a target: the start of its temporary files' names, the name
// shortened (at a character boundary) so that a whole temporary name stays within NAME_MAX.
std::string TempPrefixFor(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t nameLength = target.size() - nameStart;
  const std::size_t keep = NAME_MAX - kTempSuffixMax;
  if (nameLength > keep) {
    nameLength = keep;
    while (nameLength > 0 &&
           (static_cast<unsigned char>(target[nameStart + nameLength]) & 0xC0) == 0x80)
      --nameLength;
  }
  return target.substr(0, nameStart + nameLength) + ".tmp";
}

// The process id of a temporary file's name "<prefix><pid>-<n>", or 0 when it is not one.
pid_t WriterOf(const char* name, const std::string& prefixName) {
  if (std::strncmp(name, prefixName.c_str(), prefixName.size()) != 0) return 0;
  const char* p = name + prefixName.size();
  long long pid = 0;
  const char* digits = p;
  for (; *p >= '0' && *p <= '9' && p - digits < 10; ++p) pid = pid * 10 + (*p - '0');
  if (p == digits || *p != '-' || pid <= 0 || pid > INT_MAX) return 0;
  const char* count = ++p;
  while (*p >= '0' && *p <= '9') ++p;
  if (p == count || *p != '\0') return 0;
  return static_cast<pid_t>(pid);
}

// Removes the temporary files of `prefix` left by processes that no longer exist: the
// process id in the name names no process, and no process holds the file's lock (which a
// writer takes when it creates the file and the system drops when the writer ends, also
// under kill -9; it decides where process ids are not this system's, as across containers).
// Only regular files of the caller's own are removed. Cost: one pass over the folder.
void RemoveAbandonedTemps(const std::string& prefix) {
  const std::size_t slash = prefix.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
  const std::string prefixName = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  const pid_t self = ::getpid();
  while (const struct dirent* entry = ::readdir(dir)) {
    const pid_t writer = WriterOf(entry->d_name, prefixName);
    if (writer == 0 || writer == self) continue;
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;  // that process is still there
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    const bool mine = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    const bool unlocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (mine && unlocked) ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

std::string TempNameFor(const std::string& prefix) {
  static std::atomic<unsigned> counter{0};
  return prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Gives a new file the permissions of the file it replaces: its mode bits, and its group
// when the caller may set it; otherwise the group's bits are dropped, so that the file is
// never open to more users than before.
// The file a new file for `target` replaces: where a link leads, so that the link stays, or
// the target itself.
std::string ReplacedPath(const std::string& target) {
  struct stat entry {};
  if (::lstat(target.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      std::string path = real;
      std::free(real);
      return path;
    }
  }
  return target;
}

// 0 when a new file may take the place of the file at `path` (which `st` describes when
// `exists`): none is there, or a regular file the caller may write; else the reason.
int RefusalOf(const std::string& path, bool exists, const struct stat& st) {
  if (!exists) return 0;
  // A folder would only fail when the file cannot be put in its place; a pipe or a device
  // would be replaced by a file.
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
  // Replacing a file is writing it: a write-protected file stays, also in a folder that
  // would let the caller replace it.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

void TakePermissionsOf(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 0777;
  struct stat now {};
  if (::fstat(fd, &now) == 0 && now.st_gid != old.st_gid &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    mode &= ~static_cast<mode_t>(070);
  ::fchmod(fd, mode);
}

}  // namespace

namespace vuma {

void CheckReplaceable(const std::string& target) {
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (const int err = RefusalOf(ReplacedPath(target), exists, st)) throw ExceptionFor(err, target);
}

void ReplaceFile(const std::string& source, const std::string& target) {
  const std::string path = ReplacedPath(target);
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (const int err = RefusalOf(path, exists, st)) throw ExceptionFor(err, target);
  if (exists) {
    const int fd = ::open(source.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) {
      TakePermissionsOf(fd, st);
      ::close(fd);
    }
  }
  if (::rename(source.c_str(), path.c_str()) != 0) throw ExceptionFor(errno, target);
}

int FirstFileError() { return t_firstError; }
void ClearFileError() { t_firstError = 0; }

void RemovePendingTemporaryFiles() noexcept {
  // Files first, then the folders they were in; each call fails harmlessly on the other kind.
  for (int (*remove)(const char*) : {::unlink, ::rmdir}) {
    for (TempSlot& slot : g_tempSlots) {
      int expected = kHeld;
      if (!slot.state.compare_exchange_strong(expected, kRemoving)) continue;
      remove(slot.path);
      slot.state.store(kHeld);
    }
  }
}

int AddPendingTemporaryPath(const std::string& path) { return RegisterTemp(path); }

void DropPendingTemporaryPath(int entry) { ReleaseTemp(entry); }

}  // namespace vuma

namespace vuma::fault {
void FailWritesAfter(long long bytes) { g_bytesBeforeFailure.store(bytes < 0 ? -1 : bytes); }
void FailReadsAfter(long long bytes) { g_readBytesBeforeFailure.store(bytes < 0 ? -1 : bytes); }
void AfterTempCreated(void (*hook)()) { g_afterTempCreated.store(hook); }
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
  int err = 0;
  BOOL opened = FALSE;
  if ((flags & modeCreate) && !(flags & modeNoTruncate) && m_bWriting) {
    opened = OpenNew(target, oflags, err);
  } else {
    if (flags & modeCreate) oflags |= O_CREAT;
    opened = OpenExisting(target, oflags, access == modeRead, err);
  }
  if (!opened) {
    m_tempPath.clear();
    m_bWriting = false;
    const CFileException error = ExceptionFor(err, target);
    if (pError) *pError = error;
    return FALSE;
  }
  m_path = path;
  return TRUE;
}

BOOL CFile::OpenExisting(const std::string& target, int oflags, bool readOnly, int& err) {
  // Without O_NONBLOCK, opening a pipe waits for a writer (for ever, if none comes); with
  // it the open returns at once, and what is not a regular file is refused before any read.
  m_fd = ::open(target.c_str(), oflags | O_NONBLOCK, 0666);
  if (m_fd < 0) {
    err = errno;
    // A socket, or a pipe opened for writing that has no reader.
    struct stat st {};
    if (err == ENXIO && ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) err = kNotRegular;
    return FALSE;
  }
  struct stat st {};
  err = ::fstat(m_fd, &st) != 0 ? errno
        : S_ISDIR(st.st_mode)   ? EISDIR
        : !S_ISREG(st.st_mode)  ? kNotRegular
                                : 0;
  if (!err && ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) != 0) err = errno;
  if (err) {
    ::close(m_fd);
    m_fd = -1;
    return FALSE;
  }
  m_bLimited = readOnly;
  m_readLimit = static_cast<ULONGLONG>(st.st_size);
  m_readPos = 0;
  return TRUE;
}

BOOL CFile::OpenNew(const std::string& target, int oflags, int& err) {
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  m_targetPath = ReplacedPath(target);
  err = RefusalOf(m_targetPath, exists, st);
  if (err) return FALSE;
  const std::string prefix = TempPrefixFor(m_targetPath);
  RemoveAbandonedTemps(prefix);
  // Written beside the target, which is replaced only when the file is complete. The name is
  // registered before the file exists, so that a signal from the moment it exists removes it.
  for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
    m_tempPath = TempNameFor(prefix);
    m_tempSlot = RegisterTemp(m_tempPath);
    m_fd = ::open(m_tempPath.c_str(), oflags | O_CREAT | O_EXCL, 0666);
    if (m_fd >= 0) break;
    err = errno;
    ReleaseTemp(std::exchange(m_tempSlot, -1));
    if (err != EEXIST) break;
  }
  if (m_fd < 0) return FALSE;
  if (void (*hook)() = g_afterTempCreated.load()) hook();
  // Held until the file is closed (or the process ends): it tells a later save that the
  // file is still being written.
  ::flock(m_fd, LOCK_EX | LOCK_NB);
  if (exists) TakePermissionsOf(m_fd, st);
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, 0, m_path.ToUtf8());
  if (m_bLimited) {
    const ULONGLONG left = m_readPos < m_readLimit ? m_readLimit - m_readPos : 0;
    count = static_cast<UINT>(std::min<ULONGLONG>(count, left));
  }
  auto* p = static_cast<char*>(buffer);
  UINT done = 0;
  const long long readable = g_readBytesBeforeFailure.load();
  if (readable >= 0 && readable < static_cast<long long>(count)) {
    if (readable == 0) throw Failed(CFileException::generic, EIO, m_path.ToUtf8());
    count = static_cast<UINT>(readable);
  }
  while (done < count) {
    const ssize_t n = ::read(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Failed(CauseOf(errno), errno, m_path.ToUtf8());
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  m_readPos += done;
  if (readable >= 0) g_readBytesBeforeFailure.store(readable - done);
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (m_fd < 0 || !m_bWriting)
    throw CFileException(CFileException::accessDenied, 0, m_path.ToUtf8());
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
  m_readPos = static_cast<ULONGLONG>(pos);
  return m_readPos;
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
  if (err) ::unlink(temp.c_str());
  ReleaseTemp(std::exchange(m_tempSlot, -1));
  if (err) throw Failed(CauseOf(err), err, m_path.ToUtf8());
}

void CFile::Abort() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
  ReleaseTemp(std::exchange(m_tempSlot, -1));
  m_bWriting = false;
  m_bLimited = false;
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
