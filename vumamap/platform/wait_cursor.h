// The application's wait cursor. Nothing is shown by default; a host that has a cursor to
// show installs a handler, called with true when waiting starts and false when it ends.
// CWaitCursor ends the wait when it goes out of scope, also when an exception leaves.
#pragma once

#include <functional>

#include "vumamap/platform/api.h"

using AfxWaitCursorHandler = std::function<void(bool bWaiting)>;

VUMAMAP_API AfxWaitCursorHandler AfxSetWaitCursorHandler(AfxWaitCursorHandler handler);
VUMAMAP_API void AfxBeginWaitCursor();
VUMAMAP_API void AfxEndWaitCursor();

class VUMAMAP_API CWaitCursor {
 public:
  CWaitCursor() { AfxBeginWaitCursor(); }
  ~CWaitCursor() { AfxEndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
