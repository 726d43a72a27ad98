// Text from outside (a host's arguments, a data file) made valid UTF-8 before it reaches
// Pango or an XML file, both of which refuse anything else. Standard library only.
#pragma once

#include <string>

namespace vuma::render::internal {

// The text with every byte that does not belong to a well-formed UTF-8 sequence (stray
// continuation bytes, truncated or overlong sequences, surrogates, code points past U+10FFFF)
// replaced by U+FFFD. Linear in the length.
std::string ValidUtf8(const std::string& text);

}  // namespace vuma::render::internal
