// The progress dialog as the tests see it: an observer installed for the life of a scope, and
// a recorder of what the dialog shows that presses Cancel when told to.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vumamap/util/progress_dlg.h"

namespace vumatest {

// Installs `observer` (or none) while it lives and puts the earlier one back.
class ProgressObserverScope {
 public:
  explicit ProgressObserverScope(CProgressObserver* observer)
      : m_previous(SetProgressObserver(observer)) {}
  ~ProgressObserverScope() { SetProgressObserver(m_previous); }
  ProgressObserverScope(const ProgressObserverScope&) = delete;
  ProgressObserverScope& operator=(const ProgressObserverScope&) = delete;

 private:
  CProgressObserver* m_previous;
};

// Records what the progress dialog shows while it lives; Cancel counts as pressed from the
// given call of IsCancelled on (1 is the first call; 0 never).
class ProgressRecorder : public CProgressObserver {
 public:
  explicit ProgressRecorder(int cancelAtCall = 0) : m_cancelAtCall(cancelAtCall) {}
  ProgressRecorder(const ProgressRecorder&) = delete;
  ProgressRecorder& operator=(const ProgressRecorder&) = delete;

  void OnCreate() override { ++created; }
  void OnStatus(const CString& text) override { status = text.ToUtf8(); }
  void OnRange(int lower, int upper) override { ranges.emplace_back(lower, upper); }
  void OnPos(int pos) override { positions.push_back(pos); }
  bool IsCancelled() override {
    ++cancelChecks;
    return m_cancelAtCall > 0 && cancelChecks >= m_cancelAtCall;
  }
  void OnDestroy() override { ++destroyed; }

  int created = 0;
  int destroyed = 0;
  int cancelChecks = 0;
  std::string status;
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> positions;

 private:
  int m_cancelAtCall;
  ProgressObserverScope m_installed{this};  // last, so that it is the first to go
};

}  // namespace vumatest
