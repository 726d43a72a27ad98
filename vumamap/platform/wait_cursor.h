// The application's wait cursor. Nothing is shown by default; a host that has a cursor to
// show installs a handler, called with true when waiting starts and false when it ends.
// CWaitCursor ends the wait when it goes out of scope, also when an exception leaves.
//
// Threads: as for the message-box handler, both handlers may be set at any time from any
// thread; a thread's own handler (AfxSetThreadWaitCursorHandler) serves that thread alone,
// the process-wide one every other thread, and a replaced handler finishes the calls it has
// begun.
#pragma once

#include <functional>

#include "vumamap/platform/api.h"

using AfxWaitCursorHandler = std::function<void(bool bWaiting)>;

// Installs the process-wide handler (an empty one: none) and returns the one it replaces.
VUMAMAP_API AfxWaitCursorHandler AfxSetWaitCursorHandler(AfxWaitCursorHandler handler);
// Installs a handler for the calling thread alone and returns the thread's earlier one; an
// empty handler hands the thread back to the process-wide one.
VUMAMAP_API AfxWaitCursorHandler AfxSetThreadWaitCursorHandler(AfxWaitCursorHandler handler);
VUMAMAP_API void AfxBeginWaitCursor();
VUMAMAP_API void AfxEndWaitCursor();

class VUMAMAP_API CWaitCursor {
 public:
  CWaitCursor() { AfxBeginWaitCursor(); }
  ~CWaitCursor() { AfxEndWaitCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
