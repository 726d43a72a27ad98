// vumamap serve: the viewer page and its JSON interface on a local HTTP server until Ctrl-C.
// The web component does the serving; this handler loads the file, binds, tells the user
// where to look, and turns SIGINT and SIGTERM into a clean stop.
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "tools/commands.h"
#include "tools/host_files.h"
#include "tools/theme_notes.h"
#include "vumamap/web/input_files.h"
#include "vumamap/web/map_explorer.h"
#include "vumamap/web/viewer_server.h"

extern char** environ;

namespace vuma::cli {

namespace {

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Asks the desktop to open the page; says where it is when there is no desktop.
void OpenInBrowser(const std::string& url) {
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    std::fprintf(stderr, "vumamap: no browser to open (xdg-open is missing); open %s\n",
                 url.c_str());
    return;
  }
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

// Blocks SIGINT and SIGTERM in this thread and in every thread it starts, so that the one
// waiting in sigwait takes them; the mask comes back when it ends.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGINT);
    sigaddset(&m_set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &m_set, &m_previous);
  }
  ~StopSignals() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int Wait() const {
    int signal = 0;
    sigwait(&m_set, &signal);
    return signal;
  }

 private:
  sigset_t m_set;
  sigset_t m_previous;
};

}  // namespace

int RunServe(const Options& o) {
  const std::string& path = o.files[0];
  RequireReadable(path);
  web::RequireConfinedInputs(path);
  theme::ThematicMap map;
  // With its map coordinates, from which the whole map's frame is made.
  Load(map, path, o.quiet, 1);
  LayOutMap(map, o);
  web::MapExplorer explorer(map);
  web::ViewerServer server(explorer);

  const StopSignals stops;
  int port = 0;
  try {
    port = server.Bind(o.host, o.port);
  } catch (const std::runtime_error& e) {
    throw Failure(e.what());
  }
  const bool v6 = o.host.find(':') != std::string::npos;
  const std::string url =
      "http://" + (v6 ? "[" + o.host + "]" : o.host) + ":" + std::to_string(port) + "/";
  std::printf("serving %s at %s (Ctrl-C stops)\n", path.c_str(), url.c_str());
  std::fflush(stdout);
  if (!IsLoopback(o.host))
    std::fprintf(stderr, "vumamap: listening on %s: whoever reaches this machine sees the map\n",
                 o.host.c_str());
  if (o.open) OpenInBrowser(url);

  bool failed = false;
  const pthread_t waiter = pthread_self();
  std::thread runner([&] {
    if (!server.Run()) {
      failed = true;
      pthread_kill(waiter, SIGTERM);  // wakes the wait below
    }
  });
  const int signal = stops.Wait();
  server.Stop();
  runner.join();
  if (failed) throw Failure("serving on " + url + " failed");
  if (!o.quiet)
    std::fprintf(stderr, "vumamap: stopped (%s)\n", signal == SIGINT ? "Ctrl-C" : "SIGTERM");
  return 0;
}

}  // namespace vuma::cli
