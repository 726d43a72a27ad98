// Message boxes through a host-installed handler: the calling thread's, else the process's.
#include "vumamap/platform/message_box.h"

#include <cstdio>
#include <utility>

#include "vumamap/platform/internal/shared_handler.h"

namespace {

vuma::platform::SharedHandler<AfxMessageBoxHandler>& ProcessHandler() {
  static vuma::platform::SharedHandler<AfxMessageBoxHandler> handler;
  return handler;
}

thread_local AfxMessageBoxHandler t_threadHandler;

int DefaultBox(const CString& text, UINT type) {
  std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
  return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace

int AfxMessageBox(const CString& text, UINT type) {
  if (t_threadHandler) {
    // A copy, so that a handler may replace itself while it runs.
    const AfxMessageBoxHandler handler = t_threadHandler;
    return handler(text, type);
  }
  const auto handler = ProcessHandler().Get();
  return handler ? (*handler)(text, type) : DefaultBox(text, type);
}

AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler) {
  return ProcessHandler().Set(std::move(handler));
}

AfxMessageBoxHandler AfxSetThreadMessageBoxHandler(AfxMessageBoxHandler handler) {
  return std::exchange(t_threadHandler, std::move(handler));
}
