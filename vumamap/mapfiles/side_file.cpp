// Writing the small text files beside a map.
#include "vumamap/mapfiles/internal/side_file.h"

#include "vumamap/platform/file.h"

namespace vuma {

bool WriteSideFile(const std::string& path, const std::string& text, std::string& error) {
  CFile file;
  CFileException exception;
  if (!file.Open(CString(path), CFile::modeCreate | CFile::modeWrite, &exception)) {
    error = "cannot create " + path;
    return false;
  }
  try {
    file.Write(text.data(), static_cast<UINT>(text.size()));
    file.Close();
  } catch (const CFileException&) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

std::string OneField(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace vuma
