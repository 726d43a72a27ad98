// The messages of the map file readers and their progress positions.
#include "vumamap/map/map_text.h"

#include <cstdint>

#include "vumamap/platform/message_box.h"
#include "vumamap/util/spec_file.h"
#include "vumamap/util/vuma_string.h"

namespace vuma::maptext {

void ShowLineMessage(UINT id, const CSpecFile& spec, const CString& text) {
  CVUMAString message;
  message.LoadString(id);
  message.Format(message, spec.GetLineNumber());
  // Appended, not formatted: a '%' in the file's text stays as it is.
  message += L'\n';
  message += text;
  AfxMessageBox(message, MB_OK);
}

void ShowLineMessage(UINT id, const CSpecFile& spec) {
  CVUMAString message;
  message.LoadString(id);
  message.Format(message, spec.GetLineNumber());
  AfxMessageBox(message, MB_OK);
}

void ShowMessage(UINT id, UINT type) {
  CVUMAString message;
  message.LoadString(id);
  AfxMessageBox(message, type);
}

int ProgressPos(ULONGLONG bytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes)) / 1000;
}

}  // namespace vuma::maptext
