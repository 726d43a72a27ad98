// Imports and joins through the import component, the results held as documents.
#include "vumamap/python/import_calls.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <map>
#include <memory>
#include <utility>

#include "vumamap/import/import.h"
#include "vumamap/mapfiles/crs_file.h"
#include "vumamap/python/document.h"
#include "vumamap/python/library_calls.h"
#include "vumamap/theme/area_codes.h"

namespace py = pybind11;

namespace vuma::python {

namespace {

using Options = std::map<std::string, std::string>;

std::string Option(const Options& o, const char* name) {
  const auto it = o.find(name);
  return it == o.end() ? std::string() : it->second;
}

// A list the component parses, whose faults are the caller's setting.
template <class Parse>
auto ParseSetting(Parse&& parse) -> decltype(parse()) {
  try {
    return parse();
  } catch (const import::ImportError& e) {
    throw theme::SettingError(e.what());
  }
}

import::ImportOptions ImportOptionsOf(const Options& o){import::ImportOptions io;
const std::string levels = Option(o, "levels");
const std::string vars = Option(o, "vars");
if (!levels.empty()) io.levels = ParseSetting([&] { return import::ParseLevels(levels); });
if (!vars.empty()) io.vars = ParseSetting([&] { return import::SplitNames(vars); });
io.layer = Option(o, "layer");
io.codeField = Option(o, "code");
io.nameField = Option(o, "name");
io.project = Option(o, "project");
io.sourceCrs = Option(o, "source-crs");
io.mapName = Option(o, "map-name");
io.keepGoing = !Option(o, "keep-going").empty();
if (!levels.empty() && !io.codeField.empty())
  throw theme::SettingError("code goes without levels, which names the levels' code fields");
return io;
}

// The document of what an import or a join built, written first to the outputs named.
std::shared_ptr<Session> Adopt(std::unique_ptr<CVUMAMap> map, std::unique_ptr<CVUMAData> data,
                               const std::vector<import::NumberedValue>& numbered,
                               const import::Outputs& outputs, const std::string& name,
                               IdentifierTable identifiers = {}, const std::string& system = {}) {
  if (!outputs.map.empty() || !outputs.data.empty() || !outputs.compiled.empty())
    import::WriteOutputs(*map, data.get(), numbered, outputs, {});
  auto session = std::make_shared<Session>();
  const std::string path = !outputs.data.empty()  ? outputs.data
                           : !outputs.map.empty() ? outputs.map
                                                  : name;
  for (const import::NumberedValue& n : numbered)
    identifiers.Add(IdentifierEntry{n.level, n.parentCodes, n.value, n.code});
  session->map.Adopt(std::move(map), std::move(data), path, std::move(identifiers), system);
  return session;
}

// The files an import writes, as the command line's; a projected map's system beside it.
import::Outputs ImportOutputs(const Options& o, const import::ImportResult& r) {
  import::Outputs out;
  out.map = Option(o, "output");
  out.data = Option(o, "data");
  if (!Option(o, "compile").empty() && !out.map.empty())
    out.compiled = out.map.substr(0, out.map.size() - 4) + ".mpc";
  if (!r.numbered.empty() && !out.map.empty()) out.codes = import::CodeTablePath(out.map);
  if (!r.report.targetWkt.empty() && !out.map.empty()) {
    out.crs = CrsFilePath(out.map);
    out.crsWkt = r.report.targetWkt;
  }
  return out;
}

py::tuple ImportSource(const std::string& source, const Options& o) {
  const import::ImportOptions io = ImportOptionsOf(o);
  const auto built = RunLibrary(source, [&] {
    import::ImportResult r = import::Import(source, io);
    const import::Outputs out = ImportOutputs(o, r);
    const std::string report = import::ReportText(r.report);
    return std::make_pair(Adopt(std::move(r.map), std::move(r.data), r.numbered, out, source,
                                {}, r.report.targetWkt),
                          report);
  });
  return py::make_tuple(built.first, built.second);
}

py::tuple Join(const std::string& mapPath, const std::string& table, const Options& o) {
  import::JoinOptions jo;
  jo.keys = ParseSetting([&] { return import::SplitNames(Option(o, "key")); });
  const std::string vars = Option(o, "vars");
  if (!vars.empty()) jo.vars = ParseSetting([&] { return import::SplitNames(vars); });
  jo.byName = !Option(o, "by-name").empty();
  const std::string delimiter = Option(o, "delimiter");
  const std::string decimal = Option(o, "decimal");
  jo.delimiter = delimiter == "tab" ? '\t' : delimiter.empty() ? '\0' : delimiter[0];
  jo.decimal = decimal.empty() ? '\0' : decimal[0];
  import::Outputs out;
  out.data = Option(o, "output");
  const auto built = RunLibrary(mapPath, [&] {
    import::JoinResult r = import::Join(mapPath, table, jo);
    const std::string report = import::ReportText(r.report);
    // The map's identifiers, beside it, as a load of the map reads them.
    IdentifierTable identifiers;
    std::string error;
    if (!identifiers.Read(IdentifierTable::PathBeside(mapPath), error))
      throw theme::LoadError(error);
    return std::make_pair(Adopt(std::move(r.map), std::move(r.data), {}, out, mapPath,
                                std::move(identifiers), ReadCrsFile(CrsFilePath(mapPath))),
                          report);
  });
  return py::make_tuple(built.first, built.second);
}

// A data frame's column: (name, "integer" | "real" | "text", values, nulls or None).
import::FeatureColumn ColumnOf(const py::tuple& spec){import::FeatureColumn c;
c.name = spec[0].cast<std::string>();
const std::string type = spec[1].cast<std::string>();
if (type == "integer") {
  c.type = import::FeatureColumn::Type::kInteger;
  c.integers = spec[2].cast<std::vector<long long>>();
} else if (type == "real") {
  c.type = import::FeatureColumn::Type::kReal;
  c.reals = spec[2].cast<std::vector<double>>();
} else {
  c.type = import::FeatureColumn::Type::kText;
  c.texts = spec[2].cast<std::vector<std::string>>();
}
if (!spec[3].is_none()) c.nulls = spec[3].cast<std::vector<bool>>();
return c;
}

py::tuple ImportFeatures(const std::string& name, const std::string& crs, const py::list& wkb,
                         const py::list& columns, const Options& o) {
  import::FeatureTable table;
  table.name = name;
  table.crs = crs;
  table.wkb.reserve(wkb.size());
  for (const py::handle geometry : wkb)
    table.wkb.push_back(geometry.is_none() ? std::string() : geometry.cast<std::string>());
  for (const py::handle column : columns)
    table.columns.push_back(ColumnOf(column.cast<py::tuple>()));
  const import::ImportOptions io = ImportOptionsOf(o);
  const auto built = RunLibrary(name, [&] {
    // Nothing is read from a file: what the import refuses is the caller's table.
    import::ImportResult r = ParseSetting([&] { return import::ImportFeatures(table, io);
  });
  const import::Outputs out = ImportOutputs(o, r);
  const std::string report = import::ReportText(r.report);
  return std::make_pair(
      Adopt(std::move(r.map), std::move(r.data), r.numbered, out, name, {}, r.report.targetWkt),
      report);
});
return py::make_tuple(built.first, built.second);
}

// The areas of the view's codes and their WKB in map coordinates (None without them).
py::tuple AreaWkbs(const std::shared_ptr<Session>& s, const Params& params) {
  const PictureSetting setting = ParsePictureSetting(params);
  std::vector<std::string> codes;
  std::vector<std::string> wkbs;
  bool longLat = false;
  bool mapCoordinates = false;
  RunLibrary(s->map.Path(), [&] {
    std::lock_guard<std::mutex> lock(s->mutex);
    theme::View view = setting.view;
    for (CMapOb* area : s->map.ApplyView(view)) {
      codes.push_back(theme::CodesText(area->GetArea()));
      wkbs.push_back(import::AreaWkb(*area));
    }
    longLat = s->map.Map().IsLongLat() != 0;
    mapCoordinates = s->map.Map().HasFloatCoords() != 0;
  });
  py::list geometries;
  for (const std::string& wkb : wkbs)
    geometries.append(wkb.empty() ? py::object(py::none()) : py::object(py::bytes(wkb)));
  return py::make_tuple(codes, geometries, longLat, mapCoordinates);
}

}  // namespace

void RegisterImport(py::module_& m) {
  m.def("import_source", &ImportSource, py::arg("source"), py::arg("options"));
  m.def("join", &Join, py::arg("map"), py::arg("table"), py::arg("options"));
  m.def("import_features", &ImportFeatures, py::arg("name"), py::arg("crs"), py::arg("wkb"),
        py::arg("columns"), py::arg("options"));
  m.def("area_wkb", &AreaWkbs, py::arg("document"), py::arg("params"));
}

}  // namespace vuma::python
