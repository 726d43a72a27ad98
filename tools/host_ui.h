// What the library shows in boxes and dialogs, on a terminal: messages become lines on
// standard error, questions are asked when standard input is a terminal (and answered with
// the affirmative otherwise), and a map load shows a progress bar when standard error is a
// terminal. Ctrl-C during a load presses Cancel.
#pragma once

namespace vuma::cli {

class HostUi {
 public:
  explicit HostUi(bool quiet);
  ~HostUi();
  HostUi(const HostUi&) = delete;
  HostUi& operator=(const HostUi&) = delete;

  // True once Ctrl-C was pressed.
  static bool Interrupted();
};

}  // namespace vuma::cli
