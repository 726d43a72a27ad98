// The offline page and the live viewer through the web component.
#include "vumamap/python/sharing.h"

#include <pybind11/stl.h>

#include <memory>
#include <thread>

#include "vumamap/python/document.h"
#include "vumamap/python/library_calls.h"
#include "vumamap/web/map_explorer.h"
#include "vumamap/web/offline_page.h"
#include "vumamap/web/viewer_server.h"

namespace py = pybind11;

namespace vuma::python {

namespace {

// The map's width in pixels that the offline page keeps the points for, as the command line's.
constexpr int kDetailWidth = 1000;

std::string Html(const std::shared_ptr<Session>& s, const Params& params) {
  const PictureSetting setting = ParsePictureSetting(params);
  return RunLibrary(s->map.Path(), [&] {
    std::lock_guard<std::mutex> lock(s->mutex);
    theme::View view = setting.view;
    view.fit = true;
    return web::OfflinePage(s->map, web::Setting{setting.theme, view, setting.style}, kDetailWidth);
  });
}

// The viewer of a file on its own load of it, since the server answers on threads of its
// own while Python goes on with the document.
class Server {
 public:
  Server(const std::string& path, const std::string& host, int port) {
    m_map.Load(path, false, 0);
    m_explorer = std::make_unique<web::MapExplorer>(m_map);
    m_server = std::make_unique<web::ViewerServer>(*m_explorer);
    m_port = m_server->Bind(host, port);
    m_host = host;
    m_runner = std::thread([this] { m_server->Run(); });
  }
  ~Server() { Stop(); }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void Stop() {
    if (!m_runner.joinable()) return;
    m_server->Stop();
    m_runner.join();
  }

  int Port() const { return m_port; }
  std::string Url() const {
    const bool v6 = m_host.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + m_host + "]" : m_host) + ":" + std::to_string(m_port) + "/";
  }
  bool Running() const { return m_runner.joinable(); }

 private:
  theme::ThematicMap m_map;
  std::unique_ptr<web::MapExplorer> m_explorer;
  std::unique_ptr<web::ViewerServer> m_server;
  std::thread m_runner;
  std::string m_host;
  int m_port = 0;
};

}  // namespace

void RegisterSharing(py::module_& m) {
  m.def("html", &Html, py::arg("document"), py::arg("params"));
  py::class_<Server, std::unique_ptr<Server>>(m, "Server")
      .def(py::init([](const std::string& path, const std::string& host, int port) {
             return RunLibrary(path, [&] { return std::make_unique<Server>(path, host, port); });
           }),
           py::arg("path"), py::arg("host"), py::arg("port"))
      .def_property_readonly("port", &Server::Port)
      .def_property_readonly("url", &Server::Url)
      .def_property_readonly("running", &Server::Running)
      .def("stop", [](Server& s) {
        py::gil_scoped_release unlocked;
        s.Stop();
      });
}

}  // namespace vuma::python
