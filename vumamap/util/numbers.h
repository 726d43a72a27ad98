// Number texts: parsing and formatting of decimal numbers, the tokeniser of point lines and
// the version number of a version literal. None of them depends on the process locale.
#pragma once

#include "vumamap/util/vuma_string.h"

// The double that a decimal text starts with (blanks, an optional sign, digits with an
// optional '.' fraction and exponent); 0.0 when it starts with no number ("12abc" gives 12,
// "abc" 0.0). No hexadecimal. A number beyond the range of double gives an infinity, one
// too small a zero, both with their sign; the texts "inf", "infinity" and "nan" (any case)
// give what std::from_chars makes of them. nFlags is not used.
VUMAMAP_API double atod(const wchar_t* text, int nFlags = 0);
// The same reading of the bytes [first, last) of an ASCII text, without a copy: a byte of
// 0x80 or above ends the number as any character that cannot be part of one does. *pEnd, when
// given, receives the end of the number read (`first` when there was none).
VUMAMAP_API double atod(const char* first, const char* last, const char** pEnd = nullptr);

// The next token of `buffer` between characters of `delimiters`, tokenised in place (the
// delimiter after it is overwritten with NUL). With a null buffer it continues after the
// previous token, from *pContext. At the end it returns an empty string, never null.
VUMAMAP_API wchar_t* strtoken(wchar_t* buffer, const wchar_t* delimiters, wchar_t** pContext);

// The number a text writes with the given separators (thousands NUL: none); 0.0 when the
// text is not a number. Blanks around the text are ignored and every thousands character is
// dropped; what remains must be wholly an optional sign, digits, at most one decimal
// separator and an exponent ("12abc", "inf", "nan", and a '.' that is not the decimal
// separator all give 0.0). A NUL decimal separator stands for '.'; when both separators are
// the same character it is the decimal one. Out-of-range numbers as for atod.
VUMAMAP_API double txt2d(const wchar_t* text, wchar_t thousands, wchar_t decimal);
// The same reading, telling a text that is not a number apart from one that writes 0: true
// with the number in `value` when the text is one, false (and `value` 0.0) when not.
VUMAMAP_API bool txt2d(const wchar_t* text, wchar_t thousands, wchar_t decimal, double& value);

// Text of `value` with exactly `decimals` decimals (rounded to nearest, as printf rounds),
// the integer digits grouped by three with `thousands` when bGroup is non-zero and
// `thousands` is not NUL, and `decimal` as the decimal separator (NUL: '.'). The sign comes
// first; a value that rounds to zero shows none. Decimals are held to 0 to 340, so that the
// exact text of every double fits; not-a-number gives "nan", the infinities "inf" and "-inf".
VUMAMAP_API CVUMAString d2txt(double value, int decimals, wchar_t thousands, wchar_t decimal,
                              int bGroup = 1);

// The number of a version literal "Tamlo X.Y" (the word in any case, then one or more blanks
// and digits with an optional '.' and digits, blanks allowed around); -1 for any other text.
VUMAMAP_API double GetTamloVersionNumeric(const wchar_t* text);
