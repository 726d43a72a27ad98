// Areas found as users name them: by the source's identifiers, the library's codes and names,
// with an ambiguous name refused with its candidates, and identifiers shown as written.
#include "vumamap/theme/area_finder.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "vumamap/theme/thematic_map.h"

namespace {

using vuma::IdentifierTable;
using vuma::theme::FindArea;
using vuma::theme::IdentifierText;
using vuma::theme::SettingError;

// Two states, each with a county named Travis, and a county of its own name.
const char* const kStates =
    "[Map]\nMapName=States\n\n[AreaLevels]\nName=State\nName=County\n\n"
    "[GeoGroup]\nName=Texas\nAreaStructure=48\n\n"
    "[GeoUnit]\nName=Travis\nAreaStructure=48 453\n\n[Polygon]\n0 0\n0 1\n1 1\n\n"
    "[GeoUnit]\nName=Bexar\nAreaStructure=48 29\n\n[Polygon]\n2 0\n2 1\n3 1\n\n[EndGroup]\n\n"
    "[GeoGroup]\nName=California\nAreaStructure=6\n\n"
    "[GeoUnit]\nName=Travis\nAreaStructure=6 37\n\n[Polygon]\n4 0\n4 1\n5 1\n\n[EndGroup]\n";

class AreaFinder : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = m_dir.Write("states.map", kStates);
    ASSERT_EQ(1, m_map.Build(CString(path), 1, 0));
    m_ids.Add({1, {}, "48", 48});
    m_ids.Add({1, {}, "06", 6});
    m_ids.Add({2, {48}, "453", 453});
    m_ids.Add({2, {48}, "029", 29});
    m_ids.Add({2, {6}, "037", 37});
  }
  std::string Found(const std::string& text) {
    return FindArea(m_map, m_ids, text)->GetName().ToUtf8();
  }

  vumatest::TempDir m_dir;
  vumatest::BoxRecorder m_boxes;
  CVUMAMap m_map;
  IdentifierTable m_ids;
};

TEST_F(AreaFinder, FindsByIdentifierCodesAndName) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"06", "California"},        {"06 037", "Travis"},  {"48 029", "Bexar"},
      {"48,453", "Travis"},        {"6", "California"},   {"48 29", "Bexar"},
      {"bexar", "Bexar"},          {"Texas", "Texas"},    {"Texas/Travis", "Travis"},
      {" california / travis ", "Travis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Found(c.text), c.name);
  }
  EXPECT_EQ(FindArea(m_map, m_ids, "California/Travis")->GetArea().GetCode(0), 6);
}

TEST_F(AreaFinder, RefusesAnAmbiguousNameWithItsCandidatesAndAnUnknownOne) {
  try {
    FindArea(m_map, m_ids, "Travis");
    FAIL() << "no error";
  } catch (const SettingError& e) {
    EXPECT_STREQ(e.what(),
                 "2 areas are named 'Travis': Texas/Travis (48 453), California/Travis (06 037)");
  }
  EXPECT_THROW(FindArea(m_map, m_ids, "Utah"), SettingError);
  EXPECT_THROW(FindArea(m_map, m_ids, "48 999"), SettingError);
  EXPECT_THROW(FindArea(m_map, m_ids, "Texas/Bexar/x"), SettingError);
}

TEST_F(AreaFinder, ShowsIdentifiersAsWrittenAndCodesWhereThereAreNone) {
  CAreaStruct travis;
  travis.SetCode(0, 48);
  travis.SetCode(1, 453);
  EXPECT_EQ(IdentifierText(m_ids, travis), "48 453");
  CAreaStruct la;
  la.SetCode(0, 6);
  la.SetCode(1, 37);
  EXPECT_EQ(IdentifierText(m_ids, la), "06 037");
  EXPECT_EQ(IdentifierText(IdentifierTable(), la), "6 37");
  la.SetCode(1, 38);  // not in the table
  EXPECT_EQ(IdentifierText(m_ids, la), "06 38");
}

}  // namespace
