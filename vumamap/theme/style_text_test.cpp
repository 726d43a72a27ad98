// A style's and a page's parts from text: what each part takes, what it refuses and why.
#include "vumamap/theme/style_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "vumamap/theme/thematic_map.h"

namespace {

using namespace vuma::theme;

TEST(StyleText, SetsEachPartFromItsText) {
  Style style;
  Page page;
  for (const auto& [part, value] :
       std::vector<std::pair<std::string, std::string>>{{"title", "Births"},
                                                        {"subtitle", "1974"},
                                                        {"source", "NC"},
                                                        {"legend-title", "Count"},
                                                        {"outline", "#ff0000"},
                                                        {"outline-width", "1.5"},
                                                        {"background", "#000080"},
                                                        {"borders", "1"},
                                                        {"labels", "value"},
                                                        {"width", "640"},
                                                        {"height", "480"},
                                                        {"dpi", "192"},
                                                        {"detail", "0.5"},
                                                        {"graticule", "2.5"}}) {
    SCOPED_TRACE(part);
    EXPECT_TRUE(SetStylePart(style, page, part, value, ""));
  }
  EXPECT_EQ("Births", style.title);
  EXPECT_EQ("1974", style.subtitle);
  EXPECT_EQ("NC", style.source);
  EXPECT_EQ("Count", style.legendTitle);
  EXPECT_EQ(COLORREF{0x0000FF}, style.outline.value());
  EXPECT_DOUBLE_EQ(1.5, style.outlineWidth);
  EXPECT_EQ(COLORREF{0x800000}, style.background);
  EXPECT_EQ(1, style.borders);
  EXPECT_EQ(LabelText::kValue, style.labels);
  EXPECT_DOUBLE_EQ(640, page.width);
  EXPECT_DOUBLE_EQ(480, page.height);
  EXPECT_DOUBLE_EQ(192, page.dpi);
  EXPECT_DOUBLE_EQ(0.5, page.detail);
  EXPECT_DOUBLE_EQ(2.5, style.graticule);
  SetStylePart(style, page, "detail", "exact", "");
  EXPECT_EQ(0, page.detail);
  SetStylePart(style, page, "graticule", "none", "");
  EXPECT_EQ(0, style.graticule);
}

TEST(StyleText, LabelsOfNamesWithoutAValueAndNoneTurnsThemOff) {
  Style style;
  Page page;
  SetStylePart(style, page, "labels", "", "");
  EXPECT_EQ(LabelText::kName, style.labels);
  SetStylePart(style, page, "labels", "none", "");
  EXPECT_EQ(LabelText::kNone, style.labels);
  SetStylePart(style, page, "labels", "code", "");
  EXPECT_EQ(LabelText::kCode, style.labels);
}

TEST(StyleText, RefusesTextOutsideAPartsRangeNamingThePart) {
  struct Case {
    const char* part;
    const char* value;
    const char* reason;
  };
  for (const Case& c : {Case{"outline-width", "21", "--outline-width wants 0 to 20 pixels"},
                        Case{"outline-width", "-1", "--outline-width wants 0 to 20 pixels"},
                        Case{"outline", "red", "--outline"}, Case{"width", "199", "--width"},
                        Case{"height", "20001", "--height"}, Case{"dpi", "23", "--dpi"},
                        Case{"detail", "0", "--detail wants more than 0"},
                        Case{"detail", "fine", "--detail"},
                        Case{"borders", "8", "--borders"},
                        Case{"labels", "codes", "--labels wants name, value, code or none"},
                        Case{"graticule", "0", "--graticule wants degrees"},
                        Case{"graticule", "90.5", "--graticule wants degrees"},
                        Case{"graticule", "", "--graticule"},
                        Case{"graticule", "ten", "--graticule"}}) {
    SCOPED_TRACE(c.part);
    Style style;
    Page page;
    try {
      SetStylePart(style, page, c.part, c.value, "--");
      ADD_FAILURE() << "no error";
    } catch (const SettingError& e) {
      EXPECT_THAT(e.what(), testing::StartsWith(c.reason));
    }
  }
}

TEST(StyleText, LeavesOtherNamesToTheCaller) {
  Style style;
  Page page;
  EXPECT_FALSE(SetStylePart(style, page, "var", "BIR74", ""));
  EXPECT_FALSE(SetStylePart(style, page, "Title", "x", ""));
  // Every name listed is one the parser takes (a value it refuses still names the part).
  for (const std::string& name : StylePartNames()) {
    bool known = false;
    try {
      known = SetStylePart(style, page, name, "x", "");
    } catch (const SettingError&) {
      known = true;
    }
    EXPECT_TRUE(known) << name;
  }
}

}  // namespace
