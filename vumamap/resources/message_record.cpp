// The calling thread's record of the message that ended its load or save, and of the
// message in view.
#include <utility>

#include "vumamap/platform/message_box.h"
#include "vumamap/resources/internal/messages.h"

namespace vuma {

namespace {

thread_local MessageRecord t_failure;
thread_local MessageRecord t_inView;
thread_local int t_depth = 0;
thread_local std::string t_file;  // of the innermost FailureScope

MessageRecord Record(UINT id, const CString& text, int line) {
  return MessageRecord{id, text.ToUtf8(), t_file, line};
}

}  // namespace

const MessageRecord& LastFailure() { return t_failure; }

const MessageRecord& MessageInView() { return t_inView; }

void RecordFailure(UINT id, const CString& text, int line) {
  if (!t_failure) t_failure = Record(id, text, line);
}

void ForgetFailure() { t_failure = MessageRecord(); }

int ShowNumbered(UINT id, const CString& text, UINT type, int line) {
  // Put back, not cleared, when the box ends: a handler may itself show a message.
  struct InView {
    MessageRecord outer;
    ~InView() { t_inView = std::move(outer); }
  } inView{std::exchange(t_inView, Record(id, text, line))};
  return AfxMessageBox(text, type);
}

int ShowFailure(UINT id, const CString& text, UINT type, int line) {
  RecordFailure(id, text, line);
  return ShowNumbered(id, text, type, line);
}

FailureScope::FailureScope(const CString& file)
    : m_outerFile(std::exchange(t_file, file.ToUtf8())) {
  if (t_depth++ == 0) t_failure = MessageRecord();
}

FailureScope::~FailureScope() {
  --t_depth;
  t_file = std::move(m_outerFile);
}

}  // namespace vuma
