// Reading and writing the small text files beside a map.
#include "vumamap/mapfiles/internal/side_file.h"

#include <fstream>

#include "vumamap/platform/file.h"

namespace vuma {

bool ReadSideLines(const std::string& path, const std::string& header,
                   const std::function<bool(const std::string& line, int lineNumber)>& take,
                   std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1 && line == header) continue;
    if (!take(line, lineNumber)) return false;
  }
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return true;
}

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
