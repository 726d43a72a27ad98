// The library's calls as the Python module makes them: each runs with the interpreter's lock
// released, on the calling thread, with that thread's message boxes captured instead of shown
// (a question takes the affirmative answer, as the command line's does without a terminal),
// and the messages handed to Python as warnings once the lock is held again. The library's
// and the components' failures become Python exceptions with their one-line reasons: a
// setting that does not fit raises ValueError, a file that cannot be read or written
// vumamap.LoadError (an OSError).
#pragma once

#include <pybind11/pybind11.h>

#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vuma::python {

// The messages shown during a call, in order, with their box types.
using Messages = std::vector<std::pair<std::string, unsigned>>;

// Captures the calling thread's message boxes while alive.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  const Messages& Shown() const { return m_messages; }

 private:
  Messages m_messages;
};

// The exception types (vumamap.LoadError, vumamap.LibraryWarning) of the module.
void RegisterErrors(pybind11::module_& m);

// Warns of the messages and raises the Python exception for `failure`, a file's failure
// naming `file`. Needs the interpreter's lock.
[[noreturn]] void RaiseFailure(std::exception_ptr failure, const std::string& file,
                               const Messages& messages);

// Warns of each message as a vumamap.LibraryWarning. Needs the interpreter's lock.
void WarnAll(const Messages& messages);

// Runs `call` without the interpreter's lock and with its messages captured (see above).
template <class Call>
auto RunLibrary(const std::string& file, Call&& call) -> decltype(call()) {
  using Result = decltype(call());
  MessageCapture capture;
  std::exception_ptr failure;
  std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
  {
    pybind11::gil_scoped_release unlocked;
    try {
      if constexpr (std::is_void_v<Result>) {
        call();
        result = true;
      } else {
        result.emplace(call());
      }
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) RaiseFailure(failure, file, capture.Shown());
  WarnAll(capture.Shown());
  if constexpr (!std::is_void_v<Result>) return std::move(*result);
}

}  // namespace vuma::python
