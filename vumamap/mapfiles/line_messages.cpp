// The messages of the map file readers and their progress positions.
#include "vumamap/mapfiles/internal/line_messages.h"

#include <cstdint>

#include "vumamap/platform/message_box.h"
#include "vumamap/resources/internal/messages.h"
#include "vumamap/util/text_spec_file.h"

namespace vuma::maptext {

void ShowLineMessage(UINT id, const CSpecFile& spec, const CString& text) {
  AfxMessageBox(LineMessage(id, spec.GetLineNumber(), text), MB_OK);
}

void ShowLineMessage(UINT id, const CSpecFile& spec) {
  AfxMessageBox(LineMessage(id, spec.GetLineNumber()), MB_OK);
}

void ShowMessage(UINT id, UINT type) { ShowNumbered(id, LoadMessage(id), type); }

void FailAtLine(UINT id, const CSpecFile& spec, const CString& text) {
  ShowFailure(id, LineMessage(id, spec.GetLineNumber(), text), MB_OK, spec.GetLineNumber());
}

void FailAtLine(UINT id, const CSpecFile& spec) {
  ShowFailure(id, LineMessage(id, spec.GetLineNumber()), MB_OK, spec.GetLineNumber());
}

void Fail(UINT id, UINT type) { ShowFailure(id, LoadMessage(id), type); }

int ProgressPos(ULONGLONG bytes) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes)) / 1000;
}

}  // namespace vuma::maptext
