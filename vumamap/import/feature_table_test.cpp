// Features held in memory imported as a source is, and areas given back as WKB: the tree,
// names, values and coordinates they make, holes kept in their outer rings, and the refusals.
#include "vumamap/import/feature_table.h"

#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>

namespace {

using vuma::import::AreaWkb;
using vuma::import::FeatureColumn;
using vuma::import::FeatureTable;
using vuma::import::ImportError;
using vuma::import::ImportFeatures;
using vuma::import::ImportOptions;

std::string Wkb(const char* wkt) {
  OGRGeometry* g = nullptr;
  EXPECT_EQ(OGRERR_NONE, OGRGeometryFactory::createFromWkt(wkt, nullptr, &g));
  std::unique_ptr<OGRGeometry> owned(g);
  std::string wkb(static_cast<std::size_t>(g->WkbSize()), '\0');
  g->exportToWkb(wkbNDR, reinterpret_cast<unsigned char*>(wkb.data()));
  return wkb;
}

std::unique_ptr<OGRGeometry> FromWkb(const std::string& wkb) {
  OGRGeometry* g = nullptr;
  EXPECT_EQ(OGRERR_NONE, OGRGeometryFactory::createFromWkb(wkb.data(), nullptr, &g, wkb.size()));
  return std::unique_ptr<OGRGeometry>(g);
}

// Two counties in longitudes and latitudes: one with a hole, one of two pieces, and a value
// missing.
FeatureTable Counties() {
  FeatureTable t;
  t.name = "counties";
  t.crs = "EPSG:4326";
  t.wkb = {Wkb("POLYGON ((0 0,0 4,4 4,4 0,0 0),(1 1,2 1,2 2,1 2,1 1))"),
           Wkb("MULTIPOLYGON (((10 0,10 2,12 2,12 0,10 0)),((13 0,13 1,14 1,14 0,13 0)))")};
  FeatureColumn code{"FIPS", FeatureColumn::Type::kInteger, {7, 3}, {}, {}, {}};
  FeatureColumn name{"NAME", FeatureColumn::Type::kText, {}, {}, {"Cedar", "Birch"}, {}};
  FeatureColumn rate{"RATE", FeatureColumn::Type::kReal, {}, {0.25, NAN}, {}, {}};
  t.columns = {code, name, rate};
  return t;
}

ImportOptions ByFips() {
  ImportOptions o;
  o.codeField = "FIPS";
  o.nameField = "NAME";
  return o;
}

TEST(FeatureTable, ImportsTheFeaturesAsASourcesLayer) {
  const auto result = ImportFeatures(Counties(), ByFips());
  ASSERT_EQ(1, result.data->GetNumVars());
  EXPECT_EQ("RATE", result.data->GetVarName(0).ToUtf8());
  EXPECT_EQ("counties", result.report.source);
  EXPECT_EQ(2, result.report.features);
  EXPECT_EQ(4, result.report.polygons);  // two outer rings, one hole, one more piece
  EXPECT_EQ(1, result.report.holes);
  EXPECT_TRUE(result.map->IsLongLat());
  ASSERT_EQ(2, result.map->GetNumChildren());
  // The areas in code order, each with its name and its value (or none).
  const CMapOb* birch = result.map->GetChild(0);
  const CMapOb* cedar = result.map->GetChild(1);
  EXPECT_EQ("Birch", birch->GetName().ToUtf8());
  EXPECT_EQ(3, birch->GetArea().GetCode(0));
  EXPECT_EQ(NO_VALUE, birch->GetAreaData()->GetValue(0));
  EXPECT_EQ("Cedar", cedar->GetName().ToUtf8());
  EXPECT_DOUBLE_EQ(0.25, cedar->GetAreaData()->GetValue(0));
}

TEST(FeatureTable, AnAreasWkbKeepsItsHoleInItsOuterRingAndItsPieces) {
  const auto result = ImportFeatures(Counties(), ByFips());
  const auto cedar = FromWkb(AreaWkb(*result.map->GetChild(1)));
  ASSERT_EQ(wkbMultiPolygon, wkbFlatten(cedar->getGeometryType()));
  const auto* multi = cedar->toMultiPolygon();
  ASSERT_EQ(1, multi->getNumGeometries());
  EXPECT_EQ(1, multi->getGeometryRef(0)->getNumInteriorRings());
  EXPECT_DOUBLE_EQ(15.0, multi->get_Area());
  const auto birch = FromWkb(AreaWkb(*result.map->GetChild(0)));
  EXPECT_EQ(2, birch->toMultiPolygon()->getNumGeometries());
  EXPECT_DOUBLE_EQ(5.0, birch->toMultiPolygon()->get_Area());
  // The whole map, an area without polygons of its own, gives its areas'.
  EXPECT_DOUBLE_EQ(20.0, FromWkb(AreaWkb(*result.map))->toMultiPolygon()->get_Area());
}

TEST(FeatureTable, RefusesWhatIsNoWkbAColumnOfAnotherLengthAndAnUnknownSystem) {
  FeatureTable bad = Counties();
  bad.wkb[1] = "not a geometry";
  EXPECT_THROW(ImportFeatures(bad, ByFips()), ImportError);
  FeatureTable ragged = Counties();
  ragged.columns[2].reals.pop_back();
  try {
    ImportFeatures(ragged, ByFips());
    ADD_FAILURE() << "no error";
  } catch (const ImportError& e) {
    EXPECT_STREQ("the column RATE has not one value per feature", e.what());
    EXPECT_EQ(vuma::ErrorKind::kSetting, e.Kind());
  }
  FeatureTable unknown = Counties();
  unknown.crs = "EPSG:999999";
  EXPECT_THROW(ImportFeatures(unknown, ByFips()), ImportError);
}

TEST(FeatureTable, NullsOfTextAndIntegersAreNoValues) {
  FeatureTable t = Counties();
  t.columns[1].nulls = {false, true};
  const auto result = ImportFeatures(t, ByFips());
  // A nameless area is named after its code, as an import names it.
  EXPECT_EQ("3", result.map->GetChild(0)->GetName().ToUtf8());
}

}  // namespace
