// Colours as text: the forms read, the forms refused, and the round trip.
#include "vumamap/theme/color_text.h"

#include <gtest/gtest.h>

namespace {

using vuma::theme::ColorHex;
using vuma::theme::ParseColor;

TEST(ColorText, ReadsHexWithOrWithoutHashRedInTheLowByte) {
  struct Case {
    const char* text;
    COLORREF color;
  };
  for (const Case& c : {Case{"#ff0000", 0x0000FF}, Case{"00FF00", 0x00FF00},
                        Case{"#0000Ff", 0xFF0000}, Case{"#123456", 0x563412}}) {
    SCOPED_TRACE(c.text);
    const auto color = ParseColor(c.text);
    ASSERT_TRUE(color.has_value());
    EXPECT_EQ(c.color, *color);
  }
}

TEST(ColorText, RefusesWhatIsNotSixHexDigits) {
  for (const char* text : {"", "#", "red", "#fff", "#1234567", "#12345g", "##123456", "+12345",
                           "#-12345", " 123456"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseColor(text).has_value());
  }
}

TEST(ColorText, WritesLowerCaseHexThatReadsBack) {
  EXPECT_EQ("#ff8000", ColorHex(0x0080FF));
  for (COLORREF c : {0x000000u, 0xFFFFFFu, 0x0A0B0Cu, 0x80FFC0u}) {
    EXPECT_EQ(c, *ParseColor(ColorHex(c)));
  }
}

}  // namespace
