// Test helpers of the import component: small vector sources written by OGR itself in any of
// its formats, with their fields, values and coordinate system.
#pragma once

#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <string>
#include <vector>

namespace importtest {

struct Value {
  enum Kind { kNull, kInt, kReal, kText } kind = kNull;
  long long i = 0;
  double d = 0;
  std::string s;
};
inline Value Null() { return {}; }
inline Value Int(long long v) { return {Value::kInt, v, 0, ""}; }
inline Value Real(double v) { return {Value::kReal, 0, v, ""}; }
inline Value Text(const std::string& v) { return {Value::kText, 0, 0, v}; }

struct Field {
  std::string name;
  OGRFieldType type;
  int width = 0;
  int precision = 0;
};

struct Feature {
  std::string wkt;  // longitude first; empty: no geometry
  std::vector<Value> values;
};

struct Layer {
  std::string name = "areas";
  int epsg = 4326;  // 0: no coordinate system
  OGRwkbGeometryType type = wkbUnknown;
  std::vector<Field> fields;
  std::vector<Feature> features;
};

// Writes the layer to `path` with the OGR driver of that name and its creation options.
inline void WriteSource(const std::string& driverName, const std::string& path, const Layer& layer,
                        const std::vector<std::string>& options = {}) {
  GDALAllRegister();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName.c_str());
  ASSERT_NE(driver, nullptr) << driverName;
  std::vector<const char*> list;
  for (const std::string& o : options) list.push_back(o.c_str());
  list.push_back(nullptr);
  GDALDatasetUniquePtr ds(
      driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, const_cast<char**>(list.data())));
  ASSERT_TRUE(ds) << path;
  OGRSpatialReference srs;
  if (layer.epsg != 0) {
    ASSERT_EQ(srs.importFromEPSG(layer.epsg), OGRERR_NONE);
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  }
  OGRLayer* out = ds->CreateLayer(layer.name.c_str(), layer.epsg != 0 ? &srs : nullptr,
                                  layer.type, nullptr);
  ASSERT_NE(out, nullptr);
  for (const Field& f : layer.fields) {
    OGRFieldDefn defn(f.name.c_str(), f.type);
    defn.SetWidth(f.width);
    defn.SetPrecision(f.precision);
    ASSERT_EQ(out->CreateField(&defn), OGRERR_NONE) << f.name;
  }
  for (const Feature& f : layer.features) {
    OGRFeature feature(out->GetLayerDefn());
    for (std::size_t i = 0; i < f.values.size(); ++i) {
      const Value& v = f.values[i];
      const int index = static_cast<int>(i);
      switch (v.kind) {
        case Value::kNull:
          feature.SetFieldNull(index);
          break;
        case Value::kInt:
          feature.SetField(index, static_cast<GIntBig>(v.i));
          break;
        case Value::kReal:
          feature.SetField(index, v.d);
          break;
        case Value::kText:
          feature.SetField(index, v.s.c_str());
          break;
      }
    }
    if (!f.wkt.empty()) {
      OGRGeometry* geometry = nullptr;
      ASSERT_EQ(OGRGeometryFactory::createFromWkt(f.wkt.c_str(), nullptr, &geometry), OGRERR_NONE)
          << f.wkt;
      feature.SetGeometryDirectly(geometry);
    }
    ASSERT_EQ(out->CreateFeature(&feature), OGRERR_NONE);
  }
}

}  // namespace importtest
