// The platform's wide string.
#include "vumamap/platform/cstring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "vumamap/platform/exceptions.h"
#include "vumamap/platform/module.h"
#include "vumamap/platform/text_codec.h"

CString::CString(const wchar_t* text) : m_str(text ? text : L"") {}

CString::CString(const wchar_t* text, int count) {
  if (text && count > 0) m_str.assign(text, static_cast<std::size_t>(count));
}

CString::CString(wchar_t ch, int repeat) {
  if (repeat > 0) m_str.assign(static_cast<std::size_t>(repeat), ch);
}

CString::CString(const char* utf8) {
  if (utf8) vuma::text::DecodeUtf8OrCp1252(utf8, std::strlen(utf8), m_str);
}

CString::CString(const std::string& utf8) {
  vuma::text::DecodeUtf8OrCp1252(utf8.data(), utf8.size(), m_str);
}

CString::CString(const std::wstring& text) : m_str(text) {}

CString::CString(std::wstring&& text) : m_str(std::move(text)) {}

void CString::Empty() { m_str.clear(); }

wchar_t CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) throw CInvalidArgException("string index out of range");
  return m_str[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, wchar_t ch) {
  if (index < 0 || index >= GetLength()) throw CInvalidArgException("string index out of range");
  m_str[static_cast<std::size_t>(index)] = ch;
}

std::string CString::ToUtf8() const { return vuma::text::EncodeUtf8(m_str); }

CString& CString::operator=(const wchar_t* text) {
  m_str = text ? text : L"";
  return *this;
}

CString& CString::operator=(const char* utf8) { return *this = CString(utf8); }

CString& CString::operator=(wchar_t ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& text) {
  m_str += text.m_str;
  return *this;
}

CString& CString::operator+=(const wchar_t* text) {
  if (text) m_str += text;
  return *this;
}

CString& CString::operator+=(wchar_t ch) {
  m_str += ch;
  return *this;
}

int CString::Compare(const wchar_t* text) const { return m_str.compare(text ? text : L""); }

int CString::Find(wchar_t ch, int start) const {
  if (start < 0) start = 0;
  const auto pos = m_str.find(ch, static_cast<std::size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* text, int start) const {
  if (start < 0) start = 0;
  if (start > GetLength()) return -1;
  const auto pos = m_str.find(text ? text : L"", static_cast<std::size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const {
  const auto pos = m_str.rfind(ch);
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const wchar_t* chars) const {
  const auto pos = m_str.find_first_of(chars ? chars : L"");
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_str.substr(m_str.size() - static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_str.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString& CString::TrimLeft() {
  std::size_t i = 0;
  while (i < m_str.size() && vuma::text::IsSpace(m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  std::size_t n = m_str.size();
  while (n > 0 && vuma::text::IsSpace(m_str[n - 1])) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft(wchar_t ch) {
  std::size_t i = 0;
  while (i < m_str.size() && m_str[i] == ch) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight(wchar_t ch) {
  std::size_t n = m_str.size();
  while (n > 0 && m_str[n - 1] == ch) --n;
  m_str.resize(n);
  return *this;
}

CString& CString::MakeUpper() {
  for (auto& ch : m_str) ch = vuma::text::ToUpper(ch);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& ch : m_str) ch = vuma::text::ToLower(ch);
  return *this;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
  int n = 0;
  for (auto& ch : m_str) {
    if (ch == oldCh) {
      ch = newCh;
      ++n;
    }
  }
  return n;
}

int CString::Remove(wchar_t ch) {
  const auto before = m_str.size();
  m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
  return static_cast<int>(before - m_str.size());
}

BOOL CString::LoadString(UINT id) {
  const wchar_t* text = AfxFindStringResource(id);
  m_str = text ? text : L"";
  return text ? TRUE : FALSE;
}

namespace {

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  int width = 0;
  int precision = -1;
};

void Pad(std::wstring& out, const std::wstring& body, const Spec& spec, bool numeric) {
  const auto width = static_cast<std::size_t>(std::max(spec.width, 0));
  if (body.size() >= width) {
    out += body;
    return;
  }
  const std::size_t fill = width - body.size();
  if (spec.left) {
    out += body;
    out.append(fill, L' ');
  } else if (spec.zero && numeric) {
    // Zeros go after a sign.
    std::size_t signLen = (!body.empty() && (body[0] == L'-' || body[0] == L'+' || body[0] == L' '))
                              ? 1
                              : 0;
    out.append(body, 0, signLen);
    out.append(fill, L'0');
    out.append(body, signLen, std::wstring::npos);
  } else {
    out.append(fill, L' ');
    out += body;
  }
}

std::wstring Widen(const char* begin, const char* end) { return std::wstring(begin, end); }

std::wstring FormatUnsigned(std::uint64_t value, int base, bool upper, int precision) {
  char buf[72];
  auto res = std::to_chars(buf, buf + sizeof buf, value, base);
  std::wstring digits = Widen(buf, res.ptr);
  if (upper) {
    for (auto& ch : digits) ch = vuma::text::ToUpper(ch);
  }
  if (precision == 0 && value == 0) digits.clear();
  if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), L'0');
  return digits;
}

std::wstring FormatDouble(double value, wchar_t conv, int precision) {
  if (std::isnan(value)) return std::signbit(value) ? L"-nan" : L"nan";
  if (std::isinf(value)) return value < 0 ? L"-inf" : L"inf";
  if (precision < 0) precision = 6;
  precision = std::min(precision, 400);
  std::chars_format fmt = std::chars_format::fixed;
  if (conv == L'e' || conv == L'E') fmt = std::chars_format::scientific;
  if (conv == L'g' || conv == L'G') {
    fmt = std::chars_format::general;
    if (precision == 0) precision = 1;
  }
  std::vector<char> buf(static_cast<std::size_t>(precision) + 360);
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, fmt, precision);
  std::wstring text = Widen(buf.data(), res.ptr);
  if (conv == L'E' || conv == L'G') {
    for (auto& ch : text) ch = vuma::text::ToUpper(ch);
  }
  return text;
}

}  // namespace

void CString::FormatList(const wchar_t* format, const vuma::detail::FormatArg* args,
                         std::size_t count) {
  using vuma::detail::FormatArg;
  std::wstring out;
  std::size_t next = 0;
  const wchar_t* p = format ? format : L"";
  while (*p) {
    if (*p != L'%') {
      out += *p++;
      continue;
    }
    ++p;
    if (*p == L'%') {
      out += *p++;
      continue;
    }
    Spec spec;
    for (;; ++p) {
      if (*p == L'-') spec.left = true;
      else if (*p == L'+') spec.plus = true;
      else if (*p == L' ') spec.space = true;
      else if (*p == L'0') spec.zero = true;
      else if (*p != L'#') break;
    }
    while (*p >= L'0' && *p <= L'9') spec.width = std::min(spec.width * 10 + (*p++ - L'0'), 4096);
    if (*p == L'.') {
      ++p;
      spec.precision = 0;
      while (*p >= L'0' && *p <= L'9')
        spec.precision = std::min(spec.precision * 10 + (*p++ - L'0'), 4096);
    }
    // Length modifiers say nothing here: every argument carries its own type.
    while (*p == L'l' || *p == L'h' || *p == L'L' || *p == L'z' || *p == L'j' || *p == L't') ++p;
    if (*p == L'I') {
      ++p;
      while (*p >= L'0' && *p <= L'9') ++p;
    }
    const wchar_t conv = *p;
    if (!conv) break;
    ++p;
    const bool missing = next >= count;
    const FormatArg none{};
    const FormatArg& arg = missing ? none : args[next];
    ++next;
    switch (conv) {
      case L'd':
      case L'i': {
        std::int64_t v = arg.kind == FormatArg::kUnsigned ? static_cast<std::int64_t>(arg.u)
                         : arg.kind == FormatArg::kDouble  ? static_cast<std::int64_t>(0)
                                                           : arg.i;
        if (arg.kind == FormatArg::kChar) v = static_cast<std::int64_t>(arg.c);
        const bool neg = v < 0;
        const std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        std::wstring body = FormatUnsigned(mag, 10, false, spec.precision);
        if (neg) body.insert(0, 1, L'-');
        else if (spec.plus) body.insert(0, 1, L'+');
        else if (spec.space) body.insert(0, 1, L' ');
        Pad(out, body, spec, spec.precision < 0);
        break;
      }
      case L'u':
      case L'x':
      case L'X':
      case L'o': {
        std::uint64_t v = arg.kind == FormatArg::kSigned ? static_cast<std::uint64_t>(arg.i)
                          : arg.kind == FormatArg::kChar ? static_cast<std::uint64_t>(arg.c)
                                                         : arg.u;
        if (arg.kind == FormatArg::kSigned && arg.i < 0 && arg.i >= INT32_MIN)
          v = static_cast<std::uint32_t>(arg.i);  // as an unsigned int, like printf
        const int base = conv == L'u' ? 10 : conv == L'o' ? 8 : 16;
        Pad(out, FormatUnsigned(v, base, conv == L'X', spec.precision), spec, spec.precision < 0);
        break;
      }
      case L'c': {
        std::wstring body;
        if (!missing) {
          body.assign(1, arg.kind == FormatArg::kChar       ? arg.c
                         : arg.kind == FormatArg::kUnsigned ? static_cast<wchar_t>(arg.u)
                                                            : static_cast<wchar_t>(arg.i));
        }
        Pad(out, body, spec, false);
        break;
      }
      case L's':
      case L'S': {
        std::wstring text;
        if (arg.kind == FormatArg::kWide && arg.ws) text = arg.ws;
        else if (arg.kind == FormatArg::kNarrow && arg.s) text = CString(arg.s).m_str;
        else if (arg.kind == FormatArg::kChar) text.assign(1, arg.c);
        if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision))
          text.resize(static_cast<std::size_t>(spec.precision));
        Pad(out, text, spec, false);
        break;
      }
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G': {
        const double v = arg.kind == FormatArg::kDouble     ? arg.d
                         : arg.kind == FormatArg::kUnsigned ? static_cast<double>(arg.u)
                                                            : static_cast<double>(arg.i);
        std::wstring body = FormatDouble(v, conv, spec.precision);
        if (body[0] != L'-') {
          if (spec.plus) body.insert(0, 1, L'+');
          else if (spec.space) body.insert(0, 1, L' ');
        }
        Pad(out, body, spec, std::isfinite(v));
        break;
      }
      default:
        out += L'%';
        out += conv;
        break;
    }
  }
  m_str = std::move(out);
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, const wchar_t* b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const wchar_t* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, wchar_t b) {
  CString r(a);
  r += b;
  return r;
}
