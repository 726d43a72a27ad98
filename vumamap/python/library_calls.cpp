// The library's calls from Python: message capture and the translation of failures.
#include "vumamap/python/library_calls.h"

#include <new>
#include <stdexcept>

#include "vumamap/theme/message_text.h"
#include "vumamap/theme/thematic_map.h"
#include "vumamap/vumamap.h"

namespace py = pybind11;

namespace vuma::python {

namespace {

py::handle g_loadError;  // held for the life of the process
py::handle g_libraryWarning;

// The messages' text on one line, as the theme component words a reason.
std::string OneLineText(const std::string& text) { return theme::OneLine(CString(text)); }

// A library exception's reason for the file, as the command line words it.
std::string LibraryReason(const CException& e, const std::string& file) {
  if (dynamic_cast<const CArchiveException*>(&e) || dynamic_cast<const COleException*>(&e)) {
    if (theme::ThematicMap::IsDataFile(file))
      return file +
             ": the compiled map file it names is damaged or short; remove it to load "
             "the map file";
    return file + ": damaged or short compiled map file";
  }
  if (const auto* fe = dynamic_cast<const CFileException*>(&e)) return file + ": " + fe->Reason();
  return file + ": " + e.what();
}

void SetLoadError(const std::string& reason, const std::string& file) {
  py::object error = g_loadError(reason, file.empty() ? py::object(py::none()) : py::str(file));
  PyErr_SetObject(g_loadError.ptr(), error.ptr());
}

// Sets the Python exception of each kind of failure.
void SetKind(ErrorKind kind, const std::string& reason, const std::string& file) {
  switch (kind) {
    case ErrorKind::kSetting:
      PyErr_SetString(PyExc_ValueError, reason.c_str());
      return;
    case ErrorKind::kCancelled:
      PyErr_SetString(PyExc_KeyboardInterrupt, reason.c_str());
      return;
    case ErrorKind::kOutOfMemory:
      PyErr_SetString(PyExc_MemoryError, reason.c_str());
      return;
    case ErrorKind::kCannotRead:
    case ErrorKind::kCannotWrite:
      SetLoadError(reason, file);
      return;
  }
}

[[noreturn]] void RaiseKind(ErrorKind kind, const std::string& reason, const std::string& file) {
  SetKind(kind, reason, file);
  throw py::error_already_set();
}

[[noreturn]] void RaiseAs(PyObject* type, const std::string& reason) {
  PyErr_SetString(type, reason.c_str());
  throw py::error_already_set();
}

}  // namespace

MessageCapture::MessageCapture() {
  AfxSetThreadMessageBoxHandler([this](const CString& text, UINT type) {
    // Every map whose groups are drawn by their sub-areas says so; the command line too
    // shows it only when asked.
    if (MessageInView().id != IDS_MISSING_POLYGONS) m_messages.emplace_back(text.ToUtf8(), type);
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
  });
}

MessageCapture::~MessageCapture() { AfxSetThreadMessageBoxHandler(nullptr); }

void RegisterErrors(py::module_& m) {
  const py::module_ errors = py::module_::import("vumamap._errors");
  g_loadError = py::object(errors.attr("LoadError")).release();
  g_libraryWarning = py::object(errors.attr("LibraryWarning")).release();
  m.attr("LoadError") = g_loadError;
  m.attr("LibraryWarning") = g_libraryWarning;
  // A failure outside a library call (a setting parsed before it) is raised by its kind too.
  py::register_exception_translator([](std::exception_ptr failure) {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const Error& e) {
      SetKind(e.Kind(), e.what(), std::string());
    }
  });
}

void WarnAll(const Messages& messages) {
  for (const auto& [text, type] : messages) {
    // Said of the caller of the package's function that made the call.
    if (PyErr_WarnEx(g_libraryWarning.ptr(), OneLineText(text).c_str(), 2) != 0)
      throw py::error_already_set();
  }
}

void RaiseFailure(std::exception_ptr failure, const std::string& file,
                  const Messages& messages) {
  // The message the library recorded as the load's failure is in its reason; the rest are
  // warnings.
  const std::string cause = LastFailure().text;
  Messages others;
  for (const auto& message : messages) {
    if (message.first != cause) others.push_back(message);
  }
  WarnAll(others);
  try {
    std::rethrow_exception(failure);
  } catch (const Error& e) {
    // A load's reason holds the message the library recorded as its failure.
    RaiseKind(e.Kind(), e.what(), file);
  } catch (const CException& e) {
    RaiseKind(KindOf(e), LibraryReason(e, file), file);
  } catch (const std::bad_alloc&) {
    RaiseKind(ErrorKind::kOutOfMemory, file + ": out of memory", file);
  } catch (const std::exception& e) {
    RaiseAs(PyExc_RuntimeError, file.empty() ? e.what() : file + ": " + e.what());
  }
}

}  // namespace vuma::python
