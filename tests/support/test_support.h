// Helpers shared by the tests of every layer: a temporary folder per test, the bytes,
// presence and time of a file, environment variables and the system separators set for the
// life of a scope, an injected write failure that is turned off however the test ends, and a
// recorder of the message boxes shown. They use the platform layer alone, so that its own
// tests can use them.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "vumamap/platform/cstring.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/internal/fault_injection.h"
#include "vumamap/platform/message_box.h"

namespace vumatest {

// The bytes of the file at `path`, or "<missing>" when it cannot be opened.
inline std::string ReadFile(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "<missing>";
  char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

// Replaces the file at `path` with `bytes`.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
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

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vumamap_test.XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("no temporary folder");
    m_dir = templ;
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(m_dir, error);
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
    WriteFile(path, text);
    return path;
  }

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

// Environment variables cleared or set for as long as it lives; each comes back as it was.
class EnvVarScope {
 public:
  // Clears each of `names`.
  explicit EnvVarScope(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      Save(name);
      ::unsetenv(name.c_str());
    }
  }
  // Sets `name` to `value`.
  EnvVarScope(const std::string& name, const std::string& value) {
    Save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~EnvVarScope() {
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }
  EnvVarScope(const EnvVarScope&) = delete;
  EnvVarScope& operator=(const EnvVarScope&) = delete;

 private:
  void Save(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The system separators for as long as it lives: VUMAMAP_PROFILE names a fresh win.ini with
// the given [intl] lines, or with the given thousands and decimal separators.
class ProfileScope {
 public:
  explicit ProfileScope(const std::string& intlLines)
      : m_env("VUMAMAP_PROFILE", m_dir.Write("win.ini", "[intl]\n" + intlLines)) {}
  ProfileScope(const std::string& thousands, const std::string& decimal)
      : ProfileScope("sThousand=" + thousands + "\nsDecimal=" + decimal + "\n") {}
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;

 private:
  TempDir m_dir;
  EnvVarScope m_env;
};

// Writes through CFile fail once `bytes` more bytes have been written (none fail for -1)
// while this lives; however the test ends, the failure is off again.
class FailingWrites {
 public:
  explicit FailingWrites(long long bytes) { vuma::fault::FailWritesAfter(bytes); }
  ~FailingWrites() { vuma::fault::FailWritesAfter(-1); }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;
};

inline std::string Utf8(const CString& text) { return text.ToUtf8(); }

// A message box as shown: its text in UTF-8 and its type.
struct Box {
  std::string text;
  UINT type;
  bool operator==(const Box& other) const { return text == other.text && type == other.type; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& box) {
  return os << "{\"" << box.text << "\", 0x" << std::hex << box.type << std::dec << "}";
}

// Installs a message box handler while it lives and puts the earlier one back.
class ScopedMessageBoxHandler {
 public:
  explicit ScopedMessageBoxHandler(AfxMessageBoxHandler handler)
      : m_previous(AfxSetMessageBoxHandler(std::move(handler))) {}
  ~ScopedMessageBoxHandler() { AfxSetMessageBoxHandler(std::move(m_previous)); }
  ScopedMessageBoxHandler(const ScopedMessageBoxHandler&) = delete;
  ScopedMessageBoxHandler& operator=(const ScopedMessageBoxHandler&) = delete;

 private:
  AfxMessageBoxHandler m_previous;
};

// Records every message box while it lives. Answers come from the script in order; once it
// is used up, each box gets its affirmative answer (Yes for a question, OK otherwise).
// onBox, when set, runs while the box is up.
class BoxRecorder {
 public:
  explicit BoxRecorder(std::deque<int> answers = {}) : m_answers(std::move(answers)) {
    m_previous = AfxSetMessageBoxHandler([this](const CString& text, UINT type) {
      m_boxes.push_back({text.ToUtf8(), type});
      if (onBox) onBox();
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

  std::function<void()> onBox;

 private:
  std::deque<int> m_answers;
  std::vector<Box> m_boxes;
  AfxMessageBoxHandler m_previous;
};

}  // namespace vumatest
