// The library's message texts are found by number through the module chain.
#include <gtest/gtest.h>

#include "vumamap/platform/cstring.h"
#include "vumamap/resources/resource_ids.h"

namespace {

TEST(StringTable, TextsAreFoundByNumber) {
  struct Case {
    unsigned int id;
    const wchar_t* text;
  };
  const Case cases[] = {
      {IDS_BAD_COORDINATES, L"Bad coordinates at line %d"},
      {IDS_INVALID_MAP_FILE, L"'MapFile' parameter points to invalid file:  "},
      {IDS_MISSING_POLYGONS,
       L"WARNING:  .MAP file has GeoGroup(s) and/or GeoUnit(s) with no polygons"},
      {IDS_NO_DATA, L"<no data>"},
      {IDS_CANT_FIND_MAP, L"Can't find Tamlo Map File:  "},
      {IDS_AREA_NOT_FOUND, L"Area in .MDF not found in map file:\n\nName  =  "},
      {IDS_CANNOT_CREATE_MPC, L"Cannot create compiled map file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CString s;
    EXPECT_TRUE(s.LoadString(c.id));
    EXPECT_EQ(s, c.text);
  }
}

TEST(StringTable, EveryNumberFrom16000To16035ButTheUnusedOnesHasText) {
  for (unsigned int id = 16000; id <= 16035; ++id) {
    SCOPED_TRACE(id);
    CString s;
    const bool unused = id == 16015 || id == 16017 || id == 16019;
    EXPECT_EQ(s.LoadString(id) != 0, !unused);
    EXPECT_EQ(s.IsEmpty(), unused);
  }
}

TEST(StringTable, UnknownNumberGivesNoText) {
  CString s(L"previous");
  EXPECT_FALSE(s.LoadString(15999));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTable, TextsFormatWithTheLineNumber) {
  CString s;
  s.LoadString(IDS_ERROR_AT_LINE);
  s.Format(s, 42);
  EXPECT_EQ(s, L"Error at line 42");
}

}  // namespace
