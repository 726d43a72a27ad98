// The import of a vector source: the layer read feature by feature through OGR, its rings and
// values gathered into areas, and the document and data built from them.
#include "vumamap/import/source_import.h"

#include <cpl_error.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "vumamap/import/internal/area_builder.h"
#include "vumamap/import/internal/coordinate_system.h"
#include "vumamap/import/internal/gdal_scope.h"
#include "vumamap/import/internal/import_dataset.h"
#include "vumamap/import/internal/imported_map.h"
#include "vumamap/import/internal/map_data_links.h"
#include "vumamap/import/internal/paths.h"
#include "vumamap/import/internal/ring_reader.h"
#include "vumamap/import/internal/validity_check.h"

namespace vuma::import {

using internal::AreaBuilder;
using internal::KeyKind;
using internal::LevelKeys;

ImportResult::ImportResult() = default;
ImportResult::~ImportResult() = default;
ImportResult::ImportResult(ImportResult&&) noexcept = default;
ImportResult& ImportResult::operator=(ImportResult&&) noexcept = default;

namespace {

constexpr int kMaxDecimals = 6;
constexpr long long kProgressEvery = 256;

// A text for a name in the map file: one line, without blanks around it.
std::string NameText(const char* text) {
  std::string name = text != nullptr ? text : "";
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool IsNumeric(OGRFieldType type) {
  return type == OFTInteger || type == OFTInteger64 || type == OFTReal;
}

std::string FieldList(const OGRFeatureDefn& defn) {
  std::string list;
  for (int i = 0; i < defn.GetFieldCount(); ++i)
    list += (i ? ", " : "") + std::string(defn.GetFieldDefn(i)->GetNameRef());
  return list.empty() ? "none" : list;
}

// The field's index, or ImportError naming the layer's fields.
int FieldIndex(const OGRFeatureDefn& defn, const std::string& name, const std::string& layer) {
  const int index = defn.GetFieldIndex(name.c_str());
  if (index < 0)
    throw ImportError("the layer " + layer + " has no field '" + name + "' (its fields: " +
                      FieldList(defn) + ")");
  return index;
}

// One level as the reading loop uses it.
struct LevelColumn {
  int codeIndex = -1;  // -1: the feature order
  int nameIndex = -1;
  KeyKind kind = KeyKind::kInteger;
};

// The key of a feature's value at a level, or false when the field is empty.
bool KeyOf(OGRFeature& feature, const LevelColumn& column, long long index, std::string& key) {
  if (column.codeIndex < 0) {
    key = internal::IntegerKey(index);
    return true;
  }
  if (!feature.IsFieldSetAndNotNull(column.codeIndex)) return false;
  switch (column.kind) {
    case KeyKind::kInteger:
      key = internal::IntegerKey(feature.GetFieldAsInteger64(column.codeIndex));
      return true;
    case KeyKind::kReal: {
      const double value = feature.GetFieldAsDouble(column.codeIndex);
      if (!std::isfinite(value)) return false;
      key = internal::RealKey(value);
      return true;
    }
    case KeyKind::kText:
      key = feature.GetFieldAsString(column.codeIndex);
      return key.find_first_not_of(" \t") != std::string::npos;
  }
  return false;
}

// The codes given so far to the texts of a categorical variable, from 1 in the order met.
struct CategoryCodes {
  std::map<std::string, int> codes;
  std::vector<std::string> texts;

  double CodeOf(const std::string& text) {
    const auto [it, added] = codes.emplace(text, static_cast<int>(texts.size()) + 1);
    if (added) texts.push_back(text);
    return it->second;
  }
};

double ValueOf(OGRFeature& feature, int index, OGRFieldType type, CategoryCodes* category) {
  if (!feature.IsFieldSetAndNotNull(index)) return NO_VALUE;
  if (category) {
    const std::string text = NameText(feature.GetFieldAsString(index));
    return text.empty() ? NO_VALUE : category->CodeOf(text);
  }
  const double value = type == OFTReal
                           ? feature.GetFieldAsDouble(index)
                           : static_cast<double>(feature.GetFieldAsInteger64(index));
  return std::isfinite(value) && value != NO_VALUE ? value : NO_VALUE;
}

// The variables' fields: those named, or every numeric field that gives no level's codes.
std::vector<int> VariableFields(const OGRFeatureDefn& defn, const ImportOptions& o,
                                const std::vector<LevelColumn>& columns,
                                const std::string& layer) {
  std::vector<int> fields;
  if (!o.vars.empty()) {
    for (const std::string& name : o.vars) {
      const int index = FieldIndex(defn, name, layer);
      const OGRFieldDefn* field = defn.GetFieldDefn(index);
      if (!IsNumeric(field->GetType()))
        throw ImportError("the field " + name + " is not numeric (" +
                          OGRFieldDefn::GetFieldTypeName(field->GetType()) + ")");
      fields.push_back(index);
    }
    return fields;
  }
  for (int i = 0; i < defn.GetFieldCount(); ++i) {
    bool isCode = false;
    for (const LevelColumn& c : columns) isCode = isCode || c.codeIndex == i;
    bool isCategory = false;
    for (const std::string& name : o.categories) isCategory = isCategory || name == defn.GetFieldDefn(i)->GetNameRef();
    if (!isCode && !isCategory && IsNumeric(defn.GetFieldDefn(i)->GetType())) fields.push_back(i);
  }
  return fields;
}

// The categorical variables' fields, after the others.
std::vector<int> CategoryFields(const OGRFeatureDefn& defn, const ImportOptions& o,
                                const std::vector<int>& varFields, const std::string& layer) {
  std::vector<int> fields;
  for (const std::string& name : o.categories) {
    const int index = FieldIndex(defn, name, layer);
    for (int f : varFields) {
      if (f == index) throw ImportError("the field " + name + " is both a variable and categories");
    }
    fields.push_back(index);
  }
  return fields;
}

OGRLayer* ChooseLayer(GDALDataset& ds, const std::string& name, const std::string& source) {
  if (ds.GetLayerCount() == 0) throw ImportError(source + " holds no layer");
  if (name.empty()) return ds.GetLayer(0);
  OGRLayer* layer = ds.GetLayerByName(name.c_str());
  if (layer == nullptr) {
    std::string names;
    for (int i = 0; i < ds.GetLayerCount(); ++i)
      names += (i ? ", " : "") + std::string(ds.GetLayer(i)->GetName());
    throw ImportError(source + " has no layer '" + name + "' (its layers: " + names + ")");
  }
  return layer;
}

std::string FeatureText(long long index) { return "feature " + std::to_string(index); }

// Copies a feature's rings into its area, its first names and its values.
void AddToArea(AreaBuilder::Area& area, bool isNew, internal::FeatureRings& rings,
               OGRFeature& feature, const std::vector<LevelColumn>& columns,
               const std::vector<int>& varFields, const std::vector<OGRFieldType>& varTypes,
               std::vector<CategoryCodes>& categories) {
  for (auto& p : rings.outer) area.outer.push_back(std::move(p));
  for (auto& p : rings.holes) area.holes.push_back(std::move(p));
  const int nameIndex = columns.back().nameIndex;
  if (nameIndex >= 0 && area.names.back().empty() && feature.IsFieldSetAndNotNull(nameIndex))
    area.names.back() = NameText(feature.GetFieldAsString(nameIndex));
  for (std::size_t v = 0; v < varFields.size(); ++v) {
    const std::size_t first = varFields.size() - categories.size();
    CategoryCodes* category = v >= first ? &categories[v - first] : nullptr;
    const double value = ValueOf(feature, varFields[v], varTypes[v], category);
    double& held = area.values[v];
    if (isNew || held == NO_VALUE)
      held = value;
    else if (value != NO_VALUE && value != held)
      area.conflict = true;
  }
}

// What reading the features needs to know of the layer: its levels and its variables.
struct LayerPlan {
  std::vector<LevelField> levels;
  std::vector<LevelColumn> columns;
  std::vector<LevelKeys> keys;
  std::vector<int> varFields;
  std::vector<OGRFieldType> varTypes;
  std::vector<int> maxDecimals;
  // The codes of the categorical variables, the last of varFields, as the features give them.
  mutable std::vector<CategoryCodes> categories;
};

// The source's format, layers and files, and the layer chosen.
OGRLayer& DescribeSource(GDALDataset& ds, const std::string& source, const ImportOptions& o,
                         ImportReport& report) {
  report.source = source;
  if (GDALDriver* driver = ds.GetDriver()) {
    const char* longName = driver->GetMetadataItem(GDAL_DMD_LONGNAME);
    report.driver = longName != nullptr ? longName : driver->GetDescription();
  }
  for (int i = 0; i < ds.GetLayerCount(); ++i) report.layers.push_back(ds.GetLayer(i)->GetName());
  if (char** files = ds.GetFileList()) {
    for (char** f = files; *f != nullptr; ++f) report.sourceFiles.push_back(*f);
    CSLDestroy(files);
  }
  OGRLayer* layer = ChooseLayer(ds, o.layer, source);
  report.layer = layer->GetName();
  if (layer->GetLayerDefn()->GetGeomFieldCount() == 0)
    throw ImportError("the layer " + report.layer + " of " + source +
                      " has no geometry: it is a table, to be joined to a map's areas");
  return *layer;
}

// The levels: the user's, or one coded by a field or by the feature order.
void PlanLevels(const OGRFeatureDefn& defn, const ImportOptions& o, LayerPlan& plan,
                ImportReport& report) {
  plan.levels = o.levels;
  if (plan.levels.empty())
    plan.levels.push_back({o.codeField.empty() ? report.layer : o.codeField, o.codeField, ""});
  else if (!o.codeField.empty())
    throw ImportError("the codes come from the levels' fields; --code goes without --levels");
  if (!o.nameField.empty()) {
    LevelField& deepest = plan.levels.back();
    if (!deepest.nameField.empty() && deepest.nameField != o.nameField)
      throw ImportError("the deepest level's names are given twice: " + deepest.nameField +
                        " and " + o.nameField);
    deepest.nameField = o.nameField;
  }
  for (const LevelField& level : plan.levels) {
    LevelColumn column;
    LevelKeys info;
    info.name = NameText(level.level.c_str());
    if (!level.codeField.empty()) {
      column.codeIndex = FieldIndex(defn, level.codeField, report.layer);
      const OGRFieldType type = defn.GetFieldDefn(column.codeIndex)->GetType();
      column.kind = type == OFTInteger || type == OFTInteger64 ? KeyKind::kInteger
                    : type == OFTReal                          ? KeyKind::kReal
                                                               : KeyKind::kText;
      info.field = level.codeField;
    }
    if (!level.nameField.empty()) column.nameIndex = FieldIndex(defn, level.nameField, report.layer);
    info.kind = column.kind;
    plan.columns.push_back(column);
    plan.keys.push_back(info);
    report.levelNames.push_back(info.name);
  }
}

// The variables' fields, types and the most decimals their values may keep.
void PlanVariables(const OGRFeatureDefn& defn, const ImportOptions& o, LayerPlan& plan,
                   ImportReport& report) {
  plan.varFields = VariableFields(defn, o, plan.columns, report.layer);
  for (int index : CategoryFields(defn, o, plan.varFields, report.layer)) {
    plan.varFields.push_back(index);
    plan.categories.emplace_back();
  }
  const std::size_t firstCategory = plan.varFields.size() - plan.categories.size();
  for (std::size_t v = 0; v < plan.varFields.size(); ++v) {
    const OGRFieldDefn* field = defn.GetFieldDefn(plan.varFields[v]);
    plan.varTypes.push_back(field->GetType());
    const int precision = field->GetPrecision();
    plan.maxDecimals.push_back(field->GetType() != OFTReal || v >= firstCategory ? 0
                               : precision > 0             ? std::min(precision, kMaxDecimals)
                                                           : kMaxDecimals);
    report.variables.push_back(field->GetNameRef());
  }
}

// One feature's rings and values into its area, its geometry to the validity check;
// features without polygons are counted.
void AddFeature(OGRFeature& feature, long long index, const LayerPlan& plan,
                internal::RingReader& reader, AreaBuilder& builder,
                internal::ValidityCheck& validity, std::vector<std::string>& featureKeys,
                ImportReport& report) {
  const OGRGeometry* geometry = feature.GetGeometryRef();
  internal::FeatureRings rings;
  const internal::RingReader::Kind kind = reader.Read(geometry, rings);
  if (kind == internal::RingReader::Kind::kEmpty) {
    report.withoutGeometry.Add(FeatureText(index));
    return;
  }
  if (kind == internal::RingReader::Kind::kOther) {
    report.notPolygons.Add(FeatureText(index) + " (" + geometry->getGeometryName() + ")");
    return;
  }
  for (std::size_t l = 0; l < plan.columns.size(); ++l) {
    if (KeyOf(feature, plan.columns[l], index, featureKeys[l])) continue;
    // An area of its own, drawn without data unless the feature has values.
    featureKeys[l] = internal::MissingKey(index);
    report.withoutCode.Add(FeatureText(index) + " (" + plan.levels[l].codeField + ")");
  }
  if (rings.droppedRings > 0)
    report.droppedRings.Add(FeatureText(index) + ": " + std::to_string(rings.droppedRings) +
                            (rings.droppedRings == 1 ? " ring (" : " rings (first: ") +
                            rings.dropReason + ")");
  report.polygons += static_cast<long long>(rings.outer.size() + rings.holes.size());
  report.holes += static_cast<long long>(rings.holes.size());
  report.points += rings.points;
  report.droppedPoints += rings.droppedPoints;

  bool isNew = false;
  AreaBuilder::Area& area = builder.Find(featureKeys, index, isNew);
  for (std::size_t l = 0; l + 1 < plan.columns.size(); ++l) {
    if (plan.columns[l].nameIndex >= 0 && feature.IsFieldSetAndNotNull(plan.columns[l].nameIndex))
      builder.NameGroup(featureKeys, static_cast<int>(l),
                        NameText(feature.GetFieldAsString(plan.columns[l].nameIndex)));
  }
  AddToArea(area, isNew, rings, feature, plan.columns, plan.varFields, plan.varTypes,
            plan.categories);
  validity.Add(FeatureText(index), std::unique_ptr<OGRGeometry>(feature.StealGeometry()),
               rings.points);
}

// A reader that fails on a feature's geometry (a truncated shapefile, say) still hands the
// feature out, without its geometry: not a feature without one. It ends the import with the
// reader's reason, or, asked to keep going, is counted and left out.
void LeaveOutUnreadable(long long index, const ImportOptions& o, const internal::GdalScope& gdal,
                        ImportReport& report) {
  if (!o.keepGoing)
    throw ImportError(gdal.WithLastError(report.source + ": cannot read " + FeatureText(index)));
  if (report.unreadable.count == 0) report.unreadableReason = gdal.LastError();
  report.unreadable.Add(FeatureText(index));
}

// A reader that stops handing out features with a failure (a truncated .dbf, say) ends the
// import, or, asked to keep going, leaves out the rest of the features the layer says it has.
// Where it does not say, or has handed them all out, what was lost is not known. Returns the
// features there are.
long long LeaveOutTheRest(long long index, long long total, const ImportOptions& o,
                          const internal::GdalScope& gdal, ImportReport& report) {
  if (!o.keepGoing || total <= index)
    throw ImportError(gdal.WithLastError(report.source + ": reading failed after " +
                                         FeatureText(index)));
  if (report.unreadable.count == 0) report.unreadableReason = gdal.LastError();
  // The first few named, the rest counted: the layer's count may be of any size.
  while (index < total && report.unreadable.examples.size() < Tally::kMaxExamples)
    report.unreadable.Add(FeatureText(++index));
  report.unreadable.count += total - index;
  return total;
}

// Every feature of the layer, with progress and cancel.
void ReadFeatures(OGRLayer& layer, const LayerPlan& plan, internal::RingReader& reader,
                  AreaBuilder& builder, const ImportOptions& o, internal::GdalScope& gdal,
                  ImportReport& report) {
  const long long total = layer.GetFeatureCount(FALSE);
  layer.ResetReading();
  long long index = 0;
  std::vector<std::string> featureKeys(plan.columns.size());
  internal::ValidityCheck validity(report.invalid);
  for (;;) {
    if (index % kProgressEvery == 0 && o.progress && !o.progress(index, total)) throw Cancelled();
    CPLErrorReset();
    OGRFeatureUniquePtr feature(layer.GetNextFeature());
    if (!feature) {
      if (CPLGetLastErrorType() >= CE_Failure)
        index = LeaveOutTheRest(index, total, o, gdal, report);
      break;
    }
    ++index;
    if (CPLGetLastErrorType() >= CE_Failure) {
      LeaveOutUnreadable(index, o, gdal, report);
      continue;
    }
    AddFeature(*feature, index, plan, reader, builder, validity, featureKeys, report);
  }
  validity.Finish();
  report.features = index;
  if (o.progress && !o.progress(index, total)) throw Cancelled();
}

// Renumbers a categorical variable's codes from the order met to the order of size, the
// category of the most areas first (ties by text), and keeps their texts as its labels.
void NumberCategories(const CategoryCodes& met, int var, const std::string& name,
                      ImportResult& result) {
  CVUMAData& data = *result.data;
  std::vector<long long> areas(met.texts.size(), 0);
  for (int i = 0; i < data.GetNumAreas(); ++i) {
    const double v = data.GetAreaData(i).GetValue(var);
    if (v != NO_VALUE) ++areas[static_cast<std::size_t>(v) - 1];
  }
  std::vector<std::size_t> order(met.texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return areas[a] != areas[b] ? areas[a] > areas[b] : met.texts[a] < met.texts[b];
  });
  std::vector<double> code(order.size());
  std::vector<std::string> labels;
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    code[order[rank]] = static_cast<double>(rank + 1);
    labels.push_back(met.texts[order[rank]]);
  }
  for (int i = 0; i < data.GetNumAreas(); ++i) {
    CAreaData& rec = data.GetAreaData(i);
    const double v = rec.GetValue(var);
    if (v != NO_VALUE) rec.SetValue(var, code[static_cast<std::size_t>(v) - 1]);
  }
  result.categories.Set(name, std::move(labels));
}

// The document and its data from the areas, in the state a map load leaves them.
void BuildDocument(AreaBuilder& builder, const LayerPlan& plan, const ImportOptions& o,
                   ImportResult& result) {
  ImportReport& report = result.report;
  auto map = std::make_unique<internal::ImportedMap>();
  auto data = std::make_unique<CVUMAData>();
  const int nVars = static_cast<int>(plan.varFields.size());
  data->SetNumVars(nVars);
  data->SetNumVarEntries(nVars + 1);
  for (int v = 0; v < nVars; ++v)
    data->SetVarName(v, CVUMAString(CString(report.variables[static_cast<std::size_t>(v)])));
  builder.Build(*map, *data, report, result.numbered, plan.maxDecimals);
  if (report.polygons == 0)
    throw ImportError("the layer " + report.layer + " of " + report.source +
                      " gives no polygon (" + std::to_string(report.features) + " features, " +
                      std::to_string(report.withoutGeometry.count) + " without geometry, " +
                      std::to_string(report.notPolygons.count) + " not polygons" +
                      (report.unreadable.count > 0
                           ? ", " + std::to_string(report.unreadable.count) + " unreadable"
                           : std::string()) +
                      ")");

  const std::string mapName = NameText((o.mapName.empty() ? report.layer : o.mapName).c_str());
  map->SetName(CVUMAString(CString(mapName)));
  map->AddLevelName(CVUMAString(CString(mapName)));
  for (const std::string& name : report.levelNames) map->AddLevelName(CVUMAString(CString(name)));
  map->SetLongLat(report.coordinates == Coordinates::kLongLat ? 1 : 0);
  map->LinkLoadedTree();
  map->NormalizeCoords();
  // The groups, which have no polygons of their own, take the map's drawing rectangle, as in
  // a load; the import reports its areas without polygons itself.
  CRect whole = map->GetBoundRect();
  for (int i = 0; i < map->GetNumChildren(); ++i) map->GetChild(i)->CheckForMissingPolygons(whole);
  internal::LinkData(*map, *data, static_cast<int>(plan.levels.size()), map->GetName());
  result.map = std::move(map);
  result.data = std::move(data);
  const int firstCategory = nVars - static_cast<int>(plan.categories.size());
  for (std::size_t c = 0; c < plan.categories.size(); ++c) {
    const int var = firstCategory + static_cast<int>(c);
    NumberCategories(plan.categories[c], var, report.variables[static_cast<std::size_t>(var)],
                     result);
  }
}

}  // namespace

ImportResult Import(const std::string& source, const ImportOptions& o) {
  const auto start = std::chrono::steady_clock::now();
  const std::string refusal = internal::SourceRefusal(source);
  if (!refusal.empty()) throw ImportError(refusal);
  internal::GdalScope gdal;
  GDALDatasetUniquePtr ds(GDALDataset::Open(
      source.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR));
  if (!ds) throw ImportError(gdal.WithLastError("cannot open " + source + " as a vector source"));
  return internal::ImportDataset(*ds, source, o, gdal, start);
}

ImportResult internal::ImportDataset(GDALDataset& ds, const std::string& source,
                                     const ImportOptions& o, GdalScope& gdal,
                                     std::chrono::steady_clock::time_point start) {
  ImportResult result;
  ImportReport& report = result.report;
  OGRLayer& layer = DescribeSource(ds, source, o, report);
  LayerPlan plan;
  PlanLevels(*layer.GetLayerDefn(), o, plan, report);
  PlanVariables(*layer.GetLayerDefn(), o, plan, report);

  internal::CoordinateSystem coordinates(layer.GetSpatialRef(), o.sourceCrs, o.project);
  report.coordinates = coordinates.Kind();
  report.crs = coordinates.SourceText();
  report.targetCrs = coordinates.TargetText();
  report.targetWkt = coordinates.TargetWkt();
  internal::RingReader reader(coordinates);
  AreaBuilder builder(plan.keys, static_cast<int>(plan.varFields.size()));
  ReadFeatures(layer, plan, reader, builder, o, gdal, report);
  BuildDocument(builder, plan, o, result);

  report.warnings = gdal.Warnings();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

std::optional<SourceKind> ProbeSource(const std::string& path) {
  if (!internal::SourceRefusal(path).empty()) return std::nullopt;
  internal::GdalScope gdal;
  GDALDatasetUniquePtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  if (!ds) return std::nullopt;
  SourceKind kind;
  if (GDALDriver* driver = ds->GetDriver()) {
    const char* longName = driver->GetMetadataItem(GDAL_DMD_LONGNAME);
    kind.driver = longName != nullptr ? longName : driver->GetDescription();
  }
  for (int i = 0; i < ds->GetLayerCount(); ++i)
    kind.hasGeometry = kind.hasGeometry || ds->GetLayer(i)->GetLayerDefn()->GetGeomFieldCount() > 0;
  return kind;
}

}  // namespace vuma::import
