// Why a load or a save failed, as a value: the message that ended it, by number, with its
// text, file and line, kept for the calling thread beside the message box that showed it (or,
// quiet, would have). A host reads the reason here instead of capturing message boxes.
//
// Kept per thread, not on the document: the messages come from readers deep under the
// document that see only the line file, a data file's load runs its map's load, and the
// library's rule is one document per thread at a time, whose boxes all show on that thread.
#pragma once

#include <string>

#include "vumamap/platform/types.h"

namespace vuma {

struct MessageRecord {
  UINT id = 0;       // the message's number (IDS_...); 0: none
  std::string text;  // as shown, UTF-8
  std::string file;  // the file it is about, UTF-8; empty when it names none
  int line = 0;      // the line of that file, from 1; 0 when it is about no line

  explicit operator bool() const { return id != 0; }
};

// The message that ended the calling thread's last load or save, or a record with id 0 when
// it succeeded or ended without one (a file the system would not open says why through
// FirstFileError). Loads and saves of the map document and the data object start it afresh;
// one run inside another (a data file's map) keeps the outer one's first.
VUMAMAP_API const MessageRecord& LastFailure();

// The message the library is showing on the calling thread, for a message-box handler to
// tell messages apart by number; id 0 when the box shows none of the numbered messages.
VUMAMAP_API const MessageRecord& MessageInView();

}  // namespace vuma
