// The join of tables to a map's areas: keys by code, by name and through the table of numbered
// values, delimiters and decimal commas detected or given, quoted fields, numbers and what is
// not a number, rows and areas that do not meet, and the map data file read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/support/test_support.h"
#include "vumamap/import/import.h"

namespace {

using vuma::import::JoinOptions;
using vuma::import::JoinResult;
using vumatest::TempDir;

// Two states; Alfa's counties Ashe and Bertie, Bravo's Ashe and two named Cole.
constexpr char kMap[] =
    "[Map]\nVersion=Tamlo 7.0\nMapName=Test\nLongLat=No\n\n[AreaLevels]\nName=State\nName=County\n"
    "[GeoGroup]\nName=Alfa\nAreaStructure=37\n"
    "[GeoUnit]\nName=Ashe\nAreaStructure=37 1\n[Polygon]\n0 0\n0 1\n1 1\n"
    "[GeoUnit]\nName=Bertie\nAreaStructure=37 3\n[Polygon]\n1 0\n1 1\n2 1\n"
    "[EndGroup]\n"
    "[GeoGroup]\nName=Bravo\nAreaStructure=51\n"
    "[GeoUnit]\nName=Ashe\nAreaStructure=51 1\n[Polygon]\n2 0\n2 1\n3 1\n"
    "[GeoUnit]\nName=Cole\nAreaStructure=51 3\n[Polygon]\n3 0\n3 1\n4 1\n"
    "[GeoUnit]\nName=Cole\nAreaStructure=51 5\n[Polygon]\n4 0\n4 1\n5 1\n"
    "[EndGroup]\n";

// The values of each area of the join, by its codes ("37 1"), variable by variable.
std::map<std::string, std::vector<double>> Values(JoinResult& r) {
  std::map<std::string, std::vector<double>> values;
  for (int a = 0; a < r.data->GetNumAreas(); ++a) {
    const CAreaData& rec = r.data->GetAreaData(a);
    std::vector<double>& v = values[vumatest::Utf8(rec.GetArea().GetAreasStr())];
    for (int j = 0; j < r.data->GetNumVars(); ++j) v.push_back(rec.GetValue(j));
  }
  return values;
}

constexpr double NA = NO_VALUE;

struct JoinCase {
  const char* name;
  std::string table;
  JoinOptions options;
  char delimiter;
  char decimal;
  std::vector<std::string> variables;
  std::vector<int> decimals;
  std::map<std::string, std::vector<double>> values;
  std::vector<std::string> unmatched;  // the examples of each tally
  std::vector<std::string> duplicates;
  std::vector<std::string> empty;
  std::vector<std::string> ambiguous;
  std::vector<std::string> bad;  // of the first variable
  long long matched;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

JoinOptions Keys(std::vector<std::string> keys, bool byName = false) {
  JoinOptions o;
  o.keys = std::move(keys);
  o.byName = byName;
  return o;
}

class TableJoin : public ::testing::TestWithParam<JoinCase> {
 protected:
  TempDir dir;
  vumatest::BoxRecorder boxes;
};

TEST_P(TableJoin, JoinsTheRowsToTheirAreas) {
  const JoinCase& c = GetParam();
  const std::string map = dir.Write("test.map", kMap);
  JoinResult r = vuma::import::Join(map, dir.Write("table.csv", c.table), c.options);
  const vuma::import::JoinReport& rep = r.report;
  EXPECT_EQ(rep.delimiter, c.delimiter);
  EXPECT_EQ(rep.decimal, c.decimal);
  EXPECT_EQ(rep.variables, c.variables);
  EXPECT_EQ(rep.decimals, c.decimals);
  EXPECT_EQ(Values(r), c.values);
  EXPECT_EQ(rep.unmatchedKeys.examples, c.unmatched);
  EXPECT_EQ(rep.duplicateKeys.examples, c.duplicates);
  EXPECT_EQ(rep.emptyKeys.examples, c.empty);
  EXPECT_EQ(rep.ambiguousNames.examples, c.ambiguous);
  EXPECT_EQ(rep.badNumbers.empty() ? std::vector<std::string>() : rep.badNumbers[0].examples, c.bad);
  EXPECT_EQ(rep.matched, c.matched);
  EXPECT_EQ(rep.areasWithoutRow.count,
            static_cast<long long>(r.data->GetNumAreas()) - rep.matched);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableJoin,
    ::testing::Values(
        JoinCase{"CommasByCode",
                 "STATE,COUNTY,NAME,POP,RATE\n37,1,Ashe,100,1.5\n37,3,Bertie,200,2.25\n"
                 "51,1,Ashe,300,\n",
                 Keys({"STATE", "COUNTY"}), ',', '.', {"POP", "RATE"}, {0, 2},
                 {{"37 1", {100, 1.5}}, {"37 3", {200, 2.25}}, {"51 1", {300, NA}},
                  {"51 3", {NA, NA}}, {"51 5", {NA, NA}}},
                 {}, {}, {}, {}, {}, 3},
        JoinCase{"SemicolonsDecimalCommaQuotesAndMark",
                 "\xEF\xBB\xBFSTATE;COUNTY;NAME;POP\r\n37;001;\"Ashe; North\";1.234,5\r\n"
                 "37;3;\"Ber\"\"tie\nsecond line\";7,25\r\n",
                 Keys({"STATE", "COUNTY"}), ';', ',', {"POP"}, {2},
                 {{"37 1", {1234.5}}, {"37 3", {7.25}}, {"51 1", {NA}}, {"51 3", {NA}},
                  {"51 5", {NA}}},
                 {}, {}, {}, {}, {}, 2},
        JoinCase{"WhatDoesNotMeet",
                 "STATE,COUNTY,POP\n37,1,n/a\n37,1,5\n99,9,7\n37,3,1e3\n,3,4\n",
                 Keys({"STATE", "COUNTY"}), ',', '.', {"POP"}, {0},
                 {{"37 1", {NA}}, {"37 3", {1000}}, {"51 1", {NA}}, {"51 3", {NA}},
                  {"51 5", {NA}}},
                 {"row 3: '99 / 9'"}, {"row 2: '37 / 1' (first row 1)"}, {"row 5"}, {},
                 {"row 1: 'n/a'"}, 2},
        JoinCase{"ByName",
                 "State\tCounty\tValue\n alfa \t ASHE \t1\nBravo\tashe\t2\nBravo\tCole\t3\n"
                 "Alfa\tNope\t4\n",
                 Keys({"State", "County"}, true), '\t', '.', {"Value"}, {0},
                 {{"37 1", {1}}, {"37 3", {NA}}, {"51 1", {2}}, {"51 3", {NA}}, {"51 5", {NA}}},
                 {"row 4: 'Alfa / Nope'"}, {}, {}, {"row 3: 'Bravo / Cole'"}, {}, 2},
        // Whole numbers read alike with either mark, and so does "1.234"; the one field that
        // reads only with a comma decides.
        JoinCase{"MostlyWholeNumbersAndOneDecimalComma",
                 "S;C;V;W\n37;1;1;7\n37;3;2;8\n51;1;1.234;9\n51;3;3;10\n51;5;2,5;11\n",
                 Keys({"S", "C"}), ';', ',', {"V", "W"}, {1, 0},
                 {{"37 1", {1, 7}}, {"37 3", {2, 8}}, {"51 1", {1234, 9}}, {"51 3", {3, 10}},
                  {"51 5", {2.5, 11}}},
                 {}, {}, {}, {}, {}, 5},
        JoinCase{"GivenDelimiterAndDecimal", "STATE|COUNTY|POP\n37|1|2,5\n",
                 [] {
                   JoinOptions o = Keys({"STATE", "COUNTY"});
                   o.delimiter = '|';
                   o.decimal = ',';
                   return o;
                 }(),
                 '|', ',', {"POP"}, {1},
                 {{"37 1", {2.5}}, {"37 3", {NA}}, {"51 1", {NA}}, {"51 3", {NA}},
                  {"51 5", {NA}}},
                 {}, {}, {}, {}, {}, 1}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

// A field and how it reads: as a number with so many decimals, or not at all.
struct NumberCase {
  const char* field;
  char decimal;
  bool number;
  double value;
  int decimals;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << "'" << c.field << "' " << c.decimal; }

class TableNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TableNumbers, ReadsNumbersAndRefusesTheRest) {
  const NumberCase& c = GetParam();
  TempDir dir;
  vumatest::BoxRecorder boxes;
  JoinOptions o = Keys({"S", "C"});
  o.vars = {"V"};
  o.decimal = c.decimal;
  JoinResult r = vuma::import::Join(dir.Write("t.map", kMap),
                                    dir.Write("t.csv", std::string("S;C;V\n37;1;") + c.field + "\n"), o);
  const double value = r.data->GetAreaData(0).GetValue(0);
  if (c.number) {
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(r.report.decimals[0], c.decimals);
    EXPECT_EQ(r.report.badNumbers[0].count, 0);
  } else {
    EXPECT_EQ(value, NO_VALUE);
    EXPECT_EQ(r.report.badNumbers[0].count, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TableNumbers,
    ::testing::Values(NumberCase{"1,234.5", '.', true, 1234.5, 1},
                      NumberCase{"1.234.567,25", ',', true, 1234567.25, 2},
                      NumberCase{"1.234", ',', true, 1234, 0},
                      NumberCase{" -0.50 ", '.', true, -0.5, 2},
                      NumberCase{"+7", '.', true, 7, 0}, NumberCase{".5", '.', true, 0.5, 1},
                      NumberCase{"1.5e-7", '.', true, 1.5e-7, 8},
                      NumberCase{"1,23.4", '.', false, 0, 0}, NumberCase{"1,2345", '.', false, 0, 0},
                      NumberCase{"12abc", '.', false, 0, 0}, NumberCase{"1..2", '.', false, 0, 0},
                      NumberCase{"inf", '.', false, 0, 0}, NumberCase{"nan", '.', false, 0, 0},
                      NumberCase{"0x10", '.', false, 0, 0}, NumberCase{"1 234", '.', false, 0, 0},
                      NumberCase{"--1", '.', false, 0, 0}, NumberCase{"1e", '.', false, 0, 0},
                      NumberCase{"1e999", '.', false, 0, 0}, NumberCase{"7,5", '.', false, 0, 0}));

TEST(TableJoinCodes, MatchesTheValuesTheImportNumbered) {
  TempDir dir;
  vumatest::BoxRecorder boxes;
  const std::string map = dir.Write("t.map", kMap);
  dir.Write("t.codes.tsv",
            "level\tparent codes\tvalue\tcode\n1\t\tNC\t37\n1\t\tVA\t51\n2\t37\t001\t1\n"
            "2\t37\t003\t3\n2\t51\t01\t1\n");
  JoinResult r = vuma::import::Join(map, dir.Write("t.csv", "ST,CO,V\nNC,001,1\nVA,1,2\nNC,7,3\n"),
                                    Keys({"ST", "CO"}));
  EXPECT_EQ(Values(r)["37 1"], std::vector<double>{1});
  EXPECT_EQ(Values(r)["51 1"], std::vector<double>{2});
  EXPECT_EQ(r.report.unmatchedKeys.examples, std::vector<std::string>{"row 3: 'NC / 7'"});
}

// One key on a two-level map: level 1 as before, or the deepest areas by their own unique
// identifiers (GEOID) or by the full code written together, whichever matches the most rows.
TEST(TableJoinKeyForms, OneKeyNamesTheDeepestAreasAsUsersWriteThem) {
  struct Case {
    const char* what;
    const char* codes;  // the table of identifiers beside the map
    const char* table;
    const char* form;
    int level;
    std::map<std::string, std::vector<double>> values;
  };
  const char* const padded =
      "level\tparent codes\tvalue\tcode\n1\t\t37\t37\n1\t\t51\t51\n2\t37\t001\t1\n"
      "2\t37\t003\t3\n2\t51\t001\t1\n2\t51\t003\t3\n2\t51\t005\t5\n";
  const char* const geoid =
      "level\tparent codes\tvalue\tcode\n2\t37\t37001\t1\n2\t37\t37003\t3\n"
      "2\t51\t51001\t1\n2\t51\t51003\t3\n2\t51\t51005\t5\n";
  const Case cases[] = {
      {"states", padded, "K,V\n37,1\n51,2\n", "codes, level by level", 1,
       {{"37", {1}}, {"51", {2}}}},
      {"full code", padded, "K,V\n37001,1\n51005,2\n37003,3\n",
       "one key, the full code of every level written together", 2,
       {{"37 1", {1}}, {"37 3", {3}}, {"51 1", {NA}}, {"51 3", {NA}}, {"51 5", {2}}}},
      {"unique identifiers", geoid, "K,V\n37001,1\n51005,2\n",
       "one key, the County identifiers alone", 2,
       {{"37 1", {1}}, {"37 3", {NA}}, {"51 1", {NA}}, {"51 3", {NA}}, {"51 5", {2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    vumatest::BoxRecorder boxes;
    const std::string map = dir.Write("t.map", kMap);
    dir.Write("t.codes.tsv", c.codes);
    JoinResult r = vuma::import::Join(map, dir.Write("t.csv", c.table), Keys({"K"}));
    EXPECT_EQ(r.report.keyForm, c.form);
    EXPECT_EQ(r.report.level, c.level);
    EXPECT_EQ(Values(r), c.values);
    EXPECT_NE(vuma::import::ReportText(r.report).find(std::string("by ") + c.form),
              std::string::npos);
  }
}

// Names with Unicode case folding and without accents; a punctuation variant is a near miss.
TEST(TableJoinNames, FoldsCaseAndAccentsAndReportsNearMisses) {
  constexpr char kWorld[] =
      "[Map]\nMapName=World\nLongLat=No\n\n[AreaLevels]\nName=Country\n"
      "[GeoUnit]\nName=Côte d'Ivoire\nAreaStructure=1\n[Polygon]\n0 0\n0 1\n1 1\n"
      "[GeoUnit]\nName=São Tomé and Príncipe\nAreaStructure=2\n[Polygon]\n1 0\n1 1\n2 1\n"
      "[GeoUnit]\nName=Guinea-Bissau\nAreaStructure=3\n[Polygon]\n2 0\n2 1\n3 1\n"
      "[GeoUnit]\nName=Straße\nAreaStructure=4\n[Polygon]\n3 0\n3 1\n4 1\n";
  TempDir dir;
  vumatest::BoxRecorder boxes;
  const std::string map = dir.Write("w.map", kWorld);
  JoinResult r = vuma::import::Join(
      map,
      dir.Write("w.csv", "NAME,V\nCÔTE D'IVOIRE,1\nSao Tome and Principe,2\n"
                         "Guinea Bissau,3\nSTRASSE,4\n"),
      Keys({"NAME"}, true));
  EXPECT_EQ(Values(r), (std::map<std::string, std::vector<double>>{
                           {"1", {1}}, {"2", {2}}, {"3", {NA}}, {"4", {4}}}));
  EXPECT_EQ(r.report.withoutAccents.examples,
            std::vector<std::string>{
                "row 2: 'Sao Tome and Principe' = 'São Tomé and Príncipe'"});
  EXPECT_EQ(r.report.nearMisses.examples,
            std::vector<std::string>{"row 3: 'Guinea Bissau' ~ 'Guinea-Bissau'"});
  EXPECT_EQ(r.report.unmatchedKeys.count, 1);
}

TEST(TableJoinFiles, TheDataFileReadsBackTheSame) {
  TempDir dir;
  vumatest::BoxRecorder boxes;
  const std::string map = dir.Write("maps/t.map", kMap);
  std::filesystem::create_directories(dir.Path("out"));
  for (const bool compiled : {false, true}) {
    SCOPED_TRACE(compiled ? "joined to the compiled map" : "joined to the map file");
    std::string joined = map;
    if (compiled) {
      CVUMAMap m;
      ASSERT_EQ(m.Build(CString(map), 0, 0), 1);
      joined = dir.Path("maps/t.mpc");
      ASSERT_EQ(m.SaveMpc(CVUMAString(CString(joined))), 1);
    }
    JoinResult r = vuma::import::Join(
        joined, dir.Write("t.csv", "S,C,POP,RATE\n37,1,1234567,0.125\n51,5,-3,\n"),
        Keys({"S", "C"}));
    vuma::import::Outputs out;
    out.data = dir.Path("out/t.mdf");
    vuma::import::WriteOutputs(*r.map, r.data.get(), {}, out, {});
    EXPECT_EQ(vumatest::Exists(dir.Path("out/t.mpc")), !compiled);

    CVUMAMap backMap;
    CVUMAData back;
    back.m_pMap = &backMap;
    ASSERT_EQ(back.Build(CString(out.data), 1, 1), 1) << vumatest::Utf8(back.GetError());
    ASSERT_EQ(back.GetNumAreas(), r.data->GetNumAreas());
    for (int a = 0; a < back.GetNumAreas(); ++a)
      EXPECT_TRUE(back.GetAreaData(a) == r.data->GetAreaData(a)) << "record " << a;
    EXPECT_EQ(back.GetVarDecs(1), 3);
    EXPECT_EQ(backMap.GetNumChildren(), 2);
    std::error_code error;
    std::filesystem::remove(dir.Path("out/t.mpc"), error);
  }
}

TEST(TableJoinErrors, SaysWhatIsWrong) {
  TempDir dir;
  vumatest::BoxRecorder boxes;
  const std::string map = dir.Write("t.map", kMap);
  const std::string table = dir.Write("t.csv", "S,C,NAME\n37,1,Ashe\n");
  const auto message = [&](const JoinOptions& o, const std::string& path) {
    try {
      vuma::import::Join(map, path, o);
    } catch (const vuma::import::ImportError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(Keys({"S", "X"}), table),
            "the table " + table + " has no column 'X' (its columns: S, C, NAME)");
  EXPECT_EQ(message(Keys({"S", "C"}), table),
            "the table " + table + " has no numeric column besides its keys");
  EXPECT_EQ(message(Keys({"S", "C", "NAME"}), dir.Write("u.csv", "S,C,NAME,V\n37,1,a,1\n")),
            "the table gives 3 keys, but the map " + map + " has 2 levels");
  EXPECT_EQ(message(Keys({"S"}), dir.Path("none.csv")),
            "cannot open the table " + dir.Path("none.csv"));
  const std::string nul = dir.Write("n.csv", std::string("S,C,NAME,V\n37,1,\"As\0he\",1\n51,2,B,2\n", 33));
  EXPECT_EQ(message(Keys({"S", "C"}), nul),
            "the table " + nul + " holds a NUL byte in line 2; a text table has none");
  std::string wide = "S,C";
  for (int v = 0; v <= CVUMAData::kMaxVariables; ++v) wide += ",v" + std::to_string(v);
  wide += "\n37,1";
  for (int v = 0; v <= CVUMAData::kMaxVariables; ++v) wide += ",1";
  const std::string wide_table = dir.Write("w.csv", wide + "\n");
  EXPECT_EQ(message(Keys({"S", "C"}), wide_table),
            "the table " + wide_table + " gives 10001 variables, more than the 10000 a map "
            "data file holds; name those wanted with --vars");
  EXPECT_EQ(message(Keys({"S", "C"}), "/vsicurl/http://127.0.0.1:9/t.csv"),
            "/vsicurl/http://127.0.0.1:9/t.csv names one of GDAL's virtual file systems; give a "
            "file or a folder");
  // A join whose outcome is empty is no join.
  EXPECT_EQ(message(Keys({"S", "C"}), dir.Write("v.csv", "S,C,V\n99,1,5\n99,2,6\n")),
            "no row of " + dir.Path("v.csv") + " names an area of " + map +
                " at level 2 (County): 2 keys unmatched, e.g. row 1: '99 / 1'; nothing written");
}

}  // namespace
