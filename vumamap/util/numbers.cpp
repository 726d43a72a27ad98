// Number texts, independent of the process locale: std::from_chars and std::to_chars only.
#include "vumamap/util/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <system_error>

#include "vumamap/platform/text_codec.h"

namespace {

// Room for the narrowed text of an ordinary number; longer texts take a heap string.
constexpr std::size_t kLocalChars = 128;

// Narrowed copy of a number text: a local buffer, or a string for the rare long text.
class NarrowText {
 public:
  void Push(char ch) {
    if (m_size < kLocalChars) {
      m_local[m_size] = ch;
    } else {
      if (m_size == kLocalChars) m_long.assign(m_local.data(), kLocalChars);
      m_long += ch;
    }
    ++m_size;
  }
  const char* data() const { return m_size <= kLocalChars ? m_local.data() : m_long.data(); }
  std::size_t size() const { return m_size; }

 private:
  std::array<char, kLocalChars> m_local{};
  std::string m_long;
  std::size_t m_size = 0;
};

// The decimal magnitude of a text that from_chars found out of range: above 0 when the number
// overflows, 0 or below when it underflows. `text` holds digits, '.', an exponent.
long long DecimalMagnitude(const char* first, const char* last) {
  const char* p = first;
  if (p < last && (*p == '-' || *p == '+')) ++p;
  long long magnitude = 0;
  bool bNonZero = false;
  for (; p < last && *p >= '0' && *p <= '9'; ++p) {
    if (*p != '0') bNonZero = true;
    if (bNonZero) ++magnitude;
  }
  if (p < last && *p == '.') {
    for (++p; p < last && *p >= '0' && *p <= '9'; ++p) {
      if (bNonZero) continue;
      if (*p != '0')
        bNonZero = true;
      else
        --magnitude;
    }
  }
  long long exponent = 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    ++p;
    bool bNegative = false;
    if (p < last && (*p == '-' || *p == '+')) bNegative = *p++ == '-';
    for (; p < last && *p >= '0' && *p <= '9'; ++p) {
      if (exponent < 1000000000LL) exponent = exponent * 10 + (*p - '0');
    }
    if (bNegative) exponent = -exponent;
  }
  return magnitude + exponent;
}

// Parses the number at the start of [first, last); `*pEnd` gets the end of what was read
// (first when there was no number). A number beyond the range of double gives an infinity
// with its sign, one too small for it gives zero with its sign, as strtod does.
double ParseNumber(const char* first, const char* last, const char** pEnd) {
  double value = 0.0;
  const std::from_chars_result r = std::from_chars(first, last, value, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) {
    *pEnd = first;
    return 0.0;
  }
  *pEnd = r.ptr;
  if (r.ec == std::errc::result_out_of_range) {
    const bool bNegative = *first == '-';
    const double magnitude = DecimalMagnitude(first, r.ptr) > 0
                                 ? std::numeric_limits<double>::infinity()
                                 : 0.0;
    return bNegative ? -magnitude : magnitude;
  }
  return value;
}

bool IsAsciiDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// The characters a number (or from_chars' inf and nan forms) can hold; atod's number ends at
// the first other character. A char of 0x80 or above is negative or above the ranges.
template <class Char>
bool IsNumberChar(Char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
         ch == '.' || ch == '+' || ch == '-' || ch == '(' || ch == ')' || ch == '_';
}

// Where atod's number starts: after blanks and one '+'; null when "+-" or "++" make the
// text no number.
template <class Char>
const Char* NumberStart(const Char* p, const Char* last) {
  while (p < last && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  if (p < last && *p == '+') {
    ++p;
    if (p < last && (*p == '-' || *p == '+')) return nullptr;
  }
  return p;
}

}  // namespace

double atod(const wchar_t* text, int /*nFlags*/) {
  if (text == nullptr) return 0.0;
  const wchar_t* p = NumberStart(text, text + std::wcslen(text));
  if (p == nullptr) return 0.0;
  NarrowText narrow;
  for (; *p != L'\0' && IsNumberChar(*p); ++p) narrow.Push(static_cast<char>(*p));
  const char* end = nullptr;
  return ParseNumber(narrow.data(), narrow.data() + narrow.size(), &end);
}

double atod(const char* first, const char* last, const char** pEnd) {
  const char* p = NumberStart(first, last);
  const char* end = first;
  double value = 0.0;
  if (p != nullptr) {
    // from_chars takes only characters that IsNumberChar lets through, so it stops where the
    // wide reading's copy would end.
    value = ParseNumber(p, last, &end);
    if (end == p) end = first;
  }
  if (pEnd != nullptr) *pEnd = end;
  return value;
}

wchar_t* strtoken(wchar_t* buffer, const wchar_t* delimiters, wchar_t** pContext) {
  static wchar_t s_empty[1] = {L'\0'};
  wchar_t* p = buffer != nullptr ? buffer : (pContext != nullptr ? *pContext : nullptr);
  if (p == nullptr) return s_empty;
  if (delimiters == nullptr) delimiters = L"";
  const auto isDelimiter = [delimiters](wchar_t ch) {
    return ch != L'\0' && std::wcschr(delimiters, ch) != nullptr;
  };
  while (isDelimiter(*p)) ++p;
  wchar_t* token = p;
  while (*p != L'\0' && !isDelimiter(*p)) ++p;
  if (*p != L'\0') *p++ = L'\0';
  if (pContext != nullptr) *pContext = p;
  return token;
}

double txt2d(const wchar_t* text, wchar_t thousands, wchar_t decimal) {
  double value = 0.0;
  txt2d(text, thousands, decimal, value);
  return value;
}

bool txt2d(const wchar_t* text, wchar_t thousands, wchar_t decimal, double& value) {
  value = 0.0;
  if (text == nullptr) return false;
  if (decimal == L'\0') decimal = L'.';
  if (thousands == decimal) thousands = L'\0';  // the decimal separator wins
  const wchar_t* first = text;
  while (vuma::text::IsSpace(*first)) ++first;
  const wchar_t* last = first + std::wcslen(first);
  while (last > first && vuma::text::IsSpace(last[-1])) --last;
  if (first < last && *first == L'+') {
    ++first;
    if (first < last && (*first == L'-' || *first == L'+')) return false;
  }
  // Only digits, a sign, the decimal separator and an exponent make a number here: no inf
  // or nan, no hexadecimal, and no '.' that is not the decimal separator.
  NarrowText narrow;
  for (const wchar_t* p = first; p < last; ++p) {
    const wchar_t ch = *p;
    if (thousands != L'\0' && ch == thousands) continue;
    if (ch == decimal) {
      narrow.Push('.');
    } else if (IsAsciiDigit(ch) || ch == L'-' || ch == L'+' || ch == L'e' || ch == L'E') {
      narrow.Push(static_cast<char>(ch));
    } else {
      return false;
    }
  }
  if (narrow.size() == 0) return false;
  const char* end = nullptr;
  const double number = ParseNumber(narrow.data(), narrow.data() + narrow.size(), &end);
  if (end != narrow.data() + narrow.size()) return false;
  value = number;
  return true;
}

CVUMAString d2txt(double value, int decimals, wchar_t thousands, wchar_t decimal, int bGroup) {
  if (std::isnan(value)) return CVUMAString(L"nan");
  if (std::isinf(value)) return CVUMAString(value < 0 ? L"-inf" : L"inf");
  if (decimals < 0) decimals = 0;
  if (decimals > 340) decimals = 340;
  if (decimal == L'\0') decimal = L'.';

  // 309 integer digits for DBL_MAX, a sign, a point and up to 340 decimals.
  char buffer[720];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value,
                                               std::chars_format::fixed, decimals);
  const char* p = buffer;
  const char* const end = r.ec == std::errc() ? r.ptr : buffer;
  bool bNegative = false;
  if (p < end && *p == '-') {
    bNegative = true;
    ++p;
  }
  const char* intEnd = p;
  while (intEnd < end && *intEnd != '.') ++intEnd;
  if (bNegative) {
    // A value that rounds to zero shows no sign.
    bool bAllZero = true;
    for (const char* q = p; q < end; ++q) {
      if (*q >= '1' && *q <= '9') bAllZero = false;
    }
    if (bAllZero) bNegative = false;
  }

  const bool bGrouping = bGroup != 0 && thousands != L'\0';
  const std::size_t intDigits = static_cast<std::size_t>(intEnd - p);
  std::wstring out;
  out.reserve(static_cast<std::size_t>(end - buffer) + intDigits / 3 + 1);
  if (bNegative) out += L'-';
  for (std::size_t i = 0; i < intDigits; ++i) {
    if (bGrouping && i > 0 && (intDigits - i) % 3 == 0) out += thousands;
    out += static_cast<wchar_t>(p[i]);
  }
  if (intEnd < end) {
    out += decimal;
    for (const char* q = intEnd + 1; q < end; ++q) out += static_cast<wchar_t>(*q);
  }
  return CVUMAString(CString(std::move(out)));
}

double GetTamloVersionNumeric(const wchar_t* text) {
  if (text == nullptr) return -1.0;
  const wchar_t* p = text;
  while (vuma::text::IsSpace(*p)) ++p;
  static const wchar_t kWord[] = L"tamlo";
  for (const wchar_t* w = kWord; *w != L'\0'; ++w, ++p) {
    if (vuma::text::ToLower(*p) != *w) return -1.0;
  }
  if (*p != L' ' && *p != L'\t') return -1.0;
  while (*p == L' ' || *p == L'\t') ++p;
  // digits [ '.' digits ], then only blanks
  char number[64];
  std::size_t n = 0;
  bool bPoint = false;
  bool bDigitsAfterPoint = false;
  if (!IsAsciiDigit(*p)) return -1.0;
  for (; IsAsciiDigit(*p) || (*p == L'.' && !bPoint); ++p) {
    if (*p == L'.') {
      bPoint = true;
    } else if (bPoint) {
      bDigitsAfterPoint = true;
    }
    if (n == sizeof number) return -1.0;
    number[n++] = static_cast<char>(*p);
  }
  if (bPoint && !bDigitsAfterPoint) return -1.0;
  while (vuma::text::IsSpace(*p)) ++p;
  if (*p != L'\0') return -1.0;
  double value = -1.0;
  const std::from_chars_result r = std::from_chars(number, number + n, value);
  return r.ec == std::errc() ? value : -1.0;
}
