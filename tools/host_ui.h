// What the library shows in boxes and dialogs, on a terminal: messages become lines on
// standard error, questions are asked when standard input is a terminal (and answered with
// the affirmative otherwise), and a map load shows a progress bar when standard error is a
// terminal. Ctrl-C during a load with its progress bar presses Cancel; Ctrl-C at any other
// time, SIGTERM and SIGHUP end the run, removing the temporary files of saves in progress. A
// write past the file size limit fails like any other write instead of ending the process.
// Every message shown is cut as Shown cuts it. Messages of one kind (the same text but for
// its numbers) are shown a few times; the rest are counted and answered as the last one
// was. The warning about areas without polygons, which maps whose groups are drawn by their
// sub-areas always give, is shown only when verbose. Work that counts items shows the same bar.
#pragma once

#include <chrono>
#include <memory>
#include <string>

class CProgressDlg;

namespace vuma::cli {

// A message as the host shows it: each line longer than 300 bytes loses its middle and the
// whole is cut to 12 lines, every cut marked with "...". The library's own texts (an error
// text, say) stay whole.
std::string Shown(const std::string& text);

class HostUi {
 public:
  HostUi(bool quiet, bool verbose);
  ~HostUi();  // says how many messages were held back
  HostUi(const HostUi&) = delete;
  HostUi& operator=(const HostUi&) = delete;

  // True once Ctrl-C was pressed.
  static bool Interrupted();

  // A note of the host's own on standard error, unless quiet.
  static void Note(const std::string& text);

  // Says, for each kind of message held back, how many were.
  static void CountHeldBack();
};

// The progress of work that counts items (features read, say), shown by the same bar as a map
// load once the work has taken half a second and the number of items is known.
class ItemProgress {
 public:
  explicit ItemProgress(std::string status);
  ~ItemProgress();
  ItemProgress(const ItemProgress&) = delete;
  ItemProgress& operator=(const ItemProgress&) = delete;

  // Shows `done` of `total` (-1: not known); false once Ctrl-C was pressed.
  bool Update(long long done, long long total);

 private:
  std::string m_status;
  std::chrono::steady_clock::time_point m_start;
  std::unique_ptr<CProgressDlg> m_dialog;
};

}  // namespace vuma::cli
