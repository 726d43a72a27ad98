// The application's wait cursor through a host-installed handler.
#include "vumamap/platform/wait_cursor.h"

#include <utility>

namespace {
AfxWaitCursorHandler& Handler() {
  static AfxWaitCursorHandler handler;
  return handler;
}
}  // namespace

AfxWaitCursorHandler AfxSetWaitCursorHandler(AfxWaitCursorHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

void AfxBeginWaitCursor() {
  if (Handler()) Handler()(true);
}

void AfxEndWaitCursor() {
  if (Handler()) Handler()(false);
}
