// The extension module vumamap._vumamap: the documents, pictures, legends, areas and
// classification that the package vumamap (its Python layer) offers. Calls the render and web
// components, the import component when built with it, and the library.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>

#include "vumamap/python/document.h"
#include "vumamap/python/import_calls.h"
#include "vumamap/python/library_calls.h"
#include "vumamap/python/sharing.h"
#include "vumamap/theme/area_codes.h"
#include "vumamap/theme/class_methods.h"
#include "vumamap/theme/color_text.h"
#include "vumamap/theme/style_text.h"
#include "vumamap/theme/theme_text.h"

namespace py = pybind11;

namespace vuma::python {

namespace {

using SessionPtr = std::shared_ptr<Session>;

SessionPtr Load(const std::string& path) {
  auto session = std::make_shared<Session>();
  // With the map's coordinates, from which a view makes its drawing points.
  RunLibrary(path, [&] { session->map.Load(path, false, 1); });
  return session;
}

py::list Variables(const SessionPtr& s) {
  py::list out;
  if (!s->map.HasData()) return out;
  std::lock_guard<std::mutex> lock(s->mutex);
  CVUMAData& data = s->map.Data();
  for (int i = 0; i < data.GetNumVars(); ++i)
    out.append(py::make_tuple(data.GetVarName(i).ToUtf8(), data.GetVarDecs(i)));
  return out;
}

// The areas of the setting's view: codes, names, levels and each variable's values (NaN for
// a missing one), in the legend's order.
py::dict Areas(const SessionPtr& s, const Params& params) {
  const PictureSetting setting = ParsePictureSetting(params);
  std::vector<std::string> codes;
  std::vector<std::string> ids;
  std::vector<std::string> names;
  std::vector<int> levels;
  std::vector<std::vector<double>> values;
  RunLibrary(s->map.Path(), [&] {
    std::lock_guard<std::mutex> lock(s->mutex);
    theme::View view = setting.view;
    const std::vector<CMapOb*> areas = s->map.ApplyView(view);
    const int nVars = s->map.HasData() ? s->map.Data().GetNumVars() : 0;
    values.assign(static_cast<std::size_t>(nVars), std::vector<double>(areas.size(), NAN));
    for (std::size_t a = 0; a < areas.size(); ++a) {
      const CMapOb* area = areas[a];
      codes.push_back(theme::CodesText(area->GetArea()));
      ids.push_back(s->map.Identifier(*area));
      names.push_back(area->GetName().ToUtf8());
      levels.push_back(area->GetLevel());
      const CAreaData* rec = area->GetAreaData();
      for (int v = 0; rec && v < nVars && v < rec->GetNumValues(); ++v) {
        const double value = rec->GetValue(v);
        if (value != NO_VALUE) values[static_cast<std::size_t>(v)][a] = value;
      }
    }
  });
  py::dict out;
  out["code"] = codes;
  out["id"] = ids;
  out["name"] = names;
  out["level"] = py::array_t<int>(static_cast<py::ssize_t>(levels.size()), levels.data());
  py::list columns;
  for (const auto& column : values)
    columns.append(py::array_t<double>(static_cast<py::ssize_t>(column.size()), column.data()));
  out["values"] = columns;
  return out;
}

// The legend rows of the setting: (range, low, high, count, colour, no data), and the note
// about the theme the legend cannot show.
py::tuple Legend(const SessionPtr& s, const Params& params) {
  const PictureSetting setting = ParsePictureSetting(params);
  std::vector<theme::LegendRow> rows;
  std::string note;
  RunLibrary(s->map.Path(), [&] {
    std::lock_guard<std::mutex> lock(s->mutex);
    if (!s->map.HasData())
      throw theme::SettingError("a map alone has no legend; read a map data file (.mdf)");
    ApplySetting(*s, setting, &note);
    rows = theme::LegendRows(s->map.Legend(), s->map.Values());
  });
  py::list out;
  for (const theme::LegendRow& row : rows) {
    out.append(py::make_tuple(row.range, row.noData ? py::object(py::none()) : py::float_(row.low),
                              row.noData ? py::object(py::none()) : py::float_(row.high), row.count,
                              theme::ColorHex(row.color), row.noData));
  }
  return py::make_tuple(out, note);
}

py::tuple MakePicture(const SessionPtr& s, const Params& params) {
  PictureSetting setting = ParsePictureSetting(params);
  if (!s->map.HasData()) {
    for (const auto& param : params) {
      if (param.first != "level" && param.first != "zoom" && param.first != "refit") {
        bool style = false;
        for (const std::string& name : theme::StylePartNames())
          style = style || name == param.first;
        if (!style)
          throw py::value_error(param.first +
                                " needs a map data file (.mdf); a map alone is drawn as outlines");
      }
    }
  }
  auto picture = std::make_shared<Picture>(s, std::move(setting));
  // The setting is tried at once, so that a view or theme the file cannot take fails here.
  const std::string note = RunLibrary(s->map.Path(), [&] { return picture->Note(); });
  return py::make_tuple(picture, note);
}

// Raises SettingError for a parameter the method does not take.
void CheckParams(const theme::ClassMethod& method, const theme::MethodParams& params) {
  std::vector<std::string> names;
  for (const theme::MethodParam& p : method.params) names.push_back(p.name);
  for (const auto& given : params) {
    if (std::find(names.begin(), names.end(), given.first) != names.end()) continue;
    throw theme::SettingError(
        std::string("method ") + method.name +
        (names.empty() ? " takes no parameter" : " takes " + theme::OrList(names) + ", not") +
        " '" + given.first + "'");
  }
}

// The classes of the values by the method of the table: the class edges (the lower bounds
// and the largest value), the counts, and the class of each value.
py::tuple ClassifyArray(py::array_t<double, py::array::c_style | py::array::forcecast> values,
                        const std::string& method, int k, const theme::MethodParams& params,
                        const std::vector<double>& bounds) {
  const auto n = static_cast<std::size_t>(values.size());
  const double* data = values.data();
  py::array_t<long long> classes(static_cast<py::ssize_t>(n));
  long long* out = classes.mutable_data();
  std::vector<double> edges;
  std::vector<long long> counts;
  RunLibrary(std::string(), [&] {
    const theme::ClassMethod& m = theme::MethodNamed(method);
    CheckParams(m, params);
    if (m.userBreaks && bounds.empty())
      throw theme::SettingError(std::string("method ") + m.name + " needs bounds");
    const theme::Classification c = theme::Classify(data, n, method, k, params, bounds);
    double largest = -INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = c.classOf[i];
      if (c.classOf[i] >= 0) largest = std::max(largest, data[i]);
    }
    edges = c.lows;
    if (!edges.empty()) edges.push_back(std::max(largest, edges.back()));
    counts.assign(c.counts.begin(), c.counts.end());
  });
  return py::make_tuple(
      py::array_t<double>(static_cast<py::ssize_t>(edges.size()), edges.data()),
      py::array_t<long long>(static_cast<py::ssize_t>(counts.size()), counts.data()), classes);
}

// The method table: (name, aliases, description, [(parameter, description, default)],
// whether it takes a number of classes).
py::list Methods() {
  py::list out;
  for (const theme::ClassMethod& m : theme::ClassMethods()) {
    py::list params;
    for (const theme::MethodParam& p : m.params)
      params.append(py::make_tuple(p.name, p.description, p.defaultValue));
    std::vector<std::string> aliases(m.aliases.begin(), m.aliases.end());
    out.append(py::make_tuple(m.name, aliases, m.description, params, m.takesClasses));
  }
  return out;
}

}  // namespace

}  // namespace vuma::python

PYBIND11_MODULE(_vumamap, m) {
  using namespace vuma::python;
  m.doc() = "The vumamap library's documents, pictures and classification (see vumamap).";
  RegisterErrors(m);

  py::class_<Session, std::shared_ptr<Session>>(m, "Document")
      .def_static("load", &Load, py::arg("path"))
      .def_property_readonly("path",
                             [](const std::shared_ptr<Session>& s) { return s->map.Path(); })
      .def_property_readonly("has_data",
                             [](const std::shared_ptr<Session>& s) { return s->map.HasData(); })
      .def("variables", &Variables)
      .def("areas", &Areas, py::arg("params"))
      .def("legend", &Legend, py::arg("params"))
      .def("picture", &MakePicture, py::arg("params"));

  py::class_<Picture, std::shared_ptr<Picture>>(m, "Picture")
      .def(
          "bytes",
          [](const Picture& p, const std::string& format) {
            const std::string bytes = RunLibrary(std::string(), [&] { return p.Bytes(format); });
            return py::bytes(bytes);
          },
          py::arg("format"))
      .def("note", &Picture::Note);

  m.def("classify", &ClassifyArray, py::arg("values"), py::arg("method"), py::arg("k"),
        py::arg("params"), py::arg("bounds"));
  m.def("methods", &Methods);
  RegisterSharing(m);
#ifdef VUMAMAP_HAVE_IMPORT
  RegisterImport(m);
#endif
}
