// Test helpers of the map model: a temporary folder per test, a recorder of message boxes
// and a scripted progress observer, each restoring what it replaced when it goes.
#pragma once

#include <gtest/gtest.h>

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "vumamap/platform/message_box.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"

namespace maptest {

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    char templ[] = "/tmp/vumamap_map_test.XXXXXX";
    if (mkdtemp(templ) != nullptr) m_dir = templ;
    EXPECT_FALSE(m_dir.empty()) << "no temporary folder";
  }
  ~TempDir() {
    if (!m_dir.empty()) {
      nftw(m_dir.c_str(), [](const char* path, const struct stat*, int, struct FTW*) {
        return ::remove(path);
      }, 16, FTW_DEPTH | FTW_PHYS);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path(const std::string& name) const { return m_dir + "/" + name; }

  // Writes `text` to the file `name` and returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = Path(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f != nullptr) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    return path;
  }

  static std::string Read(const std::string& path) {
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return "<missing>";
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }

 private:
  std::string m_dir;
};

struct Box {
  std::string text;
  UINT type;
  bool operator==(const Box& other) const { return text == other.text && type == other.type; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& box) {
  return os << "{\"" << box.text << "\", 0x" << std::hex << box.type << std::dec << "}";
}

// Records every message box while it lives and answers OK.
class BoxRecorder {
 public:
  BoxRecorder()
      : m_previous(AfxSetMessageBoxHandler([this](const CString& text, UINT type) {
          m_boxes.push_back(Box{text.ToUtf8(), type});
          return IDOK;
        })) {}
  ~BoxRecorder() { AfxSetMessageBoxHandler(std::move(m_previous)); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  const std::vector<Box>& Boxes() const { return m_boxes; }
  void Clear() { m_boxes.clear(); }

 private:
  std::vector<Box> m_boxes;
  AfxMessageBoxHandler m_previous;
};

// Records what the progress dialog shows; Cancel counts as pressed from the given call of
// IsCancelled on (1 is the first call; 0 never).
class ProgressRecorder : public CProgressObserver {
 public:
  explicit ProgressRecorder(int cancelAtCall = 0)
      : m_cancelAtCall(cancelAtCall), m_previous(SetProgressObserver(this)) {}
  ~ProgressRecorder() override { SetProgressObserver(m_previous); }
  ProgressRecorder(const ProgressRecorder&) = delete;
  ProgressRecorder& operator=(const ProgressRecorder&) = delete;

  void OnCreate() override { ++created; }
  void OnStatus(const CString& text) override { status = text.ToUtf8(); }
  void OnRange(int lower, int upper) override { ranges.emplace_back(lower, upper); }
  void OnPos(int pos) override { positions.push_back(pos); }
  bool IsCancelled() override {
    ++cancelChecks;
    return m_cancelAtCall > 0 && cancelChecks >= m_cancelAtCall;
  }
  void OnDestroy() override { ++destroyed; }

  int created = 0;
  int destroyed = 0;
  int cancelChecks = 0;
  std::string status;
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> positions;

 private:
  int m_cancelAtCall;
  CProgressObserver* m_previous;
};

// A spec file opened on `text`, written into `dir`; `headerLines` lines are read first (a
// section heading that the reader under test comes after).
inline void OpenSpec(CSpecFile& spec, const TempDir& dir, const std::string& text,
                     int headerLines = 0) {
  const std::string path = dir.Write("in.map", text);
  ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
  CVUMAString command;
  CVUMAString argument;
  for (int i = 0; i < headerLines; ++i) ASSERT_EQ(0, spec.GetLine(command, argument, true));
}

}  // namespace maptest
