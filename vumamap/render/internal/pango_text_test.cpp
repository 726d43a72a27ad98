// The text Pango is given: runs of combining marks cut to the longest any script needs.
#include "vumamap/render/internal/pango_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vuma::render::internal::ShapeableText;
using vuma::render::internal::TextShaper;

std::string Marks(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\xcc\x81";  // U+0301, combining acute accent
  return out;
}

TEST(ShapeableText, CutsLongRunsOfCombiningMarksOnly) {
  const struct {
    std::string text;
    std::string shaped;
  } cases[] = {
      {"Ko\xcc\x88ln", "Ko\xcc\x88ln"},
      {"a" + Marks(30) + "b", "a" + Marks(30) + "b"},
      {"a" + Marks(31) + "b", "a" + Marks(30) + "b"},
      {"a" + Marks(40) + "b" + Marks(35), "a" + Marks(30) + "b" + Marks(30)},
      {std::string("a\0b", 3) + Marks(2), std::string("a\0b", 3) + Marks(2)},
      {"x\xff", "x\xef\xbf\xbd"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShapeableText(c.text), c.shaped) << c.text.size();
}

TEST(ShapeableText, ATitleOfFiftyThousandMarksIsWrappedAsItsFirstThirty) {
  TextShaper shaper;
  const auto block = shaper.Wrap("a" + Marks(50000), {12, true}, 0, 960, 20, 20);
  EXPECT_EQ(block.text, "a" + Marks(30));
  ASSERT_EQ(block.lines.size(), 1u);
  EXPECT_EQ(block.lines[0].text, "a" + Marks(30));
}

}  // namespace
