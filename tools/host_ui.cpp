// Message boxes, questions, the progress bar and Ctrl-C on a terminal.
#include "tools/host_ui.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "vumamap/vumamap.h"

namespace vuma::cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnInterrupt(int) { g_interrupted = 1; }

std::string Prefix(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      return "error: ";
    case MB_ICONWARNING:
      return "warning: ";
    case MB_ICONINFORMATION:
      return "note: ";
    default:
      return "";
  }
}

// The text on standard error: the first line after the program name, the others indented.
void PrintMessage(const CString& text, UINT type) {
  std::string lines = text.ToUtf8();
  std::string out = "vumamap: " + Prefix(type);
  for (char c : lines) {
    out += c;
    if (c == '\n') out += "  ";
  }
  std::fprintf(stderr, "%s\n", out.c_str());
}

int Ask(const CString& text, UINT type) {
  const bool yesNo = (type & MB_TYPEMASK) == MB_YESNO;
  const int yes = yesNo ? IDYES : IDOK;
  const int no = yesNo ? IDNO : IDCANCEL;
  PrintMessage(text, type);
  if (!isatty(STDIN_FILENO)) {
    std::fprintf(stderr, "vumamap: (answered %s)\n", yesNo ? "yes" : "OK");
    return yes;
  }
  for (;;) {
    std::fprintf(stderr, yesNo ? "[y/n] " : "[o]k/[c]ancel ");
    std::fflush(stderr);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) return no;
    const char c = line[0];
    if (yesNo && (c == 'y' || c == 'Y')) return yes;
    if (yesNo && (c == 'n' || c == 'N')) return no;
    if (!yesNo && (c == 'o' || c == 'O')) return yes;
    if (!yesNo && (c == 'c' || c == 'C')) return no;
  }
}

int ShowBox(const CString& text, UINT type) {
  const UINT kind = type & MB_TYPEMASK;
  if (kind == MB_YESNO || kind == MB_OKCANCEL) return Ask(text, type);
  PrintMessage(text, type);
  return IDOK;
}

int QuietBox(const CString&, UINT type) {
  return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

// A bar on standard error while a map file loads; Cancel is Ctrl-C.
class TerminalProgress : public CProgressObserver {
 public:
  explicit TerminalProgress(bool show) : m_show(show) {}

  void OnCreate() override { m_active = true; }
  void OnStatus(const CString& text) override { m_status = text.ToUtf8(); }
  void OnRange(int lower, int upper) override {
    m_lower = lower;
    m_upper = upper;
  }
  void OnPos(int pos) override {
    if (!m_show || !m_active) return;
    const int span = m_upper - m_lower;
    const int percent =
        span > 0 ? static_cast<int>(100.0 * (pos - m_lower) / span) : 100;
    const int clamped = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    if (clamped == m_lastPercent) return;
    m_lastPercent = clamped;
    const int filled = clamped * 30 / 100;
    std::fprintf(stderr, "\r%s [%s%s] %3d%%", m_status.c_str(), std::string(filled, '#').c_str(),
                 std::string(30 - filled, ' ').c_str(), clamped);
    std::fflush(stderr);
    m_drawn = true;
  }
  bool IsCancelled() override { return g_interrupted != 0; }
  void OnDestroy() override {
    if (m_drawn) {
      std::fprintf(stderr, "\r%s\r", std::string(m_status.size() + 40, ' ').c_str());
      std::fflush(stderr);
    }
    m_active = false;
    m_drawn = false;
    m_lastPercent = -1;
  }

 private:
  bool m_show;
  bool m_active = false;
  bool m_drawn = false;
  int m_lower = 0;
  int m_upper = 0;
  int m_lastPercent = -1;
  std::string m_status;
};

TerminalProgress* g_progress = nullptr;
CProgressObserver* g_previousProgress = nullptr;
AfxMessageBoxHandler g_previousBox;
void (*g_previousSigint)(int) = SIG_DFL;

}  // namespace

HostUi::HostUi(bool quiet) {
  g_previousBox = AfxSetMessageBoxHandler(quiet ? AfxMessageBoxHandler(QuietBox)
                                                : AfxMessageBoxHandler(ShowBox));
  g_progress = new TerminalProgress(!quiet && isatty(STDERR_FILENO));
  g_previousProgress = SetProgressObserver(g_progress);
  g_previousSigint = std::signal(SIGINT, OnInterrupt);
}

HostUi::~HostUi() {
  std::signal(SIGINT, g_previousSigint);
  SetProgressObserver(g_previousProgress);
  delete g_progress;
  g_progress = nullptr;
  AfxSetMessageBoxHandler(g_previousBox);
}

bool HostUi::Interrupted() { return g_interrupted != 0; }

}  // namespace vuma::cli
