// Shared pieces of the fuzz targets: one private temporary folder per process, removed with
// everything in it when the process ends, the writing of an input into a file there, and a
// message box handler that answers every box without showing it.
#pragma once

#include <ftw.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "vumamap/vumamap.h"

namespace fuzz {

// The folder, made on first use. Its name lives in a plain buffer, which the removal at exit
// can still read after the static strings are gone.
inline const char* TempDir() {
  static char dir[] = "/tmp/vumamap-fuzz.XXXXXX";
  static const bool made = [] {
    if (::mkdtemp(dir) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      const auto remove = [](const char* path, const struct stat*, int, struct FTW*) {
        return ::remove(path);
      };
      ::nftw(dir, remove, 16, FTW_DEPTH | FTW_PHYS);
    });
    return true;
  }();
  (void)made;
  return dir;
}

inline std::string PathOf(const std::string& name) { return std::string(TempDir()) + "/" + name; }

// Writes `size` bytes into the file `name` of the folder and returns its path. A file that
// cannot be written stops the run: the target would test nothing.
inline std::string WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = PathOf(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

inline std::string WriteFile(const std::string& name, const std::string& text) {
  return WriteFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Answers every box while it lives: OK to a plain one, and to a question that may stop a load
// (Yes/No, OK/Cancel) the answer that the bits of `answerBits` give in turn, a clear bit Yes
// or OK, a set bit No or Cancel, so that an input can take both ways.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::uint8_t answerBits = 0) : m_bits(answerBits) {
    m_previous = AfxSetMessageBoxHandler([this](const CString&, UINT type) {
      const UINT buttons = type & MB_TYPEMASK;
      if (buttons != MB_YESNO && buttons != MB_OKCANCEL) return IDOK;
      const bool bRefuse = ((m_bits >> (m_asked++ % 8)) & 1) != 0;
      if (buttons == MB_YESNO) return bRefuse ? IDNO : IDYES;
      return bRefuse ? IDCANCEL : IDOK;
    });
  }
  ~BoxAnswerer() { AfxSetMessageBoxHandler(std::move(m_previous)); }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

 private:
  std::uint8_t m_bits;
  unsigned m_asked = 0;
  AfxMessageBoxHandler m_previous;
};

}  // namespace fuzz
