// The import of sources written by OGR in several formats and coordinate systems: the tree,
// codes, names, rings, holes, coordinates, variables, decimals and missing values it builds,
// what it skips and reports, and that the files it writes read back the same through the
// library's readers, all or nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/support/random_map.h"
#include "tests/support/test_support.h"
#include "vumamap/import/import.h"
#include "vumamap/import/import_test_support.h"

namespace {

using importtest::Int;
using importtest::Null;
using importtest::Real;
using importtest::Text;
using vuma::import::Coordinates;
using vuma::import::ImportError;
using vuma::import::ImportOptions;
using vuma::import::ImportResult;
using vumatest::TempDir;

// Two states, three counties: a hole, a multipolygon, a county of two features that disagree
// on a value, a repeated point, a coordinate with more than four decimals, a null value, a
// feature without geometry and one without a code. Outer rings run clockwise and holes the
// other way, as a shapefile keeps them.
importtest::Layer Counties(int epsg) {
  importtest::Layer layer;
  layer.name = "counties";
  layer.epsg = epsg;
  layer.type = wkbUnknown;
  layer.fields = {{"STATE", OFTString, 8},       {"STATE_NAME", OFTString, 20},
                  {"COUNTY", OFTInteger, 9},     {"NAME", OFTString, 20},
                  {"POP", OFTInteger, 9},        {"RATE", OFTReal, 24, 15},
                  {"SHARE", OFTReal, 24, 15}};
  layer.features = {
      {"POLYGON ((0 0,0 4,4 4,4 0,0 0),(1 1,2 1,2 2,1 2,1 1))",
       {Text("B"), Text("Bravo"), Int(3), Text("Cedar"), Int(300), Real(0.25), Real(0.1)}},
      {"MULTIPOLYGON (((10 0,10 2,12 2,12 0,10 0)),((13 0,13 1,14 1,14 0,13 0)))",
       {Text("A"), Text("Alfa"), Int(7), Text("Birch"), Int(200), Null(), Real(1.0 / 3)}},
      {"POLYGON ((20 0,20 1,21.123456 1,20.5 0,20.5 0,20 0))",
       {Text("A"), Text("Alfa"), Int(3), Text("Aspen"), Int(100), Real(1.5), Real(0.5)}},
      {"POLYGON ((30 0,30 1,31 1,31 0,30 0))",
       {Text("A"), Null(), Int(3), Null(), Int(101), Null(), Real(0.5)}},
      {"", {Text("A"), Text("Alfa"), Int(9), Text("Nowhere"), Int(1), Real(1), Real(1)}},
      {"POLYGON ((40 0,40 1,41 1,41 0,40 0))",
       {Null(), Null(), Int(5), Text("Codeless"), Int(1), Real(1), Real(1)}},
  };
  return layer;
}

ImportOptions CountyLevels() {
  ImportOptions o;
  o.levels = vuma::import::ParseLevels("State=STATE:STATE_NAME,County=COUNTY");
  o.nameField = "NAME";
  return o;
}

std::vector<tagVUMAPOINTF> Points(const CPolygon& polygon) {
  std::vector<tagVUMAPOINTF> points;
  for (int i = 0; i < polygon.GetSizeF(); ++i) points.push_back(polygon.GetPointF(i));
  return points;
}

void ExpectPoints(const CPolygon& polygon, const std::vector<std::pair<float, float>>& expected,
                  bool hole) {
  EXPECT_EQ(polygon.IsHole() != 0, hole);
  const std::vector<tagVUMAPOINTF> points = Points(polygon);
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, expected[i].first) << "point " << i;
    EXPECT_EQ(points[i].y, expected[i].second) << "point " << i;
  }
}

struct SourceCase {
  const char* name;
  const char* driver;
  const char* file;
  int epsg;
  bool latitudeFirst;  // read through a VRT that keeps the GML's latitude-first axis order
  int longLat;
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class SourceImport : public ::testing::TestWithParam<SourceCase> {
 protected:
  // Writes the counties in the case's format and returns the path to import.
  std::string Source() {
    const SourceCase& c = GetParam();
    const std::string path = dir.Path(c.file);
    std::vector<std::string> options;
    if (std::string(c.driver) == "GML") options = {"FORMAT=GML3"};
    importtest::WriteSource(c.driver, path, Counties(c.epsg), options);
    if (!c.latitudeFirst) return path;
    return dir.Write("counties.vrt",
                     "<OGRVRTDataSource><OGRVRTLayer name=\"counties\"><SrcDataSource>" + path +
                         "</SrcDataSource><OpenOptions><OOI key=\"INVERT_AXIS_ORDER_IF_LAT_LONG\">"
                         "NO</OOI></OpenOptions></OGRVRTLayer></OGRVRTDataSource>\n");
  }

  TempDir dir;
  vumatest::BoxRecorder boxes;
};

TEST_P(SourceImport, BuildsTheTreeRingsAndData) {
  const SourceCase& c = GetParam();
  const ImportResult r = vuma::import::Import(Source(), CountyLevels());
  CVUMAMap& map = *r.map;

  EXPECT_EQ(map.IsLongLat(), c.longLat);
  EXPECT_EQ(r.report.coordinates, c.longLat ? Coordinates::kLongLat : Coordinates::kKept);
  ASSERT_EQ(map.GetNumMapLevels(), 3);
  EXPECT_EQ(vumatest::Utf8(map.GetLevelName(0)), "counties");
  EXPECT_EQ(vumatest::Utf8(map.GetLevelName(1)), "State");
  EXPECT_EQ(vumatest::Utf8(map.GetLevelName(2)), "County");

  // The states' text codes numbered in sorted order, the counties' integers as they are; the
  // feature without a state's code a state of its own after them.
  ASSERT_EQ(map.GetNumChildren(), 3);
  CMapOb& alfa = *map.GetChild(0);
  CMapOb& bravo = *map.GetChild(1);
  EXPECT_EQ(vumatest::Utf8(alfa.GetName()), "Alfa");
  EXPECT_EQ(vumatest::Utf8(alfa.GetArea().GetAreasStr()), "1");
  EXPECT_EQ(vumatest::Utf8(bravo.GetName()), "Bravo");
  EXPECT_EQ(vumatest::Utf8(bravo.GetArea().GetAreasStr()), "2");
  ASSERT_EQ(alfa.GetNumChildren(), 2);
  ASSERT_EQ(bravo.GetNumChildren(), 1);
  CMapOb& aspen = *alfa.GetChild(0);
  CMapOb& birch = *alfa.GetChild(1);
  CMapOb& cedar = *bravo.GetChild(0);
  EXPECT_EQ(vumatest::Utf8(aspen.GetName()), "Aspen");
  EXPECT_EQ(vumatest::Utf8(aspen.GetArea().GetAreasStr()), "1 3");
  EXPECT_EQ(vumatest::Utf8(birch.GetArea().GetAreasStr()), "1 7");
  EXPECT_EQ(vumatest::Utf8(cedar.GetArea().GetAreasStr()), "2 3");
  EXPECT_EQ(cedar.GetParent(), &bravo);
  EXPECT_EQ(cedar.GetLevel(), 2);
  CMapOb& uncoded = *map.GetChild(2);
  EXPECT_EQ(vumatest::Utf8(uncoded.GetName()), "feature 6");
  EXPECT_EQ(vumatest::Utf8(uncoded.GetArea().GetAreasStr()), "3");
  ASSERT_EQ(uncoded.GetNumChildren(), 1);
  EXPECT_EQ(vumatest::Utf8(uncoded.GetChild(0)->GetName()), "Codeless");
  EXPECT_EQ(vumatest::Utf8(uncoded.GetChild(0)->GetArea().GetAreasStr()), "3 5");

  // Closing and repeated points dropped, four decimals kept, the hole after its outer ring,
  // the two features of Aspen one area.
  ASSERT_EQ(cedar.GetNumPolygons(), 2);
  ExpectPoints(*cedar.GetPoly(0), {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, false);
  ExpectPoints(*cedar.GetPoly(1), {{1, 1}, {2, 1}, {2, 2}, {1, 2}}, true);
  ASSERT_EQ(birch.GetNumPolygons(), 2);
  ExpectPoints(*birch.GetPoly(1), {{13, 0}, {13, 1}, {14, 1}, {14, 0}}, false);
  ASSERT_EQ(aspen.GetNumPolygons(), 2);
  ExpectPoints(*aspen.GetPoly(0), {{20, 0}, {20, 1}, {21.1235f, 1}, {20.5f, 0}}, false);
  ExpectPoints(*aspen.GetPoly(1), {{30, 0}, {30, 1}, {31, 1}, {31, 0}}, false);
  EXPECT_EQ(aspen.GetBoundRectF().left, 20);
  EXPECT_EQ(aspen.GetBoundRectF().right, 31);
  EXPECT_EQ(aspen.GetBoundRectF().top, 1);

  EXPECT_EQ(r.report.features, 6);
  EXPECT_EQ(r.report.withoutGeometry.count, 1);
  EXPECT_EQ(r.report.withoutGeometry.examples, std::vector<std::string>{"feature 5"});
  EXPECT_EQ(r.report.withoutCode.count, 1);
  EXPECT_EQ(r.report.polygons, 7);
  EXPECT_EQ(r.report.holes, 1);
  EXPECT_EQ(r.report.points, 28);
  EXPECT_EQ(r.report.droppedPoints, 1);
  EXPECT_EQ(r.report.areasPerLevel, (std::vector<int>{3, 4}));
  EXPECT_EQ(r.report.conflictingValues.count, 1);

  // Variables: every numeric field but the code's; decimals the fewest that write the values,
  // at most six; the null a missing value; Aspen's first value kept.
  CVUMAData& data = *r.data;
  ASSERT_EQ(data.GetNumVars(), 3);
  EXPECT_EQ(vumatest::Utf8(data.GetVarName(0)), "POP");
  EXPECT_EQ(vumatest::Utf8(data.GetVarName(1)), "RATE");
  EXPECT_EQ(vumatest::Utf8(data.GetVarName(2)), "SHARE");
  EXPECT_EQ(data.GetVarDecs(0), 0);
  EXPECT_EQ(data.GetVarDecs(1), 2);
  EXPECT_EQ(data.GetVarDecs(2), 6);
  EXPECT_EQ(data.GetNumDataLevels(), 2);
  ASSERT_EQ(data.GetNumAreas(), 4);
  const double expected[4][3] = {
      {100, 1.5, 0.5}, {200, NO_VALUE, 0.333333}, {300, 0.25, 0.1}, {1, 1, 1}};
  for (int a = 0; a < 4; ++a) {
    for (int v = 0; v < 3; ++v)
      EXPECT_EQ(data.GetAreaData(a).GetValue(v), expected[a][v]) << "area " << a << " var " << v;
  }
  EXPECT_EQ(aspen.GetAreaData(), &data.GetAreaData(0));
  EXPECT_EQ(r.report.missing, (std::vector<long long>{0, 1, 0}));
  ASSERT_EQ(r.numbered.size(), 2u);
  EXPECT_EQ(r.numbered[1].value, "B");
  EXPECT_EQ(r.numbered[1].code, 2);
}

TEST_P(SourceImport, WrittenFilesReadBackTheSame) {
  ImportResult r = vuma::import::Import(Source(), CountyLevels());
  vuma::import::Outputs out;
  out.map = dir.Path("out.map");
  out.compiled = dir.Path("out.mpc");
  out.data = dir.Path("out.mdf");
  out.codes = dir.Path("out.codes.tsv");
  vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, out, {});

  using vumatest::TreeDifference;
  const unsigned all = vumatest::kMapPoints | vumatest::kMapBounds | vumatest::kDrawing;
  CVUMAMap text;
  ASSERT_EQ(text.Build(CString(out.map), 0, 0), 1);
  EXPECT_EQ(vumatest::HeaderDifference(*r.map, text), "");
  EXPECT_EQ(TreeDifference(*r.map, text, all | vumatest::kHolesLast), "");
  CVUMAMap compiled;
  ASSERT_EQ(compiled.Build(CString(out.compiled), 1, 0), 1);
  EXPECT_EQ(vumatest::HeaderDifference(*r.map, compiled), "");
  EXPECT_EQ(TreeDifference(*r.map, compiled, all), "");

  CVUMAMap dataMap;
  CVUMAData back;
  back.m_pMap = &dataMap;
  ASSERT_EQ(back.Build(CString(out.data), 1, 1), 1) << vumatest::Utf8(back.GetError());
  EXPECT_FALSE(back.IsTextMapUsed());
  EXPECT_EQ(TreeDifference(*r.map, dataMap, vumatest::kDrawing), "");
  ASSERT_EQ(back.GetNumVars(), r.data->GetNumVars());
  ASSERT_EQ(back.GetNumAreas(), r.data->GetNumAreas());
  for (int v = 0; v < back.GetNumVars(); ++v) {
    EXPECT_EQ(back.GetVarName(v), r.data->GetVarName(v));
    EXPECT_EQ(back.GetVarDecs(v), r.data->GetVarDecs(v));
  }
  for (int a = 0; a < back.GetNumAreas(); ++a)
    EXPECT_TRUE(back.GetAreaData(a) == r.data->GetAreaData(a)) << "record " << a;
  EXPECT_EQ(vumatest::ReadFile(out.codes), "level\tparent codes\tvalue\tcode\n1\t\tA\t1\n1\t\tB\t2\n");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SourceImport,
    ::testing::Values(SourceCase{"GeoJSON", "GeoJSON", "counties.geojson", 4326, false, 1},
                      SourceCase{"ShapefileProjected", "ESRI Shapefile", "counties.shp", 32618,
                                 false, 0},
                      SourceCase{"GeoPackage", "GPKG", "counties.gpkg", 4326, false, 1},
                      SourceCase{"GmlLatitudeFirst", "GML", "counties.gml", 4326, true, 1}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// One level coded by a field of each kind, or by the feature order.
struct CodeCase {
  const char* name;
  OGRFieldType type;
  std::vector<importtest::Value> values;  // one feature each
  bool byOrder;
  std::vector<long> codes;  // the areas' codes in feature order
  // The identifiers kept (text=code), and why the level was numbered (part of the report's
  // line); empty: none.
  std::vector<std::string> kept = {};
  std::string why = "";
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class CodeImport : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodeImport, GivesTheCodes) {
  const CodeCase& c = GetParam();
  TempDir dir;
  importtest::Layer layer;
  layer.fields = {{"K", c.type}};
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    const int x = static_cast<int>(i) * 2;
    layer.features.push_back({"POLYGON ((" + std::to_string(x) + " 0," + std::to_string(x) +
                                  " 1," + std::to_string(x + 1) + " 1," + std::to_string(x) + " 0))",
                              {c.values[i]}});
  }
  const std::string path = dir.Path("k.geojson");
  importtest::WriteSource("GeoJSON", path, layer);
  ImportOptions o;
  if (!c.byOrder) o.codeField = "K";
  const ImportResult r = vuma::import::Import(path, o);
  // Each feature's area, found by where its ring starts.
  for (std::size_t i = 0; i < c.codes.size(); ++i) {
    const float x = static_cast<float>(i * 2);
    const CMapOb* found = nullptr;
    for (int a = 0; a < r.map->GetNumChildren(); ++a) {
      const CMapOb* area = r.map->GetChild(a);
      for (int p = 0; p < area->GetNumPolygons(); ++p) {
        if (area->GetPoly(p)->GetPointF(0).x == x) found = area;
      }
    }
    ASSERT_NE(found, nullptr) << "feature " << i + 1;
    EXPECT_EQ(found->GetArea().GetCode(0), c.codes[i]) << "feature " << i + 1;
  }
  if (!c.kept.empty()) {
    std::vector<std::string> kept;
    for (const auto& n : r.numbered) kept.push_back(n.value + "=" + std::to_string(n.code));
    EXPECT_EQ(kept, c.kept);
  }
  if (!c.why.empty()) {
    ASSERT_EQ(r.report.numberedLevels.size(), 1u);
    EXPECT_NE(r.report.numberedLevels[0].find(c.why), std::string::npos)
        << r.report.numberedLevels[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CodeImport,
    ::testing::Values(
        CodeCase{"Integers", OFTInteger, {Int(37), Int(-5), Int(0)}, false, {37, -5, 0}},
        CodeCase{"WholeReals", OFTReal, {Real(37001), Real(37003)}, false, {37001, 37003}},
        CodeCase{"RealsByValue", OFTReal, {Real(10.25), Real(2.5), Real(-1)}, false, {3, 2, 1}},
        CodeCase{"TextsByBytes", OFTString, {Text("b"), Text("10"), Text("2"), Text("b")}, false,
                 {3, 1, 2, 3}},
        CodeCase{"IntegersTooLarge", OFTInteger64, {Int(5000000000LL), Int(7)}, false, {2, 1}},
        CodeCase{"NoCodeSwallowed", OFTInteger, {Int(-99999999), Int(3)}, false, {1, 2}},
        CodeCase{"FeatureOrder", OFTString, {Text("x"), Text("y")}, true, {1, 2}},
        CodeCase{"DigitTextsAreTheirNumbers", OFTString, {Text("01001"), Text("06"), Text("06")},
                 false, {1001, 6, 6}, {"01001=1001", "06=6"}},
        CodeCase{"DigitTextsGivingOneNumber", OFTString, {Text("1001"), Text("01001")}, false,
                 {2, 1}, {}, "'1001' and '01001' give the same number"},
        CodeCase{"DigitTextTooLarge", OFTString, {Text("7"), Text("99999999999")}, false,
                 {1, 2}, {}, "'99999999999' is too large"},
        CodeCase{"DigitTextsAndOthers", OFTString, {Text("12"), Text("X")}, false, {1, 2}, {},
                 "digit texts such as '12' and others such as 'X'"},
        CodeCase{"MissingCodesAfterTheHighest", OFTInteger, {Null(), Int(4), Null()}, false,
                 {5, 4, 6}},
        CodeCase{"MissingTextCode", OFTString, {Text("b"), Null()}, false, {1, 2}}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return info.param.name; });

TEST(SourceImportNumbering, NumbersTextsWithinTheirParent) {
  TempDir dir;
  importtest::Layer layer;
  layer.fields = {{"S", OFTString}, {"C", OFTString}};
  layer.features = {{"POLYGON ((0 0,0 1,1 1,0 0))", {Text("A"), Text("y")}},
                    {"POLYGON ((2 0,2 1,3 1,2 0))", {Text("B"), Text("x")}},
                    {"POLYGON ((4 0,4 1,5 1,4 0))", {Text("A"), Text("x")}}};
  importtest::WriteSource("GeoJSON", dir.Path("s.geojson"), layer);
  ImportOptions o;
  o.levels = vuma::import::ParseLevels("S,C");
  const ImportResult r = vuma::import::Import(dir.Path("s.geojson"), o);
  std::vector<std::string> codes;
  for (CMapOb* area : vuma::AreasAtLevel(r.map.get(), 2))
    codes.push_back(vumatest::Utf8(area->GetArea().GetAreasStr()) + " " + vumatest::Utf8(area->GetName()));
  EXPECT_EQ(codes, (std::vector<std::string>{"1 1 x", "1 2 y", "2 1 x"}));
  EXPECT_EQ(r.numbered.size(), 5u);
}

TEST(SourceImportReport, SkipsCountsAndKeepsWhatItCan) {
  TempDir dir;
  importtest::Layer layer;
  layer.fields = {{"ID", OFTInteger}};
  layer.features = {
      {"POLYGON ((0 0,0 2,2 0,2 2,0 0))", {Int(1)}},  // a bow tie: invalid, kept
      {"POLYGON ((5 0,5 1,5 0,5 0))", {Int(2)}},      // two distinct points: dropped
      {"LINESTRING (0 0,1 1)", {Int(3)}},
      {"POLYGON EMPTY", {Int(4)}},
      {"POLYGON ((8 0,8 1,9 1,8 0))", {Null()}},
  };
  importtest::WriteSource("GeoJSON", dir.Path("bad.geojson"), layer);
  ImportOptions o;
  o.codeField = "ID";
  const ImportResult r = vuma::import::Import(dir.Path("bad.geojson"), o);
  const vuma::import::ImportReport& rep = r.report;
  // The area whose ring collapsed keeps its place and its record, drawn by no polygon; the
  // feature without a code is an area of its own, after the highest code.
  ASSERT_EQ(r.map->GetNumChildren(), 3);
  const CMapOb& collapsed = *r.map->GetChild(1);
  EXPECT_EQ(collapsed.GetArea().GetCode(0), 2);
  EXPECT_EQ(collapsed.GetNumPolygons(), 0);
  EXPECT_NE(collapsed.GetAreaData(), nullptr);
  EXPECT_EQ(r.map->GetChild(2)->GetArea().GetCode(0), 3);
  EXPECT_EQ(vumatest::Utf8(r.map->GetChild(2)->GetName()), "feature 5");
  EXPECT_EQ(r.data->GetNumAreas(), 3);
  // The collapsed ring is invalid too, besides being dropped.
  EXPECT_EQ(rep.invalid.count, 2);
  ASSERT_EQ(rep.invalid.examples.size(), 2u);
  EXPECT_NE(rep.invalid.examples[0].find("feature 1: "), std::string::npos);
  EXPECT_NE(rep.invalid.examples[0].find("elf-intersection"), std::string::npos);
  EXPECT_EQ(rep.droppedRings.examples,
            std::vector<std::string>{"feature 2: 1 ring (fewer than 3 distinct points)"});
  EXPECT_EQ(rep.areasWithoutRings.count, 1);
  EXPECT_EQ(rep.notPolygons.examples, std::vector<std::string>{"feature 3 (LINESTRING)"});
  EXPECT_EQ(rep.withoutGeometry.examples, std::vector<std::string>{"feature 4"});
  EXPECT_EQ(rep.withoutCode.examples, std::vector<std::string>{"feature 5 (ID)"});
  const std::string text = vuma::import::ReportText(rep);
  for (const char* line : {"features      5\n", "invalid       2 (e.g. feature 1: ",
                           "not polygons  1 (e.g. feature 3 (LINESTRING)), skipped\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
}

TEST(SourceImportProjection, ProjectsToTheGivenSystem) {
  TempDir dir;
  importtest::Layer layer;
  layer.fields = {{"ID", OFTInteger}};
  layer.features = {{"POLYGON ((10 0,10 1,11 1,11 0,10 0))", {Int(1)}}};
  importtest::WriteSource("GeoJSON", dir.Path("p.geojson"), layer);
  ImportOptions o;
  o.project = "EPSG:3857";
  const ImportResult r = vuma::import::Import(dir.Path("p.geojson"), o);
  EXPECT_EQ(r.report.coordinates, Coordinates::kProjected);
  EXPECT_EQ(r.map->IsLongLat(), 0);
  const tagVUMAPOINTF p = r.map->GetChild(0)->GetPoly(0)->GetPointF(0);
  // 10 degrees east on the equator in web mercator metres; a float holds them to 1/8 m.
  EXPECT_NEAR(p.x, 1113194.9079, 0.125);
  EXPECT_NEAR(p.y, 0.0, 0.125);
  EXPECT_NE(r.report.targetCrs.find("EPSG:3857"), std::string::npos) << r.report.targetCrs;
  // The system is kept for the hosts as WKT; a map of longitudes and latitudes keeps none.
  EXPECT_NE(r.report.targetWkt.find("PROJCRS[\"WGS 84 / Pseudo-Mercator\""), std::string::npos)
      << r.report.targetWkt;
  EXPECT_TRUE(vuma::import::Import(dir.Path("p.geojson"), ImportOptions()).report.targetWkt.empty());
}

struct ErrorCase {
  const char* name;
  std::function<void(ImportOptions&)> set;
  bool withoutCrs;
  const char* message;  // a part of what() that says what is wrong
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class SourceImportError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SourceImportError, SaysWhatIsWrong) {
  const ErrorCase& c = GetParam();
  TempDir dir;
  importtest::Layer layer = Counties(c.withoutCrs ? 0 : 4326);
  importtest::WriteSource("ESRI Shapefile", dir.Path("c.shp"), layer);
  ImportOptions o = CountyLevels();
  c.set(o);
  try {
    vuma::import::Import(dir.Path("c.shp"), o);
    ADD_FAILURE() << "no error";
  } catch (const ImportError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceImportError,
    ::testing::Values(
        ErrorCase{"UnknownField", [](ImportOptions& o) { o.nameField = "NOPE"; }, false,
                  "no field 'NOPE' (its fields: STATE, STATE_NAME, COUNTY, NAME, POP, RATE, SHARE)"},
        ErrorCase{"UnknownLayer", [](ImportOptions& o) { o.layer = "nope"; }, false,
                  "no layer 'nope' (its layers: c)"},
        ErrorCase{"TextVariable", [](ImportOptions& o) { o.vars = {"NAME"}; }, false,
                  "the field NAME is not numeric (String)"},
        ErrorCase{"UnknownSystem", [](ImportOptions& o) { o.project = "EPSG:999999"; }, false,
                  "--project 'EPSG:999999' is not a coordinate system PROJ knows"},
        ErrorCase{"ProjectWithoutSystem", [](ImportOptions& o) { o.project = "EPSG:3857"; },
                  true, "declares no coordinate system"},
        ErrorCase{"CodeWithLevels", [](ImportOptions& o) { o.codeField = "POP"; }, false,
                  "--code goes without --levels"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(SourceImportErrors, RefusesWhatIsNoPolygonSource) {
  TempDir dir;
  EXPECT_THROW(vuma::import::Import(dir.Write("x.txt", "not a map\n"), {}), ImportError);
  importtest::Layer points;
  points.fields = {{"ID", OFTInteger}};
  points.features = {{"POINT (1 2)", {Int(1)}}};
  importtest::WriteSource("GeoJSON", dir.Path("p.geojson"), points);
  try {
    vuma::import::Import(dir.Path("p.geojson"), {});
    ADD_FAILURE() << "no error";
  } catch (const ImportError& e) {
    EXPECT_NE(std::string(e.what()).find("gives no polygon (1 features, 0 without geometry, 1 not "
                                         "polygons"),
              std::string::npos)
        << e.what();
  }
}

TEST(SourceImportErrors, ATruncatedShapefileFailsWithTheReadersReason) {
  TempDir dir;
  importtest::WriteSource("ESRI Shapefile", dir.Path("c.shp"), Counties(4326));
  const auto size = std::filesystem::file_size(dir.Path("c.shp"));
  std::filesystem::resize_file(dir.Path("c.shp"), size - 24);
  try {
    const ImportResult r = vuma::import::Import(dir.Path("c.shp"), CountyLevels());
    ADD_FAILURE() << "imported " << r.report.features << " features";
  } catch (const ImportError& e) {
    EXPECT_NE(std::string(e.what()).find(": cannot read feature"), std::string::npos) << e.what();
  }
}

// The last 24 bytes hold the end of feature 6, the area without a code.
TEST(SourceImportErrors, KeepingGoingLeavesOutTheFeaturesTheReaderCannotRead) {
  TempDir dir;
  importtest::WriteSource("ESRI Shapefile", dir.Path("c.shp"), Counties(4326));
  const auto size = std::filesystem::file_size(dir.Path("c.shp"));
  std::filesystem::resize_file(dir.Path("c.shp"), size - 24);
  ImportOptions o = CountyLevels();
  o.keepGoing = true;
  const ImportResult r = vuma::import::Import(dir.Path("c.shp"), o);
  EXPECT_EQ(r.report.features, 6);
  EXPECT_EQ(r.report.unreadable.count, 1);
  EXPECT_EQ(r.report.unreadable.examples, std::vector<std::string>{"feature 6"});
  EXPECT_NE(r.report.unreadableReason.find("Error in fread()"), std::string::npos)
      << r.report.unreadableReason;
  EXPECT_EQ(r.report.withoutGeometry.count, 1);
  EXPECT_EQ(r.report.withoutCode.count, 0);
  EXPECT_EQ(r.report.polygons, 6);
  EXPECT_EQ(r.report.areasPerLevel, (std::vector<int>{2, 3}));
  EXPECT_EQ(r.data->GetNumAreas(), 3);
  const std::string text = vuma::import::ReportText(r.report);
  EXPECT_NE(text.find("unreadable    1 (e.g. feature 6), left out (the reader: " +
                      r.report.unreadableReason + ")\n"),
            std::string::npos)
      << text;
}

// A .dbf cut after its first record: the reader stops at feature 2, though the layer says it
// has 6 features.
TEST(SourceImportErrors, KeepingGoingOverAReaderThatStopsLeavesOutTheRestOfTheLayer) {
  TempDir dir;
  importtest::WriteSource("ESRI Shapefile", dir.Path("c.shp"), Counties(4326));
  const auto size = std::filesystem::file_size(dir.Path("c.dbf"));
  const auto record = (size - 1 - 257) / 6;  // after the header of 7 fields, before the end mark
  std::filesystem::resize_file(dir.Path("c.dbf"), 257 + record);
  ImportOptions o = CountyLevels();
  try {
    const ImportResult r = vuma::import::Import(dir.Path("c.shp"), o);
    ADD_FAILURE() << "imported " << r.report.features << " features";
  } catch (const ImportError& e) {
    EXPECT_NE(std::string(e.what()).find("c.shp: reading failed after feature 1: "),
              std::string::npos)
        << e.what();
  }
  o.keepGoing = true;
  const ImportResult r = vuma::import::Import(dir.Path("c.shp"), o);
  EXPECT_EQ(r.report.features, 6);
  EXPECT_EQ(r.report.unreadable.count, 5);
  EXPECT_EQ(r.report.unreadable.examples,
            (std::vector<std::string>{"feature 2", "feature 3", "feature 4"}));
  EXPECT_FALSE(r.report.unreadableReason.empty());
  EXPECT_EQ(r.report.withoutGeometry.count, 0);
  EXPECT_EQ(r.report.areasPerLevel, (std::vector<int>{1, 1}));
}

TEST(SourceImportErrors, KeepingGoingOverEveryFeatureStillGivesNoPolygon) {
  TempDir dir;
  importtest::WriteSource("ESRI Shapefile", dir.Path("c.shp"), Counties(4326));
  std::filesystem::resize_file(dir.Path("c.shp"), 100);  // the header alone
  ImportOptions o = CountyLevels();
  o.keepGoing = true;
  try {
    const ImportResult r = vuma::import::Import(dir.Path("c.shp"), o);
    ADD_FAILURE() << "imported " << r.report.features << " features";
  } catch (const ImportError& e) {
    EXPECT_NE(std::string(e.what()).find("gives no polygon (6 features, 0 without geometry, 0 not "
                                         "polygons, 6 unreadable)"),
              std::string::npos)
        << e.what();
  }
}

// A pipe would block the open until a writer comes: a writer comes and goes every second,
// so that a reader that waits fails the test instead of hanging it.
TEST(SourceImportErrors, ReadsOnlyRegularFilesAndFolders) {
  TempDir dir;
  const std::string fifo = dir.Path("pipe.geojson");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread writer([&fifo, &done] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  });
  const struct {
    std::string source;
    const char* message;
  } cases[] = {
      {fifo, "is a pipe, not a regular file or a folder"},
      {"/vsicurl/http://127.0.0.1:9/c.geojson", "names one of GDAL's virtual file systems"},
      {"/vsimem/c.geojson", "names one of GDAL's virtual file systems"},
  };
  for (const auto& c : cases) {
    try {
      vuma::import::Import(c.source, CountyLevels());
      ADD_FAILURE() << "taken: " << c.source;
    } catch (const ImportError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_FALSE(vuma::import::ProbeSource(c.source).has_value()) << c.source;
  }
  done = true;
  writer.join();
}

TEST(SourceImportCancel, StopsWhenTheCallbackSaysSo) {
  TempDir dir;
  importtest::WriteSource("GeoJSON", dir.Path("c.geojson"), Counties(4326));
  ImportOptions o = CountyLevels();
  long long calls = 0;
  o.progress = [&calls](long long, long long total) {
    EXPECT_EQ(total, 6);
    return ++calls < 2;
  };
  EXPECT_THROW(vuma::import::Import(dir.Path("c.geojson"), o), vuma::import::Cancelled);
  EXPECT_EQ(calls, 2);
}

// Writing fails, or is cancelled, half way: every target keeps what it held and the folder
// holds nothing new.
TEST(SourceImportWrite, AFailureOrCancelLeavesEveryTargetAsItWas) {
  TempDir dir;
  importtest::WriteSource("GeoJSON", dir.Path("c.geojson"), Counties(4326));
  ImportResult r = vuma::import::Import(dir.Path("c.geojson"), CountyLevels());
  vuma::import::Outputs out;
  out.map = dir.Path("out.map");
  out.data = dir.Path("out.mdf");
  out.codes = dir.Path("out.codes.tsv");
  for (const std::string& f : vuma::import::OutputFiles(*r.map, r.data.get(), out))
    vumatest::WriteFile(f, "earlier\n");
  const std::set<std::string> entries = dir.Entries();
  long long total = 0;
  {
    TempDir reference;
    vuma::import::Outputs ref;
    ref.map = reference.Path("out.map");
    ref.data = reference.Path("out.mdf");
    ref.codes = reference.Path("out.codes.tsv");
    vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, ref, {});
    for (const std::string& f : vuma::import::OutputFiles(*r.map, r.data.get(), ref))
      total += static_cast<long long>(vumatest::ReadFile(f).size());
  }
  const auto expectUnchanged = [&] {
    for (const std::string& f : vuma::import::OutputFiles(*r.map, r.data.get(), out))
      EXPECT_EQ(vumatest::ReadFile(f), "earlier\n") << f;
    EXPECT_EQ(dir.Entries(), entries);
  };
  for (const long long bytes : {0LL, total / 2, total - 1}) {
    SCOPED_TRACE("writes fail after " + std::to_string(bytes) + " bytes");
    vumatest::FailingWrites failing(bytes);
    EXPECT_THROW(vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, out, {}),
                 ImportError);
    expectUnchanged();
  }
  for (const long long stopAt : {0LL, 1LL, 3LL}) {
    SCOPED_TRACE("cancelled after " + std::to_string(stopAt) + " files");
    EXPECT_THROW(vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, out,
                                            [stopAt](long long done, long long) {
                                              return done < stopAt;
                                            }),
                 vuma::import::Cancelled);
    expectUnchanged();
  }
  // The last target turns into a folder after every check, so that its move fails: the
  // targets already replaced get their old files back.
  EXPECT_THROW(vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, out,
                                          [&](long long done, long long total) {
                                            if (done == total) {
                                              std::filesystem::remove(out.data);
                                              std::filesystem::create_directory(out.data);
                                            }
                                            return true;
                                          }),
               ImportError);
  EXPECT_TRUE(std::filesystem::is_directory(out.data));
  std::filesystem::remove(out.data);
  vumatest::WriteFile(out.data, "earlier\n");
  expectUnchanged();
  // A target that is a folder is found before anything is written.
  std::filesystem::remove(out.data);
  std::filesystem::create_directory(out.data);
  EXPECT_THROW(vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, out, {}), ImportError);
  std::filesystem::remove(out.data);
  vumatest::WriteFile(out.data, "earlier\n");
  expectUnchanged();
  vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, out, {});
  EXPECT_EQ(vumatest::ReadFile(out.map).rfind("[Map]\n", 0), 0u);
  EXPECT_EQ(dir.Entries(), entries);
}

// A real field's declared precision caps its decimals; without one the values decide, up to
// six. FlatGeobuf keeps both the precision and the unrounded values.
TEST(SourceImportDecimals, AFieldsPrecisionCapsItsDecimals) {
  const struct {
    int precision;
    int decimals;
    double third;  // 1/3 as imported
  } cases[] = {{2, 2, 0.33}, {4, 4, 0.3333}, {0, 6, 0.333333}, {9, 6, 0.333333}};
  for (const auto& c : cases) {
    SCOPED_TRACE("precision " + std::to_string(c.precision));
    TempDir dir;
    importtest::Layer layer = Counties(4326);
    layer.fields[6].precision = c.precision;
    importtest::WriteSource("FlatGeobuf", dir.Path("c.fgb"), layer);
    ImportResult r = vuma::import::Import(dir.Path("c.fgb"), CountyLevels());
    ASSERT_EQ(r.data->GetNumVars(), 3);
    EXPECT_EQ(r.data->GetVarDecs(2), c.decimals);
    EXPECT_EQ(r.data->GetAreaData(1).GetValue(2), c.third);
    EXPECT_EQ(r.data->GetAreaData(2).GetValue(2), 0.1);
  }
}

// A target that is a link to a file on another file system (memory, where the machine has
// one) is replaced where the link leads, together with the other targets: none is left
// replaced while another fails.
TEST(SourceImportWrite, ReplacesAllTargetsWhenOneLinksToAnotherFileSystem) {
  TempDir dir;
  char templ[] = "/dev/shm/vumamap_test.XXXXXX";
  if (::mkdtemp(templ) == nullptr) GTEST_SKIP() << "no /dev/shm";
  const std::string other = templ;
  struct stat here {}, there {};
  ASSERT_EQ(::stat(dir.Dir().c_str(), &here), 0);
  ASSERT_EQ(::stat(other.c_str(), &there), 0);
  if (here.st_dev == there.st_dev) {
    std::filesystem::remove_all(other);
    GTEST_SKIP() << "/dev/shm is on the test folder's file system";
  }
  importtest::WriteSource("GeoJSON", dir.Path("c.geojson"), Counties(4326));
  ImportResult r = vuma::import::Import(dir.Path("c.geojson"), CountyLevels());
  vuma::import::Outputs out;
  out.map = dir.Path("out.map");
  out.codes = dir.Path("out.codes.tsv");
  out.data = dir.Path("out.mdf");
  const std::string real = other + "/real.mdf";
  vumatest::WriteFile(real, "earlier\n");
  std::filesystem::create_symlink(real, out.data);
  const std::vector<std::string> files = vuma::import::OutputFiles(*r.map, r.data.get(), out);
  ASSERT_GE(files.size(), 4u);  // map, codes, the data's compiled map, data
  std::set<std::string> entries{"c.geojson"};
  for (const std::string& f : files) {
    entries.insert(std::filesystem::path(f).filename().string());
    if (f != out.data) vumatest::WriteFile(f, "earlier\n");
  }

  EXPECT_NO_THROW(vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, out, {}));
  EXPECT_TRUE(std::filesystem::is_symlink(out.data));
  for (const std::string& f : files) EXPECT_NE(vumatest::ReadFile(f), "earlier\n") << f;
  EXPECT_EQ(vumatest::ReadFile(out.map).rfind("[Map]\n", 0), 0u);
  EXPECT_EQ(dir.Entries(), entries);
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(other))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, std::set<std::string>{"real.mdf"});
  std::filesystem::remove_all(other);
}

// A replaced target keeps its permissions, and a scratch folder that an ended process left
// beside the targets goes with the next write there, while one of a running process stays.
TEST(SourceImportWrite, KeepsPermissionsAndRemovesAbandonedScratch) {
  TempDir dir;
  importtest::WriteSource("GeoJSON", dir.Path("c.geojson"), Counties(4326));
  ImportResult r = vuma::import::Import(dir.Path("c.geojson"), CountyLevels());
  vuma::import::Outputs out;
  out.map = dir.Path("out.map");
  vumatest::WriteFile(out.map, "earlier\n");
  ASSERT_EQ(::chmod(out.map.c_str(), 0640), 0);

  // A process that has ended: a child reaped at once. Process 1 runs.
  const pid_t ended = ::fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string abandoned = dir.Path(".vumamap-" + std::to_string(ended) + "-0");
  const std::string running = dir.Path(".vumamap-1-0");
  for (const std::string& folder : {abandoned, running}) {
    std::filesystem::create_directory(folder);
    vumatest::WriteFile(folder + "/out.map", "half written\n");
  }

  vuma::import::WriteOutputs(*r.map, r.data.get(), r.numbered, out, {});
  EXPECT_EQ(vumatest::ReadFile(out.map).rfind("[Map]\n", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(out.map.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_FALSE(std::filesystem::exists(abandoned));
  EXPECT_TRUE(std::filesystem::exists(running + "/out.map"));
}

}  // namespace
