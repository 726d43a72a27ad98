// CString: the platform's wide string with value semantics. It converts from and to UTF-8
// (file paths, the host's terminal), formats printf-style in the C locale whatever the
// process locale is, and loads texts from the string tables of the loaded modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "vumamap/platform/types.h"

namespace vuma::detail {

// One argument of CString::Format, kept with its kind so that formatting is type-safe.
struct FormatArg {
  enum Kind { kSigned, kUnsigned, kDouble, kWide, kNarrow, kChar } kind;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double d = 0.0;
  const wchar_t* ws = nullptr;
  const char* s = nullptr;
  wchar_t c = 0;
};

}  // namespace vuma::detail

class CString;

namespace vuma::detail {
FormatArg MakeFormatArg(const CString& value);
inline FormatArg MakeFormatArg(const wchar_t* value) {
  FormatArg a{FormatArg::kWide};
  a.ws = value;
  return a;
}
inline FormatArg MakeFormatArg(const std::wstring& value) { return MakeFormatArg(value.c_str()); }
inline FormatArg MakeFormatArg(const char* value) {
  FormatArg a{FormatArg::kNarrow};
  a.s = value;
  return a;
}
inline FormatArg MakeFormatArg(wchar_t value) {
  FormatArg a{FormatArg::kChar};
  a.c = value;
  return a;
}
inline FormatArg MakeFormatArg(char value) { return MakeFormatArg(static_cast<wchar_t>(value)); }
template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
FormatArg MakeFormatArg(T value) {
  FormatArg a{FormatArg::kSigned};
  a.i = value;
  return a;
}
template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T>, int> = 0>
FormatArg MakeFormatArg(T value) {
  FormatArg a{FormatArg::kUnsigned};
  a.u = value;
  return a;
}
inline FormatArg MakeFormatArg(bool value) { return MakeFormatArg(static_cast<int>(value)); }
inline FormatArg MakeFormatArg(double value) {
  FormatArg a{FormatArg::kDouble};
  a.d = value;
  return a;
}
inline FormatArg MakeFormatArg(float value) { return MakeFormatArg(static_cast<double>(value)); }
}  // namespace vuma::detail

class VUMAMAP_API CString {
 public:
  CString() = default;
  CString(const wchar_t* text);  // NOLINT: implicit, as text literals are used everywhere
  CString(const wchar_t* text, int count);
  CString(wchar_t ch, int repeat = 1);
  CString(const char* utf8);  // NOLINT
  CString(const std::string& utf8);  // NOLINT
  CString(const std::wstring& text);  // NOLINT
  CString(std::wstring&& text);  // NOLINT

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty();

  // Index-checked access: an index outside the string raises CInvalidArgException.
  wchar_t GetAt(int index) const;
  void SetAt(int index, wchar_t ch);
  wchar_t operator[](int index) const { return GetAt(index); }

  const wchar_t* GetString() const { return m_str.c_str(); }
  operator const wchar_t*() const { return m_str.c_str(); }  // NOLINT
  const std::wstring& wstr() const { return m_str; }
  std::wstring& wstr() { return m_str; }
  std::string ToUtf8() const;

  CString& operator=(const wchar_t* text);
  CString& operator=(const char* utf8);
  CString& operator=(wchar_t ch);
  CString& operator+=(const CString& text);
  CString& operator+=(const wchar_t* text);
  CString& operator+=(wchar_t ch);

  // Ordinal comparisons: below, equal or above zero.
  int Compare(const wchar_t* text) const;

  int Find(wchar_t ch, int start = 0) const;
  int Find(const wchar_t* text, int start = 0) const;
  int ReverseFind(wchar_t ch) const;
  int FindOneOf(const wchar_t* chars) const;

  // Counts are clamped to the string, as with the platform's substring operations.
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim();
  CString& TrimLeft(wchar_t ch);
  CString& TrimRight(wchar_t ch);
  CString& MakeUpper();
  CString& MakeLower();
  int Replace(wchar_t oldCh, wchar_t newCh);
  int Remove(wchar_t ch);

  // printf-style formatting: %d %i %u %x %X %c %s (wide or UTF-8 text) %f %e %g %%, with
  // flags, width and precision. Numbers are written in the C locale.
  template <class... Args>
  void Format(const wchar_t* format, const Args&... args) {
    const vuma::detail::FormatArg list[] = {vuma::detail::MakeFormatArg(args)...,
                                            vuma::detail::FormatArg{}};
    FormatList(format, list, sizeof...(Args));
  }

  // Loads text `id` from the string tables of the loaded modules; FALSE (and empty) if none
  // has it.
  BOOL LoadString(UINT id);

  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.m_str == b; }
  friend bool operator==(const wchar_t* a, const CString& b) { return b.m_str == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
  friend bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

 private:
  void FormatList(const wchar_t* format, const vuma::detail::FormatArg* args, std::size_t count);

  std::wstring m_str;
};

VUMAMAP_API CString operator+(const CString& a, const CString& b);
VUMAMAP_API CString operator+(const CString& a, const wchar_t* b);
VUMAMAP_API CString operator+(const wchar_t* a, const CString& b);
VUMAMAP_API CString operator+(const CString& a, wchar_t b);

namespace vuma::detail {
inline FormatArg MakeFormatArg(const CString& value) { return MakeFormatArg(value.GetString()); }
}  // namespace vuma::detail
