// Message boxes through a host-installed handler.
#include "vumamap/platform/message_box.h"

#include <cstdio>
#include <utility>

namespace {

AfxMessageBoxHandler& Handler() {
  static AfxMessageBoxHandler handler;
  return handler;
}

int DefaultBox(const CString& text, UINT type) {
  std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
  return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace

int AfxMessageBox(const CString& text, UINT type) {
  // A copy, so that a handler may replace itself while it runs.
  const AfxMessageBoxHandler handler = Handler();
  return handler ? handler(text, type) : DefaultBox(text, type);
}

AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}
