// What the library shows in boxes and dialogs, on a terminal: messages become lines on
// standard error, questions are asked when standard input is a terminal (and answered with
// the affirmative otherwise), and a map load shows a progress bar when standard error is a
// terminal. Ctrl-C during a load presses Cancel. Messages of one kind (the same text but for
// its numbers) are shown a few times; the rest are counted and answered as the last one
// was. The warning about areas without polygons, which maps whose groups are drawn by their
// sub-areas always give, is shown only when verbose.
#pragma once

#include <string>

namespace vuma::cli {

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

  // A load begins: FirstFailure starts afresh.
  static void BeginLoad();
  // The first message since BeginLoad that may say why a load failed (not a question, a
  // warning or a note), on one line, also when quiet kept it from the terminal; empty when
  // there was none.
  static std::string FirstFailure();
  // Says, for each kind of message held back, how many were.
  static void CountHeldBack();
};

}  // namespace vuma::cli
