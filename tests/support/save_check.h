// Helpers of the tests that save files: a scratch folder that lists what it holds, the bytes
// of a file, an injected write failure that is turned off however the test ends, a log of the
// message boxes shown, and the check that a save failing anywhere loses nothing.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vumamap/platform/file.h"
#include "vumamap/platform/message_box.h"

namespace vumatest {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vumamap_save.XXXXXX").string();
    if (::mkdtemp(templ.data()) != nullptr) m_dir = templ;
    EXPECT_FALSE(m_dir.empty()) << "no temporary folder";
  }
  ~ScratchDir() {
    std::error_code error;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string Path(const std::string& name) const { return m_dir + "/" + name; }

  // The names of everything in the folder.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir, error))
      names.insert(entry.path().filename().string());
    return names;
  }

 private:
  std::string m_dir;
};

inline std::string ReadBytes(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "<missing>";
  char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Writes through CFile fail once `bytes` more bytes have been written, while this lives.
class FailingWrites {
 public:
  explicit FailingWrites(long long bytes) { vuma::fault::FailWritesAfter(bytes); }
  ~FailingWrites() { vuma::fault::FailWritesAfter(-1); }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;
};

struct Box {
  std::string text;
  UINT type;
  bool operator==(const Box& other) const { return text == other.text && type == other.type; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& box) {
  return os << "{\"" << box.text << "\", 0x" << std::hex << box.type << std::dec << "}";
}

// Records every message box while it lives and answers it with OK.
class BoxLog {
 public:
  BoxLog()
      : m_previous(AfxSetMessageBoxHandler([this](const CString& text, UINT type) {
          m_boxes.push_back({text.ToUtf8(), type});
          return IDOK;
        })) {}
  ~BoxLog() { AfxSetMessageBoxHandler(std::move(m_previous)); }
  BoxLog(const BoxLog&) = delete;
  BoxLog& operator=(const BoxLog&) = delete;

  const std::vector<Box>& Boxes() const { return m_boxes; }
  void Clear() { m_boxes.clear(); }

 private:
  std::vector<Box> m_boxes;
  AfxMessageBoxHandler m_previous;
};

// `save` writes `target` in `dir` and returns its result. Saved with a write failure after
// 0 bytes, half the file and all but its last byte, each save must return `failureResult`
// and show exactly `failureBoxes`, and leave the earlier file as it was and no other file in
// the folder. A failure after the file's last byte is none: that save, and one after all the
// failures, must write the whole file and show nothing.
inline void ExpectFailedSavesLoseNothing(const ScratchDir& dir, BoxLog& boxes,
                                         const std::string& target,
                                         const std::function<int()>& save,
                                         const std::vector<Box>& failureBoxes, int failureResult,
                                         int successResult) {
  ASSERT_EQ(save(), successResult);
  ASSERT_TRUE(boxes.Boxes().empty());
  const std::string complete = ReadBytes(target);
  const auto size = static_cast<long long>(complete.size());
  ASSERT_GT(size, 1);
  const std::string earlier = "earlier contents\n";
  WriteBytes(target, earlier);
  const std::set<std::string> entries = dir.Entries();

  for (const long long offset : {0LL, size / 2, size - 1}) {
    SCOPED_TRACE("write fails after " + std::to_string(offset) + " of " + std::to_string(size) +
                 " bytes");
    boxes.Clear();
    {
      FailingWrites failing(offset);
      EXPECT_EQ(save(), failureResult);
    }
    EXPECT_EQ(boxes.Boxes(), failureBoxes);
    EXPECT_EQ(ReadBytes(target), earlier);
    EXPECT_EQ(dir.Entries(), entries);
  }

  boxes.Clear();
  {
    FailingWrites failing(size);
    EXPECT_EQ(save(), successResult);
  }
  EXPECT_EQ(ReadBytes(target), complete);
  WriteBytes(target, earlier);
  EXPECT_EQ(save(), successResult);
  EXPECT_EQ(ReadBytes(target), complete);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(dir.Entries(), entries);
}

}  // namespace vumatest
