// Messages on one line.
#include "vumamap/theme/message_text.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageText, OneLineKeepsEveryPartOfAMessage) {
  struct Case {
    const wchar_t* text;
    const char* line;
  };
  const Case cases[] = {
      {L"Area in .MDF not found in map file:\n\nName  =  Nowhere\nAreaCodes  =  37 / 999",
       "Area in .MDF not found in map file: Name  =  Nowhere; AreaCodes  =  37 / 999"},
      {L"Invalid section heading at line 5:\n[Foo]", "Invalid section heading at line 5: [Foo]"},
      {L"Map file not loaded.", "Map file not loaded."},
      {L"  first \r\n\t second\t\r third\n", "first; second; third"},
      {L"\n\n", ""},
      {L"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(vuma::theme::OneLine(CString(c.text)), c.line);
  }
}

}  // namespace
