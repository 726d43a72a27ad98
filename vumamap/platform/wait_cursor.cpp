// The application's wait cursor through a host-installed handler: the calling thread's, else
// the process's.
#include "vumamap/platform/wait_cursor.h"

#include <utility>

#include "vumamap/platform/internal/shared_handler.h"

namespace {

vuma::platform::SharedHandler<AfxWaitCursorHandler>& ProcessHandler() {
  static vuma::platform::SharedHandler<AfxWaitCursorHandler> handler;
  return handler;
}

thread_local AfxWaitCursorHandler t_threadHandler;

void Show(bool bWaiting) {
  if (t_threadHandler) {
    const AfxWaitCursorHandler handler = t_threadHandler;
    handler(bWaiting);
    return;
  }
  if (const auto handler = ProcessHandler().Get()) (*handler)(bWaiting);
}

}  // namespace

AfxWaitCursorHandler AfxSetWaitCursorHandler(AfxWaitCursorHandler handler) {
  return ProcessHandler().Set(std::move(handler));
}

AfxWaitCursorHandler AfxSetThreadWaitCursorHandler(AfxWaitCursorHandler handler) {
  return std::exchange(t_threadHandler, std::move(handler));
}

void AfxBeginWaitCursor() { Show(true); }

void AfxEndWaitCursor() { Show(false); }
