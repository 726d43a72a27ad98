#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <cstdio>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using vumatest::ReadFile;
using vumatest::TempDir;
using vumatest::WriteFile;

void Write(CFile& file, const std::string& text) {
  file.Write(text.data(), static_cast<UINT>(text.size()));
}

constexpr UINT kCreateWrite = CFile::modeCreate | CFile::modeWrite;

TEST(CFileTest, OpenFailures) {
  TempDir folder;
  fs::create_directory(folder.Path("sub"));
  struct Case {
    const char* name;
    std::string path;
    UINT flags;
    int cause;
  };
  const std::vector<Case> cases = {
      {"missing file", folder.Path("missing.mpc"), CFile::modeRead, CFileException::fileNotFound},
      {"missing folder", folder.Path("none/new.mpc"), kCreateWrite, CFileException::fileNotFound},
      {"folder for reading", folder.Path("sub"), CFile::modeRead, CFileException::accessDenied},
      {"folder for writing", folder.Path("sub"), kCreateWrite, CFileException::accessDenied},
      {"folder for updating", folder.Path("sub"), CFile::modeReadWrite,
       CFileException::accessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFile file;
    CFileException error(CFileException::none);
    EXPECT_FALSE(file.Open(CString(c.path), c.flags, &error));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_NE(error.m_lOsError, 0);
    EXPECT_EQ(error.m_strFileName, c.path);
    EXPECT_FALSE(file.Open(CString(c.path), c.flags));
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"sub"});
  }
}

TEST(CFileTest, ReadWriteSeekAndLength) {
  TempDir folder;
  const std::string path = folder.Path("data.bin");
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), kCreateWrite | CFile::typeBinary));
    EXPECT_EQ(file.GetFilePath(), CString(path));
    Write(file, "hello world");
    EXPECT_EQ(file.GetLength(), 11u);
    EXPECT_EQ(file.GetPosition(), 11u);
    char buf[4];
    EXPECT_THROW(file.Read(buf, 4), CFileException);  // opened for writing only
    file.Close();
    EXPECT_FALSE(file.IsOpen());
  }
  CFile file;
  ASSERT_TRUE(file.Open(CString(path), CFile::modeRead));
  EXPECT_EQ(file.GetLength(), 11u);
  char buf[16] = {};
  EXPECT_EQ(file.Read(buf, 5), 5u);
  EXPECT_EQ(std::string(buf, 5), "hello");
  EXPECT_EQ(file.GetPosition(), 5u);
  EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
  EXPECT_EQ(file.Read(buf, 16), 5u);  // fewer only at the end
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_EQ(file.Read(buf, 16), 0u);
  EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
  EXPECT_EQ(file.Seek(1, CFile::current), 3u);
  EXPECT_EQ(file.Read(buf, 2), 2u);
  EXPECT_EQ(std::string(buf, 2), "lo");
  EXPECT_THROW(file.Seek(-100, CFile::begin), CFileException);
  EXPECT_THROW(Write(file, "x"), CFileException);  // opened for reading only
  file.Close();
  EXPECT_THROW(file.Read(buf, 1), CFileException);

  // Updating in place, and creating without emptying, keep what is there.
  ASSERT_TRUE(file.Open(CString(path), CFile::modeReadWrite));
  file.Seek(6, CFile::begin);
  Write(file, "W");
  file.Close();
  ASSERT_TRUE(file.Open(CString(path), CFile::modeCreate | CFile::modeNoTruncate |
                                           CFile::modeReadWrite));
  file.Seek(0, CFile::end);
  Write(file, "!");
  file.Close();
  EXPECT_EQ(ReadFile(path), "hello World!");
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"data.bin"});
}

TEST(CFileTest, NewFileReplacesTheTargetOnlyOnClose) {
  TempDir folder;
  const std::string path = folder.Path("map.mpc");
  WriteFile(path, "earlier file");
  ::chmod(path.c_str(), 0640);

  CFile file;
  ASSERT_TRUE(file.Open(CString(path), kCreateWrite | CFile::shareExclusive));
  EXPECT_EQ(file.GetLength(), 0u);
  Write(file, "new content");
  file.Flush();
  EXPECT_EQ(ReadFile(path), "earlier file");
  EXPECT_EQ(folder.Entries().size(), 2u);  // the target and the new file beside it
  file.Close();
  EXPECT_EQ(ReadFile(path), "new content");
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  file.Close();  // closing twice does nothing
}

TEST(CFileTest, AbandonedNewFileLeavesTheEarlierOne) {
  using Files = std::vector<std::unique_ptr<CFile>>;
  struct Case {
    const char* name;
    std::function<void(Files&, const TempDir&)> abandon;
  };
  const std::vector<Case> cases = {
      {"Abort",
       [](Files& files, const TempDir&) {
         for (auto& f : files) f->Abort();
       }},
      {"destructor without Close", [](Files& files, const TempDir&) { files.clear(); }},
      {"opened again",
       [](Files& files, const TempDir& folder) {
         for (auto& f : files) EXPECT_FALSE(f->Open(CString(folder.Path("none")), CFile::modeRead));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const std::string path = folder.Path("map.mpc");
    WriteFile(path, "earlier file");
    Files files;
    files.push_back(std::make_unique<CFile>());
    files.push_back(std::make_unique<CFile>());
    ASSERT_TRUE(files[0]->Open(CString(path), kCreateWrite));
    ASSERT_TRUE(files[1]->Open(CString(folder.Path("fresh.mpc")), kCreateWrite));
    Write(*files[0], "half written");
    Write(*files[1], "never complete");
    c.abandon(files, folder);
    EXPECT_EQ(ReadFile(path), "earlier file");
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});
  }
}

TEST(CFileTest, InjectedWriteFailureKeepsTheEarlierFile) {
  const vumatest::FailingWrites guard(-1);  // the test turns the failure on and off itself
  TempDir folder;
  const std::string path = folder.Path("map.mpc");
  WriteFile(path, "earlier file");

  CFile file;
  ASSERT_TRUE(file.Open(CString(path), kCreateWrite));
  vuma::fault::FailWritesAfter(10);
  Write(file, "123456");  // within what may still be written
  try {
    Write(file, "789012");
    ADD_FAILURE() << "the write did not fail";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
    EXPECT_EQ(e.m_strFileName, path);
  }
  vuma::fault::FailWritesAfter(-1);
  Write(file, "more");  // the failure is off again, but the file stays damaged
  EXPECT_THROW(file.Close(), CFileException);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadFile(path), "earlier file");
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});

  // The same when the failed file is abandoned instead.
  ASSERT_TRUE(file.Open(CString(path), kCreateWrite));
  vuma::fault::FailWritesAfter(0);
  EXPECT_THROW(Write(file, "x"), CFileException);
  file.Abort();
  EXPECT_EQ(ReadFile(path), "earlier file");
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});
}

TEST(CFileTest, FirstFileErrorKeepsTheSystemsReasonOfTheFirstFailure) {
  TempDir folder;
  const std::string path = folder.Path("map.mpc");
  vuma::ClearFileError();
  EXPECT_EQ(vuma::FirstFileError(), 0);
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), kCreateWrite));
    Write(file, "fine");
    file.Close();
  }
  EXPECT_EQ(vuma::FirstFileError(), 0);

  // A full disk: the write's reason stays, not the close's that follows from it.
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), kCreateWrite));
    vuma::fault::FailWritesAfter(0);
    EXPECT_THROW(Write(file, "x"), CFileException);
    vuma::fault::FailWritesAfter(-1);
    EXPECT_THROW(file.Close(), CFileException);
  }
  EXPECT_EQ(vuma::FirstFileError(), ENOSPC);

  vuma::ClearFileError();
  CFile missing;
  EXPECT_FALSE(missing.Open(CString(folder.Path("no/such/folder")), kCreateWrite));
  EXPECT_EQ(vuma::FirstFileError(), ENOENT);
}

TEST(CFileTest, GetStatus) {
  TempDir folder;
  fs::create_directory(folder.Path("sub"));
  const std::string path = folder.Path("data.mdf");
  WriteFile(path, "0123456789");
  struct utimbuf times = {1000000000, 1234567890};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);

  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(CString(folder.Path("sub/../data.mdf")), status));
  EXPECT_EQ(status.m_size, 10u);
  EXPECT_EQ(status.m_mtime, CTime(1234567890));
  EXPECT_EQ(status.m_atime, CTime(1000000000));
  EXPECT_EQ(status.m_szFullName.ToUtf8(), fs::canonical(path).string());
  EXPECT_EQ(status.m_attribute & CFile::directory, 0);

  ASSERT_TRUE(CFile::GetStatus(CString(folder.Path("sub")), status));
  EXPECT_NE(status.m_attribute & CFile::directory, 0);

  status.m_size = 99;
  status.m_attribute = CFile::readOnly;
  EXPECT_FALSE(CFile::GetStatus(CString(folder.Path("missing.mdf")), status));
  EXPECT_EQ(status.m_size, 0u);
  EXPECT_EQ(status.m_mtime, CTime());
  EXPECT_EQ(status.m_attribute, 0);
  EXPECT_TRUE(status.m_szFullName.IsEmpty());
  EXPECT_FALSE(CFile::GetStatus(CString(), status));
}

}  // namespace

namespace {

// Runs `body` in a child process and returns its exit status, or 128 plus the signal that
// ended it. With asNobody, when this process runs as root, the child runs as user and group
// 65534, so that permission checks apply to it. A child that takes more than 10 seconds is
// ended by SIGALRM: what would wait for ever shows as a failure rather than a hang.
int RunInChild(const std::function<int()>& body, bool asNobody = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    if (asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(99);
    _exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// A child that has ended: its process id names no process any more.
pid_t EndedProcessId() {
  const pid_t pid = ::fork();
  if (pid == 0) _exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(CFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
  TempDir folder;
  const std::string fifo = folder.Path("map.map");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = folder.Path("zero.mpc");
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  const std::string socketPath = folder.Path("socket.mdf");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  struct Case {
    const char* name;
    std::string path;
    UINT flags;
  };
  const std::vector<Case> cases = {
      {"pipe for reading", fifo, CFile::modeRead},
      {"pipe for updating", fifo, CFile::modeReadWrite},
      {"pipe as a new file's target", fifo, kCreateWrite},
      {"device for reading", "/dev/null", CFile::modeRead},
      {"link to a device for reading", zero, CFile::modeRead},
      {"link to a device as a new file's target", zero, kCreateWrite},
      {"socket for reading", socketPath, CFile::modeRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In a child, so that an open that waits for a writer ends by the alarm.
    const int status = RunInChild([&c] {
      CFile file;
      CFileException error(CFileException::none);
      if (file.Open(CString(c.path), c.flags, &error)) return 1;
      if (error.m_cause != CFileException::notRegularFile) return 2;
      if (std::string(error.what()) != c.path + " is not a regular file") return 3;
      return 0;
    });
    EXPECT_EQ(status, 0);
  }
  ::close(sock);
  // Nothing was put in their place.
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(zero.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"map.map", "zero.mpc", "socket.mdf"}));
}

TEST(CFileTest, AReadEndsAtTheLengthTheFileHadWhenOpened) {
  TempDir folder;
  const std::string path = folder.Path("growing.mpc");
  WriteFile(path, "0123456789");
  CFile file;
  ASSERT_TRUE(file.Open(CString(path), CFile::modeRead));
  {
    std::FILE* writer = std::fopen(path.c_str(), "ab");
    ASSERT_NE(writer, nullptr);
    std::fputs("more that came later", writer);
    std::fclose(writer);
  }
  char buf[64];
  EXPECT_EQ(file.Read(buf, 4), 4u);
  EXPECT_EQ(file.Read(buf, sizeof buf), 6u);
  EXPECT_EQ(std::string(buf, 6), "456789");
  EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
  // A seek back reads the same bytes again, and still no more.
  file.Seek(8, CFile::begin);
  EXPECT_EQ(file.Read(buf, sizeof buf), 2u);
}

TEST(CFileTest, AWriteProtectedFileIsNotReplaced) {
  TempDir parent;
  // The checks apply to the caller: a child that is not root (when the tests run as root).
  ASSERT_EQ(::chmod(parent.Dir().c_str(), 0755), 0);
  const std::string folder = parent.Path("out");
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);  // writable by anyone, no sticky bit
  const int status = RunInChild(
      [&folder] {
        const std::string path = folder + "/map.svg";
        WriteFile(path, "protected");
        if (::chmod(path.c_str(), 0444) != 0) return 10;
        CFile file;
        CFileException error(CFileException::none);
        if (file.Open(CString(path), kCreateWrite, &error)) return 1;
        if (error.m_cause != CFileException::accessDenied || error.m_lOsError != EACCES) return 2;
        if (ReadFile(path) != "protected") return 3;
        // Through a link, the file the link leads to decides.
        const std::string link = folder + "/link.svg";
        if (::symlink(path.c_str(), link.c_str()) != 0) return 11;
        if (file.Open(CString(link), kCreateWrite)) return 4;
        // A file the caller may write is replaced, keeping its permissions.
        if (::chmod(path.c_str(), 0640) != 0) return 12;
        if (!file.Open(CString(path), kCreateWrite)) return 5;
        Write(file, "new");
        file.Close();
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || (st.st_mode & 07777) != 0640) return 6;
        return ReadFile(path) == "new" ? 0 : 7;
      },
      /*asNobody=*/true);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(vumatest::ReadFile(folder + "/map.svg"), "new");
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"map.svg", "link.svg"}));
}

// A complete file put in a target's place by hand follows the rules of a new file's Close.
TEST(CFileTest, ReplaceFileKeepsPermissionsFollowsLinksAndRefusesWhatCloseWould) {
  TempDir parent;
  ASSERT_EQ(::chmod(parent.Dir().c_str(), 0755), 0);
  const std::string folder = parent.Path("out");
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const int status = RunInChild(
      [&folder] {
        const std::string target = folder + "/map.mpc";
        const std::string link = folder + "/link.mpc";
        const std::string source = folder + "/new";
        WriteFile(target, "earlier");
        if (::chmod(target.c_str(), 0640) != 0 || ::symlink(target.c_str(), link.c_str()) != 0)
          return 10;
        WriteFile(source, "new");
        vuma::ReplaceFile(source, link);
        struct stat st {};
        if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 1;
        if (::stat(target.c_str(), &st) != 0 || (st.st_mode & 07777) != 0640) return 2;
        if (ReadFile(target) != "new") return 3;
        // A write-protected target, a folder and a pipe are refused, the source left.
        if (::chmod(target.c_str(), 0444) != 0 || ::mkdir((folder + "/dir").c_str(), 0777) != 0 ||
            ::mkfifo((folder + "/pipe").c_str(), 0666) != 0)
          return 11;
        WriteFile(source, "newer");
        int refused = 0;
        for (const std::string& to : {target, folder + "/dir", folder + "/pipe"}) {
          try {
            vuma::CheckReplaceable(to);
          } catch (const CFileException&) {
            ++refused;
          }
          try {
            vuma::ReplaceFile(source, to);
          } catch (const CFileException&) {
            ++refused;
          }
        }
        if (refused != 6) return 4;
        vuma::CheckReplaceable(folder + "/missing");
        return ReadFile(source) == "newer" && ReadFile(target) == "new" ? 0 : 5;
      },
      /*asNobody=*/true);
  EXPECT_EQ(status, 0);
}

TEST(CFileTest, TheFileSizeLimitFailsTheWriteAndLeavesNothing) {
  TempDir folder;
  const std::string path = folder.Path("map.mpc");
  WriteFile(path, "earlier file");
  const int status = RunInChild([&path] {
    ::signal(SIGXFSZ, SIG_IGN);  // as a host does, so that the write fails instead
    const struct rlimit limit = {4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    CFile file;
    if (!file.Open(CString(path), kCreateWrite)) return 1;
    const std::string block(3000, 'x');
    try {
      Write(file, block);
      Write(file, block);
      return 2;
    } catch (const CFileException& e) {
      if (e.m_lOsError != EFBIG) return 3;
    }
    try {
      file.Close();
      return 4;
    } catch (const CFileException&) {
    }
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(path), "earlier file");
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});
}

TEST(CFileTest, TemporaryFilesLeftByEndedProcessesAreRemovedByTheNextSave) {
  TempDir folder;
  const std::string path = folder.Path("map.mpc");
  const std::string ended = std::to_string(EndedProcessId());
  // Held by this process: still being written, whatever its name says (as for a writer
  // whose process id this system does not know).
  const std::string locked = "map.mpc.tmp" + std::to_string(EndedProcessId()) + "-3";
  const int lockedFd = ::open(folder.Write(locked, "locked").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(lockedFd, LOCK_EX), 0);
  const std::set<std::string> kept = {
      "map.mpc.tmp1-0",            // process 1 is there
      "map.mpc.tmp" + ended,       // not a temporary file's name
      "map.mpc.tmp" + ended + "-", "map.mpc.tmpx-0", "other.mpc.tmp" + ended + "-0",
      "map.mpc.tmp" + ended + "-0.bak", locked,
  };
  for (const std::string& name : kept) folder.Write(name, "kept");
  const std::string linked = "map.mpc.tmp" + ended + "-7";  // a link is never followed
  ASSERT_EQ(::symlink(folder.Path("map.mpc.tmp1-0").c_str(), folder.Path(linked).c_str()), 0);
  folder.Write("map.mpc.tmp" + ended + "-0", "left by kill -9");
  folder.Write("map.mpc.tmp" + ended + "-12", "left by a crash");

  CFile file;
  ASSERT_TRUE(file.Open(CString(path), kCreateWrite));
  Write(file, "new");
  file.Close();
  std::set<std::string> expected = kept;
  expected.insert({"map.mpc", linked});
  EXPECT_EQ(folder.Entries(), expected);
  EXPECT_EQ(ReadFile(folder.Path("map.mpc.tmp1-0")), "kept");
  ::close(lockedFd);
}

TEST(CFileTest, AKilledWritersFileStaysWhileItRunsAndGoesWithTheNextSaveAfter) {
  TempDir folder;
  const std::string path = folder.Path("map.mpc");
  WriteFile(path, "earlier file");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    CFile file;
    if (!file.Open(CString(path), kCreateWrite)) _exit(1);
    Write(file, "half written");
    (void)!::write(ready[1], "x", 1);
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  const std::set<std::string> atKill = folder.Entries();
  ASSERT_EQ(atKill.size(), 2u);
  EXPECT_EQ(atKill.begin()->rfind("map.mpc", 0), 0u);
  const std::string temp = *std::next(atKill.begin());
  EXPECT_EQ(temp.rfind("map.mpc.tmp" + std::to_string(writer) + "-", 0), 0u) << temp;

  auto save = [&](const std::string& text) {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), kCreateWrite));
    Write(file, text);
    file.Close();
  };
  save("while the writer runs");
  EXPECT_EQ(folder.Entries(), (std::set<std::string>{"map.mpc", temp}));

  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  save("after the writer was killed");
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});
  EXPECT_EQ(ReadFile(path), "after the writer was killed");
}

TEST(CFileTest, PendingTemporaryFilesAreRemovedOnRequest) {
  TempDir folder;
  const std::string path = folder.Path("map.mpc");
  WriteFile(path, "earlier file");
  // In this process: the saves in progress then fail.
  {
    CFile first;
    CFile second;
    ASSERT_TRUE(first.Open(CString(path), kCreateWrite));
    ASSERT_TRUE(second.Open(CString(folder.Path("tree.txt")), kCreateWrite));
    Write(first, "half written");
    EXPECT_EQ(folder.Entries().size(), 3u);
    vuma::RemovePendingTemporaryFiles();
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});
    EXPECT_THROW(first.Close(), CFileException);
    second.Abort();
  }
  EXPECT_EQ(ReadFile(path), "earlier file");
  // A file opened after a removal is covered again: the table's entries came free.
  {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), kCreateWrite));
    vuma::RemovePendingTemporaryFiles();
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});
  }

  // From a signal handler, as a host ends on SIGTERM.
  const int status = RunInChild([&path] {
    struct sigaction action {};
    action.sa_handler = [](int sig) {
      vuma::RemovePendingTemporaryFiles();
      ::signal(sig, SIG_DFL);
      ::raise(sig);
    };
    ::sigaction(SIGTERM, &action, nullptr);
    CFile file;
    if (!file.Open(CString(path), kCreateWrite)) return 1;
    Write(file, "half written");
    ::raise(SIGTERM);
    return 2;
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(folder.Entries(), std::set<std::string>{"map.mpc"});
  EXPECT_EQ(ReadFile(path), "earlier file");
}

// The signal a child's save raises on itself the moment its temporary file exists.
int g_signalAtCreation = 0;

TEST(CFileTest, ASignalTheMomentTheTemporaryFileExistsRemovesIt) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    TempDir folder;
    const std::string path = folder.Path("out.mpc");
    WriteFile(path, "earlier file");
    g_signalAtCreation = sig;
    const int status = RunInChild([&path, sig] {
      struct sigaction action {};
      action.sa_handler = [](int caught) {
        vuma::RemovePendingTemporaryFiles();
        ::signal(caught, SIG_DFL);
        ::raise(caught);
      };
      ::sigaction(sig, &action, nullptr);
      vuma::fault::AfterTempCreated([] { ::raise(g_signalAtCreation); });
      CFile file;
      if (!file.Open(CString(path), kCreateWrite)) return 1;
      return 2;
    });
    EXPECT_EQ(status, 128 + sig);
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"out.mpc"});
    EXPECT_EQ(ReadFile(path), "earlier file");
  }
}

TEST(CFileTest, ATargetWithTheLongestNameIsWritten) {
  TempDir folder;
  // A name of 255 bytes, the longest a folder holds, ending in a character of two bytes:
  // the temporary file's name beside it must be shortened, at a character boundary.
  const std::string name = std::string(243, 'm') + "\xC3\xA9" + "\xC3\xA9" + ".mpc.svg";
  ASSERT_EQ(name.size(), 255u);
  const std::string path = folder.Path(name);
  for (int round = 0; round < 2; ++round) {
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), kCreateWrite));
    EXPECT_EQ(folder.Entries().size(), static_cast<std::size_t>(round + 1));
    Write(file, "round " + std::to_string(round));
    file.Close();
  }
  EXPECT_EQ(folder.Entries(), std::set<std::string>{name});
  EXPECT_EQ(ReadFile(path), "round 1");
}

}  // namespace
