// Pieces the benchmarks share.
#pragma once

#include "vumamap/platform/message_box.h"

namespace vumabench {

// Answers every message box with OK and counts them while it lives.
class CountedBoxes {
 public:
  CountedBoxes() {
    m_previous = AfxSetMessageBoxHandler([this](const CString&, UINT) {
      ++count;
      return IDOK;
    });
  }
  ~CountedBoxes() { AfxSetMessageBoxHandler(m_previous); }
  CountedBoxes(const CountedBoxes&) = delete;
  CountedBoxes& operator=(const CountedBoxes&) = delete;

  long long count = 0;

 private:
  AfxMessageBoxHandler m_previous;
};

}  // namespace vumabench
