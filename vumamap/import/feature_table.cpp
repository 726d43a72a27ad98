// Features held in memory imported through an in-memory dataset of GDAL's, and areas as WKB.
#include "vumamap/import/feature_table.h"

#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>

#include "vumamap/import/internal/gdal_scope.h"
#include "vumamap/import/internal/import_dataset.h"

namespace vuma::import {

namespace {

OGRFieldType FieldType(FeatureColumn::Type type) {
  switch (type) {
    case FeatureColumn::Type::kInteger:
      return OFTInteger64;
    case FeatureColumn::Type::kReal:
      return OFTReal;
    case FeatureColumn::Type::kText:
      break;
  }
  return OFTString;
}

std::size_t ColumnSize(const FeatureColumn& c) {
  switch (c.type) {
    case FeatureColumn::Type::kInteger:
      return c.integers.size();
    case FeatureColumn::Type::kReal:
      return c.reals.size();
    case FeatureColumn::Type::kText:
      break;
  }
  return c.texts.size();
}

void CheckTable(const FeatureTable& table) {
  for (const FeatureColumn& c : table.columns) {
    if (ColumnSize(c) != table.wkb.size() ||
        (!c.nulls.empty() && c.nulls.size() != table.wkb.size()))
      throw ImportError("the column " + c.name + " has not one value per feature",
                        ErrorKind::kSetting);
  }
}

OGRLayer* CreateLayer(GDALDataset& ds, const FeatureTable& table) {
  OGRSpatialReference srs;
  if (!table.crs.empty()) {
    if (srs.SetFromUserInput(table.crs.c_str()) != OGRERR_NONE)
      throw ImportError("unknown coordinate system: " + table.crs, ErrorKind::kSetting);
    // The geometries give x before y, whatever order the system's authority names.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  }
  OGRLayer* layer =
      ds.CreateLayer(table.name.c_str(), table.crs.empty() ? nullptr : &srs, wkbUnknown, nullptr);
  if (!layer) throw ImportError("cannot make a layer of the features");
  for (const FeatureColumn& c : table.columns) {
    OGRFieldDefn field(c.name.c_str(), FieldType(c.type));
    if (layer->CreateField(&field) != OGRERR_NONE)
      throw ImportError("cannot make the field " + c.name);
  }
  return layer;
}

void SetField(OGRFeature& feature, int index, const FeatureColumn& c, std::size_t row) {
  if (!c.nulls.empty() && c.nulls[row]) return;
  switch (c.type) {
    case FeatureColumn::Type::kInteger:
      feature.SetField(index, static_cast<GIntBig>(c.integers[row]));
      return;
    case FeatureColumn::Type::kReal:
      if (std::isfinite(c.reals[row])) feature.SetField(index, c.reals[row]);
      return;
    case FeatureColumn::Type::kText:
      feature.SetField(index, c.texts[row].c_str());
      return;
  }
}

void AddFeatures(OGRLayer& layer, const FeatureTable& table) {
  for (std::size_t row = 0; row < table.wkb.size(); ++row) {
    OGRFeature feature(layer.GetLayerDefn());
    for (std::size_t c = 0; c < table.columns.size(); ++c)
      SetField(feature, static_cast<int>(c), table.columns[c], row);
    const std::string& wkb = table.wkb[row];
    if (!wkb.empty()) {
      OGRGeometry* geometry = nullptr;
      if (OGRGeometryFactory::createFromWkb(wkb.data(), nullptr, &geometry, wkb.size()) !=
          OGRERR_NONE)
        throw ImportError("the geometry of feature " + std::to_string(row + 1) + " is no WKB",
                          ErrorKind::kSetting);
      feature.SetGeometryDirectly(geometry);
    }
    if (layer.CreateFeature(&feature) != OGRERR_NONE)
      throw ImportError("cannot hold feature " + std::to_string(row + 1));
  }
}

// The polygons of the area, or of the areas below it for one without its own.
void CollectPolygons(const CMapOb& area, std::vector<const CPolygon*>& out) {
  if (area.GetNumPolygons() > 0) {
    for (int i = 0; i < area.GetNumPolygons(); ++i) out.push_back(area.GetPoly(i));
    return;
  }
  for (int i = 0; i < area.GetNumChildren(); ++i) CollectPolygons(*area.GetChild(i), out);
}

std::unique_ptr<OGRPolygon> RingPolygon(const CPolygon& polygon) {
  auto ring = std::make_unique<OGRLinearRing>();
  ring->setNumPoints(polygon.GetSizeF() + 1, FALSE);
  for (int i = 0; i < polygon.GetSizeF(); ++i) {
    const tagVUMAPOINTF p = polygon.GetPointF(i);
    ring->setPoint(i, p.x, p.y);
  }
  const tagVUMAPOINTF first = polygon.GetPointF(0);
  ring->setPoint(polygon.GetSizeF(), first.x, first.y);
  auto result = std::make_unique<OGRPolygon>();
  result->addRingDirectly(ring.release());
  return result;
}

}  // namespace

ImportResult ImportFeatures(const FeatureTable& table, const ImportOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  internal::GdalScope gdal;
  CheckTable(table);
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("Memory");
  if (!memory) throw ImportError("GDAL has no Memory driver");
  GDALDatasetUniquePtr ds(memory->Create(table.name.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (!ds) throw ImportError(gdal.WithLastError("cannot hold the features in memory"));
  AddFeatures(*CreateLayer(*ds, table), table);
  return internal::ImportDataset(*ds, table.name, options, gdal, start);
}

std::string AreaWkb(const CMapOb& area) {
  std::vector<const CPolygon*> polygons;
  CollectPolygons(area, polygons);
  std::vector<OGRGeometry*> rings;
  bool holes = false;
  for (const CPolygon* p : polygons) {
    if (p->GetSizeF() < 3) continue;
    holes = holes || p->IsHole();
    rings.push_back(RingPolygon(*p).release());
  }
  if (rings.empty()) return std::string();
  std::unique_ptr<OGRGeometry> whole;
  if (holes) {
    // Each hole goes into the outer ring that holds it.
    int valid = 0;
    whole.reset(OGRGeometryFactory::organizePolygons(rings.data(), static_cast<int>(rings.size()),
                                                     &valid, nullptr));
  } else {
    auto multi = std::make_unique<OGRMultiPolygon>();
    for (OGRGeometry* ring : rings) multi->addGeometryDirectly(ring);
    whole = std::move(multi);
  }
  whole.reset(OGRGeometryFactory::forceToMultiPolygon(whole.release()));
  std::string wkb(static_cast<std::size_t>(whole->WkbSize()), '\0');
  whole->exportToWkb(wkbNDR, reinterpret_cast<unsigned char*>(wkb.data()));
  return wkb;
}

}  // namespace vuma::import
