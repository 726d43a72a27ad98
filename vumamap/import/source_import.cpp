// The import of a vector source: the layer read feature by feature through OGR, its rings and
// values gathered into areas, and the document and data built from them.
#include "vumamap/import/source_import.h"

#include <cpl_error.h>
#include <ogrsf_frmts.h>

#include <chrono>
#include <cmath>

#include "vumamap/import/internal/area_builder.h"
#include "vumamap/import/internal/coordinate_system.h"
#include "vumamap/import/internal/gdal_scope.h"
#include "vumamap/import/internal/imported_map.h"
#include "vumamap/import/internal/ring_reader.h"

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

double ValueOf(OGRFeature& feature, int index, OGRFieldType type) {
  if (!feature.IsFieldSetAndNotNull(index)) return NO_VALUE;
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
    if (!isCode && IsNumeric(defn.GetFieldDefn(i)->GetType())) fields.push_back(i);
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
               const std::vector<int>& varFields, const std::vector<OGRFieldType>& varTypes) {
  for (auto& p : rings.outer) area.outer.push_back(std::move(p));
  for (auto& p : rings.holes) area.holes.push_back(std::move(p));
  const int nameIndex = columns.back().nameIndex;
  if (nameIndex >= 0 && area.names.back().empty() && feature.IsFieldSetAndNotNull(nameIndex))
    area.names.back() = NameText(feature.GetFieldAsString(nameIndex));
  for (std::size_t v = 0; v < varFields.size(); ++v) {
    const double value = ValueOf(feature, varFields[v], varTypes[v]);
    double& held = area.values[v];
    if (isNew || held == NO_VALUE)
      held = value;
    else if (value != NO_VALUE && value != held)
      area.conflict = true;
  }
}

}  // namespace

ImportResult Import(const std::string& source, const ImportOptions& o) {
  const auto start = std::chrono::steady_clock::now();
  internal::GdalScope gdal;
  GDALDatasetUniquePtr ds(GDALDataset::Open(
      source.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR));
  if (!ds) throw ImportError(gdal.WithLastError("cannot open " + source + " as a vector source"));

  ImportResult result;
  ImportReport& report = result.report;
  report.source = source;
  if (GDALDriver* driver = ds->GetDriver()) {
    const char* longName = driver->GetMetadataItem(GDAL_DMD_LONGNAME);
    report.driver = longName != nullptr ? longName : driver->GetDescription();
  }
  for (int i = 0; i < ds->GetLayerCount(); ++i) report.layers.push_back(ds->GetLayer(i)->GetName());
  if (char** files = ds->GetFileList()) {
    for (char** f = files; *f != nullptr; ++f) report.sourceFiles.push_back(*f);
    CSLDestroy(files);
  }
  OGRLayer* layer = ChooseLayer(*ds, o.layer, source);
  report.layer = layer->GetName();
  OGRFeatureDefn& defn = *layer->GetLayerDefn();
  if (defn.GetGeomFieldCount() == 0)
    throw ImportError("the layer " + report.layer + " of " + source +
                      " has no geometry: it is a table, to be joined to a map's areas");

  // The levels: the user's, or one coded by a field or by the feature order.
  std::vector<LevelField> levels = o.levels;
  if (levels.empty())
    levels.push_back({o.codeField.empty() ? report.layer : o.codeField, o.codeField, ""});
  else if (!o.codeField.empty())
    throw ImportError("the codes come from the levels' fields; --code goes without --levels");
  if (!o.nameField.empty()) {
    if (!levels.back().nameField.empty() && levels.back().nameField != o.nameField)
      throw ImportError("the deepest level's names are given twice: " +
                        levels.back().nameField + " and " + o.nameField);
    levels.back().nameField = o.nameField;
  }
  std::vector<LevelColumn> columns;
  std::vector<LevelKeys> keys;
  for (const LevelField& level : levels) {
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
    columns.push_back(column);
    keys.push_back(info);
    report.levelNames.push_back(info.name);
  }

  const std::vector<int> varFields = VariableFields(defn, o, columns, report.layer);
  std::vector<OGRFieldType> varTypes;
  std::vector<int> maxDecimals;
  for (const int index : varFields) {
    const OGRFieldDefn* field = defn.GetFieldDefn(index);
    varTypes.push_back(field->GetType());
    const int precision = field->GetPrecision();
    maxDecimals.push_back(field->GetType() != OFTReal ? 0
                          : precision > 0             ? std::min(precision, kMaxDecimals)
                                                      : kMaxDecimals);
    report.variables.push_back(field->GetNameRef());
  }

  internal::CoordinateSystem coordinates(layer->GetSpatialRef(), o.sourceCrs, o.project);
  report.coordinates = coordinates.Kind();
  report.crs = coordinates.SourceText();
  report.targetCrs = coordinates.TargetText();
  internal::RingReader reader(coordinates);
  AreaBuilder builder(keys, static_cast<int>(varFields.size()));

  const long long total = layer->GetFeatureCount(FALSE);
  layer->ResetReading();
  long long index = 0;
  std::vector<std::string> featureKeys(columns.size());
  for (;;) {
    if (index % kProgressEvery == 0 && o.progress && !o.progress(index, total)) throw Cancelled();
    CPLErrorReset();
    OGRFeatureUniquePtr feature(layer->GetNextFeature());
    if (!feature) {
      if (CPLGetLastErrorType() >= CE_Failure)
        throw ImportError(gdal.WithLastError(source + ": reading failed after " +
                                             FeatureText(index)));
      break;
    }
    ++index;
    const OGRGeometry* geometry = feature->GetGeometryRef();
    internal::FeatureRings rings;
    const internal::RingReader::Kind kind = reader.Read(geometry, rings);
    if (kind == internal::RingReader::Kind::kEmpty) {
      report.withoutGeometry.Add(FeatureText(index));
      continue;
    }
    if (kind == internal::RingReader::Kind::kOther) {
      report.notPolygons.Add(FeatureText(index) + " (" + geometry->getGeometryName() + ")");
      continue;
    }
    bool coded = true;
    for (std::size_t l = 0; l < columns.size() && coded; ++l) {
      coded = KeyOf(*feature, columns[l], index, featureKeys[l]);
      if (!coded)
        report.withoutCode.Add(FeatureText(index) + " (" + levels[l].codeField + ")");
    }
    if (!coded) continue;

    const std::string problem = reader.Problem(*geometry);
    if (!problem.empty()) report.invalid.Add(FeatureText(index) + ": " + problem);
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
    for (std::size_t l = 0; l + 1 < columns.size(); ++l) {
      if (columns[l].nameIndex >= 0 && feature->IsFieldSetAndNotNull(columns[l].nameIndex))
        builder.NameGroup(featureKeys, static_cast<int>(l),
                          NameText(feature->GetFieldAsString(columns[l].nameIndex)));
    }
    AddToArea(area, isNew, rings, *feature, columns, varFields, varTypes);
  }
  report.features = index;
  if (o.progress && !o.progress(index, total)) throw Cancelled();

  auto map = std::make_unique<internal::ImportedMap>();
  auto data = std::make_unique<CVUMAData>();
  const int nVars = static_cast<int>(varFields.size());
  data->SetNumVars(nVars);
  data->SetNumVarEntries(nVars + 1);
  for (int v = 0; v < nVars; ++v)
    data->SetVarName(v, CVUMAString(CString(report.variables[static_cast<std::size_t>(v)])));
  builder.Build(*map, *data, report, result.numbered, maxDecimals);
  if (map->GetNumChildren() == 0)
    throw ImportError("the layer " + report.layer + " of " + source + " gives no polygon (" +
                      std::to_string(report.features) + " features, " +
                      std::to_string(report.withoutGeometry.count) + " without geometry, " +
                      std::to_string(report.notPolygons.count) + " not polygons, " +
                      std::to_string(report.withoutCode.count) + " without a code)");

  const std::string mapName = NameText((o.mapName.empty() ? report.layer : o.mapName).c_str());
  map->SetName(CVUMAString(CString(mapName)));
  map->AddLevelName(CVUMAString(CString(mapName)));
  for (const std::string& name : report.levelNames) map->AddLevelName(CVUMAString(CString(name)));
  map->SetLongLat(report.coordinates == Coordinates::kLongLat ? 1 : 0);
  // The state a map load leaves: links, drawing level 1, drawing coordinates, and the map's
  // drawing rectangle for the groups, which have no polygons of their own.
  map->InitParents(nullptr);
  map->InitLevels(0);
  map->PrepareLevelDrawing(1);
  map->NormalizeCoords();
  CRect whole = map->GetBoundRect();
  for (int i = 0; i < map->GetNumChildren(); ++i) map->GetChild(i)->CheckForMissingPolygons(whole);

  data->SetNumDataLevels(static_cast<int>(levels.size()));
  data->SetMapLabel(CVUMAString(CString(mapName)));
  data->SetNoValue(CVUMAString(L"NA"));
  data->SetThousand(L',');
  data->SetDecimal(L'.');
  data->m_pMap = map.get();
  map->m_pMapData = data.get();
  map->SetAreaDataPointers(data.get());

  report.warnings = gdal.Warnings();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.map = std::move(map);
  result.data = std::move(data);
  return result;
}

std::optional<SourceKind> ProbeSource(const std::string& path) {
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
