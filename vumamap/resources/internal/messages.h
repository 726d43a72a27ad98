// The library's message texts as its readers and writers compose them: a text by number, and
// a text about one line of a file (its line number for the %d, then a line feed and the
// line's key or heading).
#pragma once

#include <string>

#include "vumamap/resources/message_record.h"
#include "vumamap/resources/resource_ids.h"
#include "vumamap/util/vuma_string.h"

namespace vuma {

CVUMAString LoadMessage(UINT id);
CVUMAString LineMessage(UINT id, int nLine);
// The key or heading is appended, not formatted, so a '%' in the file's text stays as it is.
CVUMAString LineMessage(UINT id, int nLine, const CString& what);
// The warning about value fields of a data section that are not numbers: how many there
// were, and the line, column (from 1), variable name and text of the first.
CVUMAString NotNumbersMessage(int nCount, int nLine, int nColumn, const CString& variable,
                              const CString& text);

// Keeps the message `id` showing `text`, about the file of the innermost FailureScope and its
// `line` (0: none), as the reason of the load or save in progress unless one is kept already.
void RecordFailure(UINT id, const CString& text, int line = 0);
// Drops the failure kept, for a load that tries another way.
void ForgetFailure();
// Shows the message `id` in a box of the given kind, with MessageInView telling it meanwhile.
int ShowNumbered(UINT id, const CString& text, UINT type, int line = 0);
// Records the message as the failure and shows it; returns the button pressed.
int ShowFailure(UINT id, const CString& text, UINT type, int line = 0);

// Marks a load or a save of `file`: the outermost on a thread starts LastFailure afresh, and
// the messages recorded meanwhile are about `file` unless an inner scope names another.
class FailureScope {
 public:
  explicit FailureScope(const CString& file);
  ~FailureScope();
  FailureScope(const FailureScope&) = delete;
  FailureScope& operator=(const FailureScope&) = delete;

 private:
  std::string m_outerFile;
};

}  // namespace vuma
