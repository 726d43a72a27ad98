// Message boxes, questions, the progress bar, and the signals that end or cancel a run.
#include "tools/host_ui.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <utility>

#include "vumamap/vumamap.h"

namespace vuma::cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_loading = 0;  // work with a progress bar (a map file load) runs

// Messages of one kind shown before the rest are only counted.
constexpr int kShownOfAKind = 5;

struct Kind {
  std::string head;  // the first line of the first message of the kind
  int shown = 0;
  long long heldBack = 0;
  int lastAnswer = IDOK;
};

bool g_quiet = false;
bool g_verbose = false;
std::map<std::string, Kind> g_kinds;  // by the first line without its digits
std::vector<std::string> g_kindOrder;  // in the order first met

// Ctrl-C during work with a progress bar (a map file load) presses Cancel; any other time,
// and a second Ctrl-C, ends the run like SIGTERM and SIGHUP: the temporary files of saves in
// progress are removed, then the signal ends the process as it would have without a handler.
extern "C" void OnSignal(int sig) {
  if (sig == SIGINT && g_loading && !g_interrupted) {
    g_interrupted = 1;
    return;
  }
  vuma::RemovePendingTemporaryFiles();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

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

// The text on standard error, as Shown cuts it: the first line after the program name, the
// others indented.
void PrintMessage(const CString& text, UINT type) {
  const std::string lines = Shown(text.ToUtf8());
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
    if (!std::fgets(line, sizeof line, stdin)) return no;  // also when a signal ended the wait
    const char c = line[0];
    if (yesNo && (c == 'y' || c == 'Y')) return yes;
    if (yesNo && (c == 'n' || c == 'N')) return no;
    if (!yesNo && (c == 'o' || c == 'O')) return yes;
    if (!yesNo && (c == 'c' || c == 'C')) return no;
  }
}

bool IsQuestion(UINT type) {
  const UINT kind = type & MB_TYPEMASK;
  return kind == MB_YESNO || kind == MB_OKCANCEL;
}

// The message the library is showing, told by its number.
bool IsEverydayWarning() { return vuma::MessageInView().id == IDS_MISSING_POLYGONS; }

// The kind of a message: its first line without digits, so that the same message about
// another line or area is of the same kind.
std::string KindOf(const std::string& text) {
  std::string kind;
  for (char c : text) {
    if (c == '\n') break;
    if (!std::isdigit(static_cast<unsigned char>(c))) kind += c;
  }
  return kind;
}

int ShowBox(const CString& text, UINT type) {
  if (!g_verbose && IsEverydayWarning()) return IDOK;
  // Kinds are told apart by what is shown of them: a message may hold a whole long line.
  const std::string utf8 = Shown(text.ToUtf8());
  const std::string key = KindOf(utf8);
  auto found = g_kinds.find(key);
  if (found == g_kinds.end()) {
    found = g_kinds.emplace(key, Kind{utf8.substr(0, utf8.find('\n'))}).first;
    g_kindOrder.push_back(key);
  }
  Kind& kind = found->second;
  if (kind.shown >= kShownOfAKind) {
    ++kind.heldBack;
    return kind.lastAnswer;
  }
  ++kind.shown;
  if (IsQuestion(type)) {
    kind.lastAnswer = Ask(text, type);
  } else {
    PrintMessage(text, type);
    kind.lastAnswer = IDOK;
  }
  return kind.lastAnswer;
}

int QuietBox(const CString&, UINT type) {
  return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

// A bar on standard error while a map file loads; Cancel is Ctrl-C.
class TerminalProgress : public CProgressObserver {
 public:
  explicit TerminalProgress(bool show) : m_show(show) {}

  void OnCreate() override {
    m_active = true;
    g_loading = 1;
  }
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
    g_loading = 0;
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
struct sigaction g_previousActions[std::size(kEndingSignals)];
struct sigaction g_previousFileSize;

bool InCharacter(const std::string& text, std::size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// Cuts one line to about `limit` bytes by leaving out its middle, at character boundaries,
// marked with "...": the start says what the message is, the end often why (the reason
// after a long name).
std::string CutLine(const std::string& line, std::size_t limit) {
  if (line.size() <= limit) return line;
  std::size_t headEnd = limit * 2 / 3;
  while (headEnd > 0 && InCharacter(line, headEnd)) --headEnd;
  std::size_t tailStart = line.size() - (limit - limit * 2 / 3 - 3);
  while (InCharacter(line, tailStart)) ++tailStart;
  return line.substr(0, headEnd) + "..." + line.substr(tailStart);
}

}  // namespace

std::string Shown(const std::string& text) {
  constexpr std::size_t kLineLimit = 300;
  constexpr int kLineCount = 12;
  std::string out;
  std::size_t start = 0;
  for (int n = 0; start <= text.size(); ++n) {
    if (n == kLineCount) return out + "\n...";
    const std::size_t nl = std::min(text.find('\n', start), text.size());
    if (n > 0) out += '\n';
    out += CutLine(text.substr(start, nl - start), kLineLimit);
    start = nl + 1;
  }
  return out;
}

HostUi::HostUi(bool quiet, bool verbose) {
  g_quiet = quiet;
  g_verbose = verbose;
  g_previousBox = AfxSetMessageBoxHandler(quiet ? AfxMessageBoxHandler(QuietBox)
                                                : AfxMessageBoxHandler(ShowBox));
  g_progress = new TerminalProgress(!quiet && isatty(STDERR_FILENO));
  g_previousProgress = SetProgressObserver(g_progress);
  // Without SA_RESTART, so that a signal also ends a wait in a system call.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &action, &g_previousActions[i]);
  // A write past the file size limit then fails (EFBIG) and is reported like any other,
  // rather than ending the process and leaving its temporary file.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &g_previousFileSize);
}

HostUi::~HostUi() {
  CountHeldBack();
  ::sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &g_previousActions[i], nullptr);
  SetProgressObserver(g_previousProgress);
  delete g_progress;
  g_progress = nullptr;
  AfxSetMessageBoxHandler(g_previousBox);
}

bool HostUi::Interrupted() { return g_interrupted != 0; }

void HostUi::Note(const std::string& text) {
  if (!g_quiet) std::fprintf(stderr, "vumamap: note: %s\n", text.c_str());
}



void HostUi::CountHeldBack() {
  for (const std::string& key : g_kindOrder) {
    Kind& kind = g_kinds[key];
    if (kind.heldBack == 0) continue;
    const CVUMAString count =
        d2txt(static_cast<double>(kind.heldBack), 0, GetSystemThousandSeparator(L','),
              GetSystemDecimalSeparator(L'.'));
    std::fprintf(stderr, "vumamap: ... and %s more like \"%s\"\n", count.ToUtf8().c_str(),
                 kind.head.c_str());
    kind.heldBack = 0;
  }
}

ItemProgress::ItemProgress(std::string status)
    : m_status(std::move(status)), m_start(std::chrono::steady_clock::now()) {}

ItemProgress::~ItemProgress() = default;

bool ItemProgress::Update(long long done, long long total) {
  constexpr int kSteps = 1000;
  if (!m_dialog && total > 0 &&
      std::chrono::steady_clock::now() - m_start > std::chrono::milliseconds(500)) {
    m_dialog = std::make_unique<CProgressDlg>(0);
    m_dialog->Create(nullptr);
    m_dialog->SetStatus(CString(m_status));
    m_dialog->SetRange(0, kSteps);
  }
  if (m_dialog && total > 0)
    m_dialog->SetPos(static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * kSteps));
  return !HostUi::Interrupted();
}

}  // namespace vuma::cli
