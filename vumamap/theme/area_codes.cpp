// Area codes as text.
#include "vumamap/theme/area_codes.h"

#include <charconv>

namespace vuma::theme {

std::string CodesText(const CAreaStruct& area) {
  std::string text;
  for (int i = 0; i < area.GetLevelWithLeadingZeros(); ++i) {
    if (!text.empty()) text += ' ';
    const LONG code = area.GetCode(i);
    text += code == AREA_NO_CODE ? std::string("x") : std::to_string(code);
  }
  return text;
}

std::optional<CAreaStruct> ParseCodes(const std::string& text) {
  CAreaStruct area;
  int level = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ',') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
    if (level >= CAreaStruct::MAX_LEVELS) return std::nullopt;
    const std::string token = text.substr(i, j - i);
    if (token == "x" || token == "X") {
      area.SetCode(level++, AREA_NO_CODE);
    } else {
      LONG code = 0;
      const char* end = token.data() + token.size();
      const auto res = std::from_chars(token.data(), end, code);
      if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
      area.SetCode(level++, code);
    }
    i = j;
  }
  if (level == 0) return std::nullopt;
  return area;
}

}  // namespace vuma::theme
