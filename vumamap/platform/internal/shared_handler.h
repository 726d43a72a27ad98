// A process-wide handler that any thread may replace at any time while others call it: the
// handler is held through a shared pointer that is swapped under a lock, and a call runs on
// its own reference, so that a handler replaced meanwhile finishes the calls that began with
// it. For the message-box and wait-cursor handlers; calls the C++ standard library only.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace vuma::platform {

template <class Handler>
class SharedHandler {
 public:
  // Installs `handler` (an empty one: none) and returns the one it replaces.
  Handler Set(Handler handler) {
    std::shared_ptr<const Handler> next;
    if (handler) next = std::make_shared<const Handler>(std::move(handler));
    std::shared_ptr<const Handler> previous;
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      previous = std::exchange(m_handler, std::move(next));
    }
    return previous ? *previous : Handler();
  }

  // The handler in place now, or null; it stays alive while the caller holds it.
  std::shared_ptr<const Handler> Get() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_handler;
  }

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<const Handler> m_handler;
};

}  // namespace vuma::platform
