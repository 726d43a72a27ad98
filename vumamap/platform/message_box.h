// Message boxes. The library shows its errors, warnings and questions through AfxMessageBox;
// a host installs its own box with AfxSetMessageBoxHandler. Without one, the text goes to
// standard error and the affirmative answer is given.
//
// Threads: both handlers may be set at any time, from any thread, also while other threads
// load. The process-wide handler serves every thread that has none of its own; a thread's
// own handler (AfxSetThreadMessageBoxHandler) serves that thread alone, as a host that loads
// for several users at once needs. A box shows through the handler in place when it is
// called; a handler replaced meanwhile still finishes the boxes it has begun, so whatever it
// captures must outlive them.
#pragma once

#include <functional>

#include "vumamap/platform/cstring.h"

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONSTOP = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

using AfxMessageBoxHandler = std::function<int(const CString& text, UINT type)>;

// Shows the box and returns the button pressed: through the calling thread's handler, else
// the process-wide one, else the default.
VUMAMAP_API int AfxMessageBox(const CString& text, UINT type = MB_OK);

// Installs the process-wide `handler` and returns the one it replaces; an empty handler
// restores the default.
VUMAMAP_API AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);

// Installs `handler` for the calling thread alone and returns the thread's earlier one; an
// empty handler hands the thread back to the process-wide one.
VUMAMAP_API AfxMessageBoxHandler AfxSetThreadMessageBoxHandler(AfxMessageBoxHandler handler);
