// CVUMAString: fields, integer texts and case-blind comparison.
#include "vumamap/util/vuma_string.h"

#include <cstdint>
#include <cwchar>
#include <string>

#include "vumamap/platform/text_codec.h"

namespace {

bool IsDelimiter(const wchar_t* delimiters, wchar_t ch) {
  // wcschr would also find the terminating NUL; a NUL is never a delimiter here.
  return ch != L'\0' && delimiters != nullptr && std::wcschr(delimiters, ch) != nullptr;
}

}  // namespace

int CVUMAString::CompareNoCase(const wchar_t* text) const {
  const std::wstring& s = wstr();
  if (text == nullptr) text = L"";
  for (std::size_t i = 0;; ++i) {
    // Compared as code points, whatever the signedness of wchar_t; the end sorts first.
    const std::uint32_t a = i < s.size() ? static_cast<std::uint32_t>(vuma::text::ToLower(s[i])) : 0;
    const std::uint32_t b = text[i] != L'\0' ? static_cast<std::uint32_t>(vuma::text::ToLower(text[i])) : 0;
    const bool aEnd = i >= s.size();
    const bool bEnd = text[i] == L'\0';
    if (aEnd || bEnd) return aEnd && bEnd ? 0 : aEnd ? -1 : 1;
    if (a != b) return a < b ? -1 : 1;
  }
}

CVUMAString CVUMAString::GetToken(const wchar_t* delimiters, wchar_t* pDelimiter, int nFlags) {
  std::wstring& s = wstr();
  const std::size_t n = s.size();
  std::size_t i = 0;
  const bool bSkipBlanks = (nFlags & kKeepLeadingBlanks) == 0;
  if (bSkipBlanks) {
    while (i < n && s[i] == L' ') ++i;
  }
  const std::size_t first = i;
  while (i < n && !IsDelimiter(delimiters, s[i])) ++i;
  CVUMAString token(s.data() + first, static_cast<int>(i - first));
  wchar_t delimiter = L'\0';
  if (i < n) {
    delimiter = s[i++];
    // A blank delimiter followed by blanks and another delimiter: "1 , 2" reads like "1, 2",
    // the blanks belonging to the delimiter after them rather than making an empty field.
    if (bSkipBlanks && delimiter == L' ') {
      std::size_t j = i;
      while (j < n && s[j] == L' ') ++j;
      if (j < n && IsDelimiter(delimiters, s[j])) {
        delimiter = s[j];
        i = j + 1;
      }
    }
  }
  s.erase(0, i);
  if (pDelimiter) *pDelimiter = delimiter;
  return token;
}

BOOL CVUMAString::IsNumeric() const {
  const std::wstring& s = wstr();
  std::size_t i = 0;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) ++i;
  if (i == s.size()) return FALSE;
  for (; i < s.size(); ++i) {
    if (s[i] < L'0' || s[i] > L'9') return FALSE;
  }
  return TRUE;
}

LONGLONG CVUMAString::Val() const {
  const std::wstring& s = wstr();
  std::size_t i = 0;
  while (i < s.size() && vuma::text::IsSpace(s[i])) ++i;
  bool bNegative = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) {
    bNegative = s[i] == L'-';
    ++i;
  }
  // Unsigned arithmetic wraps modulo 2^64: a longer number gives its low bits, never a trap.
  std::uint64_t value = 0;
  for (; i < s.size() && s[i] >= L'0' && s[i] <= L'9'; ++i)
    value = value * 10u + static_cast<std::uint64_t>(s[i] - L'0');
  if (bNegative) value = 0u - value;
  return static_cast<LONGLONG>(value);
}

CVUMAString CVUMAString::Str(LONGLONG value, int nWidth, wchar_t fill) {
  std::wstring text = std::to_wstring(value);
  if (nWidth > 0 && static_cast<std::size_t>(nWidth) > text.size())
    text.insert(0, static_cast<std::size_t>(nWidth) - text.size(), fill);
  return CVUMAString(CString(std::move(text)));
}
