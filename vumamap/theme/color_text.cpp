// Colours as text.
#include "vumamap/theme/color_text.h"

#include <charconv>
#include <cstdio>

namespace vuma::theme {

std::optional<COLORREF> ParseColor(const std::string& text) {
  std::string hex = text;
  if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
  if (hex.size() != 6) return std::nullopt;
  unsigned value = 0;
  const char* end = hex.data() + hex.size();
  const auto res = std::from_chars(hex.data(), end, value, 16);
  if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
  const unsigned r = (value >> 16) & 0xFF;
  const unsigned g = (value >> 8) & 0xFF;
  const unsigned b = value & 0xFF;
  return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

std::string ColorHex(COLORREF color) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return buf;
}

}  // namespace vuma::theme
