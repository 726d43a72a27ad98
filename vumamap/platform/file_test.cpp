#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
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
