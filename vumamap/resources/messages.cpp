// Composing the library's message texts.
#include "vumamap/resources/internal/messages.h"

namespace vuma {

CVUMAString LoadMessage(UINT id) {
  CVUMAString text;
  text.LoadString(id);
  return text;
}

CVUMAString LineMessage(UINT id, int nLine) {
  CVUMAString text = LoadMessage(id);
  text.Format(text, nLine);
  return text;
}

CVUMAString LineMessage(UINT id, int nLine, const CString& what) {
  CVUMAString text = LineMessage(id, nLine);
  text += L'\n';
  text += what;
  return text;
}

}  // namespace vuma
