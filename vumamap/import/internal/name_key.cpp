// Name keys through ICU's normalizer and case folding.
#include "vumamap/import/internal/name_key.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace vuma::import::internal {

namespace {

icu::UnicodeString Trimmed(const std::string& utf8) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
  text.trim();
  return text;
}

// NFKD of the folded text, with or without its combining marks, punctuation and blanks.
std::string Key(const std::string& utf8, bool dropMarks, bool dropPunctuation) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  icu::UnicodeString text = Trimmed(utf8);
  text.foldCase();
  if (U_FAILURE(status)) {
    std::string plain;
    return text.toUTF8String(plain);
  }
  icu::UnicodeString decomposed = nfkd->normalize(text, status);
  icu::UnicodeString kept;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    i += U16_LENGTH(c);
    const int8_t type = u_charType(c);
    if (dropMarks && (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK)) continue;
    if (dropPunctuation && (u_ispunct(c) || u_isUWhiteSpace(c) ||
                            (U_GET_GC_MASK(c) & U_GC_S_MASK) != 0))
      continue;
    kept.append(c);
  }
  icu::UnicodeString composed = nfc->normalize(kept, status);
  std::string out;
  return (U_SUCCESS(status) ? composed : kept).toUTF8String(out);
}

}  // namespace

std::string NameKey(const std::string& utf8) { return Key(utf8, true, false); }

std::string FoldedName(const std::string& utf8) { return Key(utf8, false, false); }

std::string LooseNameKey(const std::string& utf8) { return Key(utf8, true, true); }

}  // namespace vuma::import::internal
