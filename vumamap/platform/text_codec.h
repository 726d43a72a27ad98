// Conversions between the library's wide text and the byte encodings of files and archives:
// UTF-8 (with a Windows-1252 fallback for old files), UTF-16 code units, and a case map.
#pragma once

#include <cstddef>
#include <string>

#include "vumamap/platform/api.h"

namespace vuma::text {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
VUMAMAP_API bool IsValidUtf8(const char* bytes, std::size_t count);

// Replaces `out` with the text of the bytes: UTF-8 when they are valid UTF-8, otherwise
// Windows-1252, one character per byte.
VUMAMAP_API void DecodeUtf8OrCp1252(const char* bytes, std::size_t count, std::wstring& out);

// Replaces `out` with the text of the bytes read as UTF-8 (bUtf8; they must be valid UTF-8,
// as IsValidUtf8 tells) or as Windows-1252. For text split at ASCII characters after one
// check of the whole.
VUMAMAP_API void DecodeAs(const char* bytes, std::size_t count, bool bUtf8, std::wstring& out);

// The character of one Windows-1252 byte.
VUMAMAP_API wchar_t Cp1252ToWide(unsigned char byte);

// UTF-8 form of wide text; a value that is no Unicode scalar becomes U+FFFD.
VUMAMAP_API std::string EncodeUtf8(const wchar_t* text, std::size_t count);
// Appends the UTF-8 form of wide text to `out`, by the same rule.
VUMAMAP_API void AppendUtf8(std::string& out, const wchar_t* text, std::size_t count);
VUMAMAP_API std::string EncodeUtf8(const std::wstring& text);
// The number of bytes of the UTF-8 form of wide text, without making it.
VUMAMAP_API std::size_t Utf8Size(const wchar_t* text, std::size_t count);
VUMAMAP_API std::wstring DecodeUtf8(const std::string& bytes);

// UTF-16 code units of wide text (characters above U+FFFF as surrogate pairs), and back
// (a valid surrogate pair joins into one character, a lone surrogate stays as it is).
VUMAMAP_API std::u16string ToUtf16(const std::wstring& text);
VUMAMAP_API std::wstring FromUtf16(const char16_t* units, std::size_t count);
// The same from `count` code units of two little-endian bytes each.
VUMAMAP_API std::wstring FromUtf16Le(const unsigned char* bytes, std::size_t count);

// Simple case mapping of Latin, Greek and Cyrillic letters; other characters unchanged.
VUMAMAP_API wchar_t ToUpper(wchar_t ch);
VUMAMAP_API wchar_t ToLower(wchar_t ch);

// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsSpace(wchar_t ch) { return ch == L' ' || (ch >= L'\t' && ch <= L'\r'); }

}  // namespace vuma::text
