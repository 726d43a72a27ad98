// Messages on one line.
#include "vumamap/theme/message_text.h"

namespace vuma::theme {

std::string OneLine(const CString& text) {
  const std::string all = text.ToUtf8();
  std::string line;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find_first_of("\r\n", start);
    if (end == std::string::npos) end = all.size();
    std::size_t first = start;
    std::size_t last = end;
    while (first < last && (all[first] == ' ' || all[first] == '\t')) ++first;
    while (last > first && (all[last - 1] == ' ' || all[last - 1] == '\t')) --last;
    if (first < last) {
      if (!line.empty()) line += line.back() == ':' ? " " : "; ";
      line.append(all, first, last - first);
    }
    start = end + 1;
  }
  return line;
}

}  // namespace vuma::theme
