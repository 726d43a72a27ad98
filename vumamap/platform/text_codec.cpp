// Text conversions between wide strings, UTF-8, Windows-1252 and UTF-16.
#include "vumamap/platform/text_codec.h"

namespace vuma::text {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when it is malformed.
std::size_t DecodeOne(const unsigned char* bytes, std::size_t count, std::size_t i,
                      char32_t& cp) {
  const unsigned char b0 = bytes[i];
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (count - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const unsigned char b = bytes[i + k];
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsScalar(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

bool IsValidUtf8(const char* bytes, std::size_t count) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  char32_t cp = 0;
  for (std::size_t i = 0; i < count;) {
    if (b[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = DecodeOne(b, count, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

wchar_t Cp1252ToWide(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return static_cast<wchar_t>(kCp1252High[byte - 0x80]);
  return static_cast<wchar_t>(byte);
}

void DecodeAs(const char* bytes, std::size_t count, bool bUtf8, std::wstring& out) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  out.resize(count);
  std::size_t n = 0;
  std::size_t i = 0;
  for (; i < count; ++i, ++n) {
    if (b[i] >= 0x80) break;
    out[n] = static_cast<wchar_t>(b[i]);
  }
  if (i == count) return;
  if (bUtf8) {
    char32_t cp = 0;
    while (i < count) {
      i += DecodeOne(b, count, i, cp);
      out[n++] = static_cast<wchar_t>(cp);
    }
  } else {
    for (; i < count; ++i) out[n++] = Cp1252ToWide(b[i]);
  }
  out.resize(n);
}

void DecodeUtf8OrCp1252(const char* bytes, std::size_t count, std::wstring& out) {
  std::size_t ascii = 0;
  while (ascii < count && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
  DecodeAs(bytes, count, IsValidUtf8(bytes + ascii, count - ascii), out);
}

void AppendUtf8(std::string& out, const wchar_t* text, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto cp = static_cast<char32_t>(text[i]);
    AppendCodePoint(out, IsScalar(cp) ? cp : U'\xFFFD');
  }
}

std::string EncodeUtf8(const wchar_t* text, std::size_t count) {
  std::string out;
  out.reserve(count);
  AppendUtf8(out, text, count);
  return out;
}

std::string EncodeUtf8(const std::wstring& text) { return EncodeUtf8(text.data(), text.size()); }

std::size_t Utf8Size(const wchar_t* text, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto cp = static_cast<char32_t>(text[i]);
    const char32_t c = IsScalar(cp) ? cp : U'\xFFFD';
    bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return bytes;
}

std::wstring DecodeUtf8(const std::string& bytes) {
  std::wstring out;
  DecodeUtf8OrCp1252(bytes.data(), bytes.size(), out);
  return out;
}

std::u16string ToUtf16(const std::wstring& text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t ch : text) {
    const auto cp = static_cast<char32_t>(ch);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else if (cp > 0x10FFFF) {
      out += u'\xFFFD';
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

namespace {

// UTF-16 code units, unit(i) giving unit i, to wide text: pairs of surrogates join, a lone
// surrogate is kept as it is.
template <class Unit>
std::wstring DecodeUtf16(std::size_t count, Unit unit) {
  std::wstring out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = unit(i);
    const char16_t next = i + 1 < count ? unit(i + 1) : u'\0';
    if (u >= 0xD800 && u <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                          (static_cast<char32_t>(next) - 0xDC00);
      out += static_cast<wchar_t>(cp);
      ++i;
    } else {
      out += static_cast<wchar_t>(u);
    }
  }
  return out;
}

}  // namespace

std::wstring FromUtf16(const char16_t* units, std::size_t count) {
  return DecodeUtf16(count, [units](std::size_t i) { return units[i]; });
}

std::wstring FromUtf16Le(const unsigned char* bytes, std::size_t count) {
  return DecodeUtf16(count, [bytes](std::size_t i) {
    return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  });
}

wchar_t ToUpper(wchar_t ch) {
  const auto c = static_cast<char32_t>(ch);
  if (c >= U'a' && c <= U'z') return static_cast<wchar_t>(c - 32);
  if (c < 0xB5) return ch;
  if (c == 0xB5) return static_cast<wchar_t>(0x39C);
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<wchar_t>(c - 32);
  if (c == 0xFF) return static_cast<wchar_t>(0x178);
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs: even upper, odd lower, except the 0x139-0x148 and
    // 0x179-0x17E runs, where the pairs start on an odd code.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
      return static_cast<wchar_t>((c % 2 == 0) ? c - 1 : c);
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return ch;
    return static_cast<wchar_t>((c % 2 == 1) ? c - 1 : c);
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<wchar_t>(c - 32);
  if (c == 0x3C2) return static_cast<wchar_t>(0x3A3);
  if (c >= 0x430 && c <= 0x44F) return static_cast<wchar_t>(c - 32);
  if (c >= 0x450 && c <= 0x45F) return static_cast<wchar_t>(c - 80);
  return ch;
}

wchar_t ToLower(wchar_t ch) {
  const auto c = static_cast<char32_t>(ch);
  if (c >= U'A' && c <= U'Z') return static_cast<wchar_t>(c + 32);
  if (c < 0xC0) return ch;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<wchar_t>(c + 32);
  if (c == 0x178) return static_cast<wchar_t>(0xFF);
  if (c >= 0x100 && c <= 0x17F) {
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
      return static_cast<wchar_t>((c % 2 == 1) ? c + 1 : c);
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return ch;
    return static_cast<wchar_t>((c % 2 == 0) ? c + 1 : c);
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<wchar_t>(c + 32);
  if (c >= 0x410 && c <= 0x42F) return static_cast<wchar_t>(c + 32);
  if (c >= 0x400 && c <= 0x40F) return static_cast<wchar_t>(c + 80);
  return ch;
}

}  // namespace vuma::text
