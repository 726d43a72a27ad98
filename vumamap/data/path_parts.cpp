// Path parts of the map data files.
#include "vumamap/data/internal/path_parts.h"

namespace vuma::data {

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'/' || ch == L'\\'; }

bool IsDriveLetter(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z'); }

}  // namespace

PathParts SplitPath(const CVUMAString& path) {
  const std::wstring& s = path.wstr();
  PathParts parts;
  std::size_t first = 0;
  if (s.size() >= 2 && IsDriveLetter(s[0]) && s[1] == L':') {
    parts.drive = CVUMAString(s.substr(0, 2));
    first = 2;
  }
  std::size_t name = first;
  for (std::size_t i = first; i < s.size(); ++i) {
    if (IsSeparator(s[i])) name = i + 1;
  }
  parts.dir = CVUMAString(s.substr(first, name - first));
  const std::size_t dot = s.rfind(L'.');
  const std::size_t extFirst = dot != std::wstring::npos && dot >= name ? dot : s.size();
  parts.fname = CVUMAString(s.substr(name, extFirst - name));
  parts.ext = CVUMAString(s.substr(extFirst));
  return parts;
}

bool IsAbsolutePath(const CVUMAString& path) { return !path.IsEmpty() && path[0] == L'/'; }

}  // namespace vuma::data
