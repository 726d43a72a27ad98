// CFile, the platform's binary file, with CTime and CFileStatus. Only regular files are
// opened: a pipe, a device or a socket is refused (CFileException::notRegularFile) without
// waiting for a writer, so that no input can block a load or feed it without end, and a
// read ends at the length the file had when it was opened.
//
// A file opened with modeCreate for writing is written to a temporary file beside its target
// and takes the target's place (through a link, the place of the file the link leads to)
// only when Close succeeds, so that a failed or abandoned write leaves an earlier file as it
// was and nothing behind. An existing target must be one the caller may write; the new file
// gets its permissions (never wider ones: the group's are dropped when its group cannot be
// kept). The temporary file is named "<target>.tmp<process id>-<n>" (the target's name
// shortened when the whole would pass the system's limit for a name); opening a new file
// removes those of the same target that processes which no longer exist left behind (after
// kill -9, a crash or a power cut), never one still being written. A host's signal handler
// removes the temporary files of its own saves in progress with RemovePendingTemporaryFiles.
// Calls POSIX only.
#pragma once

#include <cstdint>
#include <string>

#include "vumamap/platform/cstring.h"
#include "vumamap/platform/exceptions.h"

// A point in time, in whole seconds since 1970-01-01 UTC.
class VUMAMAP_API CTime {
 public:
  CTime() = default;
  explicit CTime(std::int64_t seconds) : m_time(seconds) {}
  std::int64_t GetTime() const { return m_time; }

  friend bool operator==(CTime a, CTime b) { return a.m_time == b.m_time; }
  friend bool operator!=(CTime a, CTime b) { return a.m_time != b.m_time; }
  friend bool operator<(CTime a, CTime b) { return a.m_time < b.m_time; }
  friend bool operator<=(CTime a, CTime b) { return a.m_time <= b.m_time; }
  friend bool operator>(CTime a, CTime b) { return a.m_time > b.m_time; }
  friend bool operator>=(CTime a, CTime b) { return a.m_time >= b.m_time; }

 private:
  std::int64_t m_time = 0;
};

struct VUMAMAP_API CFileStatus {
  CTime m_ctime;  // status change (creation on the desktop platform)
  CTime m_mtime;  // last modification
  CTime m_atime;  // last access
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;  // CFile::Attribute bits
  CString m_szFullName;
};

class VUMAMAP_API CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum Attribute : BYTE {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  ~CFile();  // closes; a new file that was never closed is discarded
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // FALSE (with the reason in *pError when given) when the file cannot be opened: it is
  // missing, not a regular file, or (for a new file) a target the caller may not write.
  // Opening a new file costs a pass over the entries of the target's folder (the search for
  // temporary files left behind).
  BOOL Open(const CString& path, UINT flags, CFileException* pError = nullptr);
  BOOL IsOpen() const { return m_fd >= 0; }

  // Bytes actually read; fewer than asked only at the end of the file (opened for reading
  // only: at the length the file had at Open, even when it has grown since).
  UINT Read(void* buffer, UINT count);
  // Raises CFileException when not every byte can be written (a full disk, the process's
  // file size limit once SIGXFSZ is ignored, ...); a new file then never replaces its target.
  void Write(const void* buffer, UINT count);
  ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG GetPosition() const;
  ULONGLONG GetLength() const;
  void Flush();

  // Closes the file. A new file takes its target's place here; when that fails the new
  // file is removed and CFileException raised.
  void Close();
  // Closes without raising; a new file is discarded.
  void Abort();

  const CString& GetFilePath() const { return m_path; }

  // Status of the file at `path`; FALSE when there is none (the record is then cleared).
  static BOOL GetStatus(const CString& path, CFileStatus& status);

 private:
  BOOL OpenNew(const std::string& target, int oflags, int& err);
  BOOL OpenExisting(const std::string& target, int oflags, bool readOnly, int& err);

  int m_fd = -1;
  bool m_bWriting = false;
  bool m_bLimited = false;  // opened for reading only: reads end at m_readLimit
  ULONGLONG m_readLimit = 0;
  ULONGLONG m_readPos = 0;
  int m_tempSlot = -1;     // the temporary file's entry for RemovePendingTemporaryFiles, or -1
  bool m_bFailed = false;  // a write failed: the new file must not replace its target
  CString m_path;
  std::string m_tempPath;    // non-empty while a new file is written beside its target
  std::string m_targetPath;  // the file a new file replaces: the target, or where its link leads
};

namespace vuma {

// The system's error number (errno) of the first CFile operation on this thread that failed
// since the last ClearFileError: an open, read, write, flush or close; 0 when none did. A
// host reads it after a save that reported failure, to give the system's reason.
VUMAMAP_API int FirstFileError();
VUMAMAP_API void ClearFileError();

// Removes the temporary files of the new files this process has open for writing, so that a
// save cut short by a signal leaves nothing behind; a Close that follows fails. Safe to call
// from a signal handler (it only reads a fixed table and calls unlink); meant for a host's
// handler of SIGTERM, SIGHUP and SIGINT before the process ends. Up to 32 files open at once
// are covered; what more there are is left to the removal by the next save of its target.
VUMAMAP_API void RemovePendingTemporaryFiles() noexcept;

// Has RemovePendingTemporaryFiles remove `path` as well, a file or a folder (emptied of the
// paths added with it): a host's scratch files and their folder. Returns the entry to drop
// once the path is gone or kept, -1 when the table is full.
VUMAMAP_API int AddPendingTemporaryPath(const std::string& path);
VUMAMAP_API void DropPendingTemporaryPath(int entry);

// Raises CFileException unless a new file may take the place of `target` as CFile's new files
// take it: there is none, or a regular file that the caller may write (through a link: the
// file the link leads to).
VUMAMAP_API void CheckReplaceable(const std::string& target);

// Puts the complete file at `source`, in the same file system, in the place of `target` as a
// new CFile's Close does: refusing what CheckReplaceable refuses, through a link to the file
// it leads to, with the permissions of the file it replaces (never wider). Raises
// CFileException, `source` left where it was, when that cannot be done.
VUMAMAP_API void ReplaceFile(const std::string& source, const std::string& target);

}  // namespace vuma
