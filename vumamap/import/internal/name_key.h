// Names as a join compares them, through ICU: Unicode case folding and canonical forms, so
// that "CÔTE D'IVOIRE" is "Côte d'Ivoire", and without accents, so that "Cote d'Ivoire" is
// too; and a looser form without punctuation and blanks, to tell near misses.
#pragma once

#include <string>

namespace vuma::import::internal {

// The name without blanks around it, case folded and without accents (NFKD, marks dropped).
std::string NameKey(const std::string& utf8);

// The name case folded, with accents (for telling which matches needed their removal).
std::string FoldedName(const std::string& utf8);

// NameKey without punctuation, symbols and blanks: "Cote dIvoire" and "Côte d'Ivoire" agree.
std::string LooseNameKey(const std::string& utf8);

}  // namespace vuma::import::internal
