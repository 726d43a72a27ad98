// Test helpers of the map data tests: a temporary folder per test, a recorder of message
// boxes with scripted answers, the system separators through a temporary profile file, and
// a small map built with InsertArea. Each restores what it replaced when it goes.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "vumamap/data/vuma_data.h"
#include "vumamap/map/vuma_map.h"
#include "vumamap/platform/message_box.h"

namespace datatest {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vumamap_data.XXXXXX").string();
    if (::mkdtemp(templ.data()) != nullptr) m_dir = templ;
    EXPECT_FALSE(m_dir.empty()) << "no temporary folder";
  }
  ~TempDir() {
    std::error_code error;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Dir() const { return m_dir; }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }

  // Writes `text` to the file `name` (folders created as needed) and returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = Path(name);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f != nullptr) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    return path;
  }

 private:
  std::string m_dir;
};

inline std::string ReadFile(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "<missing>";
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

inline bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Sets the modification time of a file, in whole seconds.
inline void SetModTime(const std::string& path, long seconds) {
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

struct Box {
  std::string text;
  UINT type;
  bool operator==(const Box& other) const { return text == other.text && type == other.type; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& box) {
  return os << "{\"" << box.text << "\", 0x" << std::hex << box.type << std::dec << "}";
}

// Records every message box while it lives. Answers come from the script in order; once it
// is used up, each box gets its affirmative answer (Yes for a question, OK otherwise).
class BoxRecorder {
 public:
  explicit BoxRecorder(std::deque<int> answers = {}) : m_answers(std::move(answers)) {
    m_previous = AfxSetMessageBoxHandler([this](const CString& text, UINT type) {
      m_boxes.push_back({text.ToUtf8(), type});
      if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
      }
      return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
  }
  ~BoxRecorder() { AfxSetMessageBoxHandler(std::move(m_previous)); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  const std::vector<Box>& Boxes() const { return m_boxes; }
  void Clear() { m_boxes.clear(); }

 private:
  std::deque<int> m_answers;
  std::vector<Box> m_boxes;
  AfxMessageBoxHandler m_previous;
};

// The system separators for as long as it lives: VUMAMAP_PROFILE names a win.ini with the
// given [intl] lines.
class ProfileScope {
 public:
  explicit ProfileScope(const std::string& intlLines) {
    const char* previous = std::getenv("VUMAMAP_PROFILE");
    if (previous != nullptr) m_previous = previous;
    m_dir.Write("win.ini", "[intl]\n" + intlLines);
    ::setenv("VUMAMAP_PROFILE", m_dir.Path("win.ini").c_str(), 1);
  }
  ~ProfileScope() {
    if (m_previous) {
      ::setenv("VUMAMAP_PROFILE", m_previous->c_str(), 1);
    } else {
      ::unsetenv("VUMAMAP_PROFILE");
    }
  }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  TempDir m_dir;
  std::optional<std::string> m_previous;
};

inline CAreaStruct Code(std::initializer_list<LONG> codes) {
  CAreaStruct area;
  int i = 0;
  for (LONG code : codes) area.SetCode(i++, code);
  return area;
}

// A map of two states with counties, built in memory: (1) One with (1 1) Alpha and (1 2)
// Beta, (2) Two with (2 1) Gamma; level names "Map", "State", "County".
inline void BuildSmallMap(CVUMAMap& map) {
  map.SetName(L"Small");
  map.AddLevelName(L"Map");
  map.AddLevelName(L"State");
  map.AddLevelName(L"County");
  map.InsertArea(L"One", Code({1}));
  map.InsertArea(L"Alpha", Code({1, 1}));
  map.InsertArea(L"Beta", Code({1, 2}));
  map.InsertArea(L"Two", Code({2}));
  map.InsertArea(L"Gamma", Code({2, 1}));
}

inline std::string Utf8(const CString& text) { return text.ToUtf8(); }

}  // namespace datatest
