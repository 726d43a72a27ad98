// The SVG's text escaping: markup escaped, control characters dropped, and whatever is not
// UTF-8 replaced, so that the picture stays well-formed XML whatever a title or a name holds.
#include "vumamap/render/svg_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vuma::render::XmlEscape;

constexpr char kBad[] = "\xEF\xBF\xBD";  // U+FFFD

TEST(SvgText, KeepsWellFormedUtf8AndReplacesEveryOtherByte) {
  struct Case {
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"C\xC3\xB4te \xE2\x82\xAC \xF0\x9D\x84\x9E", "C\xC3\xB4te \xE2\x82\xAC \xF0\x9D\x84\x9E"},
      {"a\x80z", std::string("a") + kBad + "z"},                     // stray continuation
      {"\xE2\x82", std::string(kBad) + kBad},                        // cut short
      {"\xC0\xAF", std::string(kBad) + kBad},                        // overlong '/'
      {"\xE0\x80\xAF", std::string(kBad) + kBad + kBad},             // overlong, 3 bytes
      {"\xED\xA0\x80", std::string(kBad) + kBad + kBad},             // a surrogate
      {"\xF4\x90\x80\x80", std::string(kBad) + kBad + kBad + kBad},  // past U+10FFFF
      {"\xFF\xFE", std::string(kBad) + kBad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, XmlEscape(c.in));
  }
}

TEST(SvgText, EscapesMarkupAndDropsControlCharacters) {
  EXPECT_EQ("a &lt;b&gt; &amp; &quot;c&apos; d\te\nf", XmlEscape("a <b> & \"c' d\te\nf\x01\x1f"));
}

}  // namespace
