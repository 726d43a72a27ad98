// Tests of the data section reader: the column header line, the data lines matched to a map
// built in memory, the code fields of both formats, the decimals, and every refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/area_code.h"
#include "tests/support/test_support.h"
#include "vumamap/data/data_test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/util/text_spec_file.h"

namespace {

using vumatest::Box;
using vumatest::Code;
using vumatest::Utf8;

// Lines 1 to 9 of every test file; the column header line is line 10.
const std::string kHeader =
    "[MapDataFile]\nVersion=Tamlo 7.0\nAreaLevels=2\nVariables=2\nThousands=Comma\n"
    "Decimal=Dot\nNoValue=NA\nMapLabel=~\n[Data]\n";
const std::string kColumns = "State\tCounty\tArea Name\tPop\tRate\n";

class DataSection : public testing::Test {
 protected:
  DataSection() {
    datatest::BuildSmallMap(map);
    data.m_pMap = &map;
  }

  int Load(const std::string& text, int bQuiet = 0) {
    return data.Build(CString(dir.Write("test.mdf", text)), 0, bQuiet);
  }

  CMapOb* Area(std::initializer_list<LONG> codes) {
    CMapOb* found = nullptr;
    return map.Find(Code(codes), found) ? found : nullptr;
  }

  vumatest::TempDir dir;
  vumatest::BoxRecorder boxes;
  CVUMAMap map;
  CVUMAData data;
};

TEST_F(DataSection, ReadsNamesRecordsAndDecimals) {
  ASSERT_EQ(Load(kHeader + kColumns +
                 "1\t1\tAlpha Town\t1,234.50\t7\n"
                 "1\tX\t  Ohio\tna\t0.125\n"
                 "2\t1\t~\t3\t4\n"),
            1);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(data.GetError().IsEmpty());
  EXPECT_EQ(Utf8(map.GetLevelName(1)), "State");
  EXPECT_EQ(Utf8(map.GetLevelName(2)), "County");
  EXPECT_EQ(Utf8(data.GetVarName(0)), "Pop");
  EXPECT_EQ(Utf8(data.GetVarName(1)), "Rate");
  EXPECT_EQ(data.GetVarDecs(0), 2);
  EXPECT_EQ(data.GetVarDecs(1), 3);

  ASSERT_EQ(data.GetNumAreas(), 3);
  const CAreaStruct codes[] = {Code({1, 1}), Code({1}), Code({2, 1})};
  const double values[3][2] = {{1234.5, 7}, {NO_VALUE, 0.125}, {3, 4}};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const CAreaData& rec = data.GetAreaData(r);
    EXPECT_TRUE(rec.GetArea() == codes[r]);
    ASSERT_EQ(rec.GetNumValues(), 3);
    EXPECT_EQ(rec.GetValue(0), values[r][0]);
    EXPECT_EQ(rec.GetValue(1), values[r][1]);
    EXPECT_EQ(rec.GetValue(2), 0.0);  // the calculated slot
  }
  EXPECT_EQ(Utf8(Area({1, 1})->GetName()), "Alpha Town");
  EXPECT_EQ(Utf8(Area({1})->GetName()), "Ohio");
  EXPECT_EQ(Utf8(Area({2, 1})->GetName()), "Gamma");
  EXPECT_EQ(Utf8(Area({1, 2})->GetName()), "Beta");
}

TEST_F(DataSection, TildeLevelNameKeepsTheMapsName) {
  ASSERT_EQ(Load(kHeader + "~\tDistrict\tArea Name\tPop\tRate\n"), 1);
  EXPECT_EQ(Utf8(map.GetLevelName(1)), "State");
  EXPECT_EQ(Utf8(map.GetLevelName(2)), "District");
  EXPECT_EQ(data.GetNumAreas(), 0);
}

TEST_F(DataSection, RefusedLinesKeepTheRecordsBeforeThem) {
  struct Case {
    const char* name;
    std::string body;
    std::string message;
    int records;
  };
  const std::string good = "1\t1\tA\t1\t2\n";
  const std::vector<Case> cases = {
      {"level name missing", "State\n", "Not enough area level names at line 10", 0},
      {"level name empty", "\tCounty\tArea Name\tPop\tRate\n",
       "Not enough area level names at line 10", 0},
      {"variable name missing", "State\tCounty\tArea Name\tPop\n",
       "Not enough variable names at line 10", 0},
      {"code missing", kColumns + good + "1\n", "Area Level value missing at line 12", 1},
      {"too many values", kColumns + good + "1\t1\tA\t1\t2\t3\n", "Too many data values at line 12",
       1},
      {"too few values", kColumns + good + "1\t1\tA\t1\n", "Not enough data values at line 12", 1},
      {"empty value ends the values", kColumns + "1\t1\tA\t\t2\n",
       "Not enough data values at line 11", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vumatest::BoxRecorder recorder;
    CVUMAData fresh;
    fresh.m_pMap = &map;
    EXPECT_EQ(fresh.Build(CString(dir.Write("case.mdf", kHeader + c.body)), 0, 0), 0);
    EXPECT_EQ(recorder.Boxes(), std::vector<Box>({{c.message, MB_OK}}));
    EXPECT_EQ(Utf8(fresh.GetError()), c.message);
    EXPECT_EQ(fresh.GetNumAreas(), c.records);
  }
}

TEST_F(DataSection, QuietRefusalShowsNothingButSetsTheError) {
  EXPECT_EQ(Load(kHeader + kColumns + "1\t1\tA\t1\t2\t3\n", 1), 0);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Utf8(data.GetError()), "Too many data values at line 11");
}

TEST_F(DataSection, NoColumnHeaderLineIsRefusedWithItsReason) {
  // A line of tabs only is blank, so the file ends as if the heading were its last line.
  for (const std::string& tail : {std::string(), std::string("\t\t\t\t\n\n")}) {
    SCOPED_TRACE(tail.size());
    vumatest::BoxRecorder recorder;
    CVUMAData fresh;
    fresh.m_pMap = &map;
    const std::string message = "No column header line after the [Data] heading at line 9";
    EXPECT_EQ(fresh.Build(CString(dir.Write("end.mdf", kHeader + tail)), 0, 0), 0);
    EXPECT_EQ(recorder.Boxes(), std::vector<Box>({{message, MB_OK}}));
    EXPECT_EQ(Utf8(fresh.GetError()), message);
  }
  EXPECT_EQ(Load(kHeader, 1), 0);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Utf8(data.GetError()), "No column header line after the [Data] heading at line 9");
}

TEST_F(DataSection, ValuesThatAreNotNumbersAreMissingAndReportedOnce) {
  // Line 11 holds a number and a word, line 12 a number followed by letters, line 13 a '.'
  // where this file's decimal separator is ','.
  const std::string text =
      "[MapDataFile]\nAreaLevels=2\nVariables=2\nThousands=Space\nDecimal=Comma\n"
      "NoValue=NA\n\n\n[Data]\n" +
      kColumns +
      "1\t1\tA\t1 234,5\tfour\n"
      "1\t2\tB\t12abc\tna\n"
      "2\t1\tC\t1.5\t-0,25\n";
  const std::string warning =
      "Values that are not numbers are held as missing: 3, the first at line 11, column 5 "
      "(Rate): four";
  ASSERT_EQ(Load(text), 1);
  EXPECT_EQ(boxes.Boxes(), std::vector<Box>({{warning, MB_OK | MB_ICONWARNING}}));
  EXPECT_EQ(Utf8(data.GetError()), warning);
  ASSERT_EQ(data.GetNumAreas(), 3);
  const double values[3][2] = {{1234.5, NO_VALUE}, {NO_VALUE, NO_VALUE}, {NO_VALUE, -0.25}};
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(data.GetAreaData(r).GetValue(0), values[r][0]);
    EXPECT_EQ(data.GetAreaData(r).GetValue(1), values[r][1]);
  }
  // Only numbers count for the decimals: "1.5" is no number here.
  EXPECT_EQ(data.GetVarDecs(0), 1);
  EXPECT_EQ(data.GetVarDecs(1), 2);

  CVUMAData quiet;
  quiet.m_pMap = &map;
  vumatest::BoxRecorder recorder;
  ASSERT_EQ(quiet.Build(CString(dir.Write("quiet.mdf", text)), 0, 1), 1);
  EXPECT_TRUE(recorder.Boxes().empty());
  EXPECT_EQ(Utf8(quiet.GetError()), warning);
  EXPECT_EQ(quiet.GetAreaData(0).GetValue(1), NO_VALUE);
}

TEST_F(DataSection, ALaterRefusalIsTheReasonNotTheWarning) {
  EXPECT_EQ(Load(kHeader + kColumns + "1\t1\tA\tfour\t2\n1\t2\tB\t1\n"), 0);
  EXPECT_EQ(boxes.Boxes(), std::vector<Box>({{"Not enough data values at line 12", MB_OK}}));
  EXPECT_EQ(Utf8(data.GetError()), "Not enough data values at line 12");
}

TEST_F(DataSection, ColumnHeaderAloneGivesNoRecords) {
  EXPECT_EQ(Load(kHeader + kColumns), 1);
  EXPECT_EQ(data.GetNumAreas(), 0);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DataSection, AreaNotFoundQuietAddsTheRecord) {
  ASSERT_EQ(Load(kHeader + kColumns + "3\tX\tNowhere\t1\t2\n1\t1\tA\t3\t4\n", 1), 1);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Utf8(data.GetError()),
            "Area in .MDF not found in map file:\n\nName  =  Nowhere\nAreaCodes  =  3 / -99999999");
  ASSERT_EQ(data.GetNumAreas(), 2);
  EXPECT_TRUE(data.GetAreaData(0).GetArea() == Code({3}));
  EXPECT_EQ(data.GetAreaData(0).GetValue(1), 2.0);
}

TEST_F(DataSection, AreaNotFoundAsksOkOrCancel) {
  const std::string text =
      kHeader + kColumns + "1\t1\tA\t1\t2\n3\t4\tNowhere\t1\t2\n2\t1\tB\t1\t2\n";
  const Box question{"Area in .MDF not found in map file:\n\nName  =  Nowhere\nAreaCodes  =  3 / 4",
                     MB_OKCANCEL};
  {
    vumatest::BoxRecorder recorder({IDCANCEL});
    CVUMAData cancelled;
    cancelled.m_pMap = &map;
    EXPECT_EQ(cancelled.Build(CString(dir.Write("cancel.mdf", text)), 0, 0), 0);
    EXPECT_EQ(recorder.Boxes(), std::vector<Box>{question});
    EXPECT_EQ(cancelled.GetNumAreas(), 1);
  }
  {
    vumatest::BoxRecorder recorder({IDOK});
    CVUMAData accepted;
    accepted.m_pMap = &map;
    EXPECT_EQ(accepted.Build(CString(dir.Write("ok.mdf", text)), 0, 0), 1);
    EXPECT_EQ(recorder.Boxes(), std::vector<Box>{question});
    EXPECT_EQ(accepted.GetNumAreas(), 3);
    EXPECT_EQ(Utf8(accepted.GetError()), question.text);
  }
}

TEST_F(DataSection, CodeFieldsOfOldAndCurrentFormat) {
  struct Case {
    const char* version;
    const char* codes;
    CAreaStruct expected;
    bool found;
  };
  const std::vector<Case> cases = {
      {"Tamlo 7.0", "1\t0", Code({1, 0}), false}, {"Tamlo 7.0", "1\tx", Code({1}), true},
      {"Tamlo 7.0", "1\tX", Code({1}), true},     {"QORB 4.1", "1\t0", Code({1}), true},
      {"QORB 4.1", "1\t2", Code({1, 2}), true},   {"Tamlo 2.5", "2\t0", Code({2}), true},
      {"Tamlo 3.0", "2\t0", Code({2, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.codes);
    CVUMAMap fresh;
    datatest::BuildSmallMap(fresh);
    CVUMAData loaded;
    loaded.m_pMap = &fresh;
    const std::string text = "[MapDataFile]\nVersion=" + std::string(c.version) +
                             "\nAreaLevels=2\nVariables=1\nThousands=Comma\nDecimal=Dot\n[Data]\n"
                             "S\tC\tName\tV\n" +
                             c.codes + "\tRenamed\t5\n";
    ASSERT_EQ(loaded.Build(CString(dir.Write("format.mdf", text)), 0, 1), 1);
    ASSERT_EQ(loaded.GetNumAreas(), 1);
    EXPECT_TRUE(loaded.GetAreaData(0).GetArea() == c.expected);
    CMapOb* area = nullptr;
    EXPECT_EQ(fresh.Find(c.expected, area) == 1, c.found);
    if (c.found) {
      EXPECT_EQ(Utf8(area->GetName()), "Renamed");
    }
    EXPECT_EQ(loaded.GetError().IsEmpty(), c.found);
  }
}

TEST_F(DataSection, DecimalsFollowTheFilesSeparators) {
  struct Case {
    const char* thousands;
    const char* decimal;
    std::vector<std::string> fields;
    std::vector<double> values;
    int decimals;
  };
  const std::vector<Case> cases = {
      {"Comma", "Dot", {"1,234.50", "7"}, {1234.5, 7}, 2},
      {"Dot", "Comma", {"1.234,5"}, {1234.5}, 1},
      {"Dot", "Comma", {"1.234"}, {1234}, 0},
      {"Space", "Comma", {"1 234,25", "-0,5"}, {1234.25, -0.5}, 2},
      {"Comma", "Dot", {"1.50", "2", "NA"}, {1.5, 2, NO_VALUE}, 2},  // never lowered
      {"Comma", "Dot", {"N.A.BC", "12.5"}, {NO_VALUE, 12.5}, 2},     // the no-value text counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.thousands) + "/" + c.decimal + " " + c.fields[0]);
    std::string text = "[MapDataFile]\nAreaLevels=1\nVariables=1\nNoValue=" +
                       std::string(c.fields[0] == "N.A.BC" ? "N.A.BC" : "NA") +
                       "\nThousands=" + c.thousands + "\nDecimal=" + c.decimal +
                       "\n[Data]\nS\tName\tV\n";
    for (const std::string& field : c.fields) text += "1\t~\t" + field + "\n";
    CVUMAData loaded;
    loaded.m_pMap = &map;
    ASSERT_EQ(loaded.Build(CString(dir.Write("decimals.mdf", text)), 0, 1), 1);
    ASSERT_EQ(loaded.GetNumAreas(), static_cast<int>(c.values.size()));
    for (std::size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(loaded.GetAreaData(static_cast<int>(i)).GetValue(0), c.values[i]);
    EXPECT_EQ(loaded.GetVarDecs(0), c.decimals);
  }
}

TEST_F(DataSection, NameMayHoldAnEqualsSign) {
  ASSERT_EQ(Load(kHeader + "State=S\tCounty\tArea Name\tPop=P\tRate\n1\t1\tA=B\t1\t2\n"), 1);
  EXPECT_EQ(Utf8(Area({1, 1})->GetName()), "A=B");
  EXPECT_EQ(Utf8(map.GetLevelName(1)), "State=S");
  EXPECT_EQ(Utf8(data.GetVarName(0)), "Pop=P");
  ASSERT_EQ(data.GetNumAreas(), 1);
  EXPECT_EQ(data.GetAreaData(0).GetValue(1), 2.0);
}

TEST_F(DataSection, FirstAreaInPreOrderTakesTheName) {
  map.InsertArea(L"Second", Code({1, 1}));
  ASSERT_EQ(Load(kHeader + kColumns + "1\t1\tRenamed\t1\t2\n"), 1);
  ASSERT_EQ(map.GetChild(0)->GetNumChildren(), 3);
  EXPECT_EQ(Utf8(map.GetChild(0)->GetChild(0)->GetName()), "Renamed");
  EXPECT_EQ(Utf8(map.GetChild(0)->GetChild(1)->GetName()), "Second");
}

TEST_F(DataSection, OddLinesNeverReadPastTheLine) {
  struct Case {
    const char* name;
    std::string line;
    int result;
    int records;
  };
  const std::string longName(200000, 'n');
  const std::vector<Case> cases = {
      {"first code empty", "\t\t\tA\t1", 0, 0},
      {"trailing tabs", "1\t1\tA" + std::string(10000, '\t'), 0, 0},
      {"very long name", "1\t1\t" + longName + "\t1\t2", 1, 1},
      {"very long value", "1\t1\tA\t" + std::string(100000, '9') + "\t2", 1, 1},
      {"foreign separators",
       "1\t1\tA\t1;2'3\t4\xC2\xB7"
       "5",
       1, 1},
      {"NUL byte in a value", std::string("1\t1\tA\t\0\t3", 9), 1, 1},
      {"huge code", "99999999999999999999\t1\tA\t1\t2", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVUMAMap fresh;
    datatest::BuildSmallMap(fresh);
    CVUMAData loaded;
    loaded.m_pMap = &fresh;
    EXPECT_EQ(loaded.Build(CString(dir.Write("odd.mdf", kHeader + kColumns + c.line + "\n")), 0, 1),
              c.result);
    EXPECT_EQ(loaded.GetNumAreas(), c.records);
  }
  CVUMAData named;
  named.m_pMap = &map;
  ASSERT_EQ(named.Build(CString(dir.Write("long.mdf",
                                          kHeader + kColumns + "1\t1\t" + longName + "\t1\t2\n")),
                        0, 1),
            1);
  EXPECT_EQ(Area({1, 1})->GetName().GetLength(), 200000);
}

TEST_F(DataSection, BuildDataRefusesCountsItCannotHold) {
  struct Case {
    int levels, vars;
    const char* message;
  };
  const std::vector<Case> cases = {
      {8, 2, "Missing AreaLevels statement"},
      {-1, 2, "Missing AreaLevels statement"},
      {2, -1, "Missing Variables statement"},
      {2, CVUMAData::kMaxVariables + 1, "Missing Variables statement"}};
  const std::string path = dir.Write("section.txt", "S\tC\tName\tV\n1\t1\tA\t1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CVUMAData direct;
    direct.m_pMap = &map;
    direct.SetNumDataLevels(c.levels);
    direct.SetNumVars(c.vars);
    CSpecFile spec(0);
    ASSERT_TRUE(spec.Open(CString(path), CSpecFile::modeRead));
    EXPECT_EQ(direct.BuildData(spec, 1), 0);
    EXPECT_EQ(Utf8(direct.GetError()), c.message);
    EXPECT_EQ(direct.GetNumVarEntries(), 0);
  }
  EXPECT_EQ(Utf8(map.GetLevelName(1)), "State");
}

TEST_F(DataSection, BuildDataSizesTheListsItNeeds) {
  // A host that sets the counts itself, without the header reader sizing the lists.
  data.SetNumDataLevels(2);
  data.SetNumVars(1);
  data.SetThousand(L',');
  data.SetDecimal(L'.');
  CSpecFile spec(0);
  ASSERT_TRUE(spec.Open(CString(dir.Write("section.txt", "S\tC\tName\tV\n1\t1\tA\t1.5\n")),
                        CSpecFile::modeRead));
  ASSERT_EQ(data.BuildData(spec, 1), 1);
  EXPECT_EQ(data.GetNumVarEntries(), 2);
  EXPECT_EQ(Utf8(data.GetVarName(0)), "V");
  EXPECT_EQ(data.GetVarDecs(0), 1);
  ASSERT_EQ(data.GetNumAreas(), 1);
  EXPECT_EQ(data.GetAreaData(0).GetValue(0), 1.5);
}

}  // namespace
