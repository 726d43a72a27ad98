// CVUMAString: the utility layer's string, the platform's wide string plus the field,
// number and comparison operations that the map and data readers use.
#pragma once

#include "vumamap/platform/cstring.h"

class VUMAMAP_API CVUMAString : public CString {
 public:
  // GetToken flag: do not skip blanks before the field.
  static constexpr int kKeepLeadingBlanks = 1;

  using CString::CString;
  CVUMAString() = default;
  CVUMAString(const CString& text) : CString(text) {}  // NOLINT: the two convert freely
  CVUMAString& operator=(const CString& text) {
    CString::operator=(text);
    return *this;
  }
  CVUMAString& operator=(const wchar_t* text) {
    CString::operator=(text);
    return *this;
  }

  // 0 when equal ignoring letter case (the platform's case map: Latin, Greek, Cyrillic);
  // otherwise below or above 0 like Compare, comparing lower-case code points.
  int CompareNoCase(const wchar_t* text) const;

  // Removes and returns the first field: blanks before it are skipped (unless nFlags holds
  // kKeepLeadingBlanks), the field runs up to the next character of `delimiters`, and that
  // one delimiter is consumed too (stored in *pDelimiter, or 0 at the end of the text). Two
  // adjacent delimiters give an empty field; an empty result means no field was left. Blanks
  // are spaces only: tabs are never skipped. When the field ends at a blank delimiter and
  // only blanks stand before another delimiter, those belong to it ("1 , 2" with " ," gives
  // "1" and "2", as "1, 2" does), unless nFlags holds kKeepLeadingBlanks.
  CVUMAString GetToken(const wchar_t* delimiters, wchar_t* pDelimiter = nullptr, int nFlags = 0);

  // An optional sign followed by at least one digit, and nothing else.
  BOOL IsNumeric() const;
  // The integer the text starts with (blanks, an optional sign, digits), wrapping modulo
  // 2^64 as the low bits of a longer number; 0 when it starts with no digit.
  LONGLONG Val() const;
  // Decimal text of `value`; with nWidth above the text's length it is padded on the left
  // with `fill` to that width.
  static CVUMAString Str(LONGLONG value, int nWidth = -1, wchar_t fill = L' ');

  CVUMAString Left(int count) const { return CVUMAString(CString::Left(count)); }
};
