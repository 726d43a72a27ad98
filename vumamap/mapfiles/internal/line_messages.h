// Small pieces shared by the map file readers: the messages about one line of the file,
// the first character of a command, and the progress position of a byte offset.
#pragma once

#include "vumamap/platform/cstring.h"
#include "vumamap/platform/types.h"

class CSpecFile;

namespace vuma::maptext {

// Largest finite 32-bit float, the starting extent of a bound that is still to be widened.
constexpr float kFloatMax = 3.4028235e38f;

// The first character of a command, 0 for an empty one (a line such as "=value").
inline wchar_t FirstChar(const CString& command) {
  return command.IsEmpty() ? L'\0' : command.wstr()[0];
}

// The message `id` with the spec file's line number for its %d, then a line feed and the
// line's key or heading; OK only.
void ShowLineMessage(UINT id, const CSpecFile& spec, const CString& text);
// The message `id` with the spec file's line number for its %d; OK only.
void ShowLineMessage(UINT id, const CSpecFile& spec);
// The message `id` as it stands, in a box of the given kind.
void ShowMessage(UINT id, UINT type = 0);
// The same messages when they end the load: recorded as its failure (LastFailure), with the
// line's number for a line, then shown.
void FailAtLine(UINT id, const CSpecFile& spec, const CString& text);
void FailAtLine(UINT id, const CSpecFile& spec);
void Fail(UINT id, UINT type = 0);

// A progress position in units of 1000 bytes: the low 32 bits of the offset taken as signed,
// divided with truncation toward zero.
int ProgressPos(ULONGLONG bytes);

}  // namespace vuma::maptext
