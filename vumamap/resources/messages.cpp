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

CVUMAString NotNumbersMessage(int nCount, int nLine, int nColumn, const CString& variable,
                              const CString& text) {
  CVUMAString message = LoadMessage(IDS_NOT_NUMBERS);
  message.Format(message, nCount, nLine, nColumn, variable, text);
  return message;
}

}  // namespace vuma
