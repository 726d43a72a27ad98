// The library's worker threads and the setting that sizes them.
#include "vumamap/platform/worker_team.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace vuma {

namespace {

constexpr int kMaxThreads = 256;

}  // namespace

int ThreadCount() {
  const char* text = std::getenv("VUMAMAP_THREADS");
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno == 0 && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMaxThreads));
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp<unsigned>(hardware, 1, kMaxThreads));
}

WorkerTeam::WorkerTeam(int nThreads) : m_nThreads(std::clamp(nThreads, 1, kMaxThreads)) {}

WorkerTeam::~WorkerTeam() {
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_bStop = true;
  }
  m_wake.notify_all();
  for (std::thread& t : m_workers) t.join();
}

void WorkerTeam::Run(std::size_t n, const std::function<void(std::size_t)>& task) {
  if (n == 0) return;
  if (m_nThreads == 1 || n == 1) {
    for (std::size_t i = 0; i < n; ++i) task(i);
    return;
  }
  std::unique_lock<std::mutex> lock(m_mutex);
  // Started at the first job that has use for them; a thread that cannot be started leaves
  // the work to the others.
  while (static_cast<int>(m_workers.size()) < m_nThreads - 1) {
    try {
      m_workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  m_pTask = &task;
  m_nTasks = n;
  m_nextTask = 0;
  m_nDone = 0;
  m_error = nullptr;
  ++m_job;
  m_wake.notify_all();
  lock.unlock();
  Take();
  lock.lock();
  m_idle.wait(lock, [this] { return m_nDone == m_nTasks; });
  m_pTask = nullptr;
  std::exception_ptr error = m_error;
  m_error = nullptr;
  lock.unlock();
  if (error) std::rethrow_exception(error);
}

void WorkerTeam::Work() {
  unsigned long long seen = 0;
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_bStop || (m_job != seen && m_pTask != nullptr); });
    if (m_bStop) return;
    seen = m_job;
    lock.unlock();
    Take();
    lock.lock();
  }
}

// Takes tasks of the current job until none is left.
void WorkerTeam::Take() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (m_pTask != nullptr && m_nextTask < m_nTasks) {
    const std::size_t i = m_nextTask++;
    const std::function<void(std::size_t)>& task = *m_pTask;
    lock.unlock();
    std::exception_ptr error;
    try {
      task(i);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error && (!m_error || i < m_failedTask)) {
      m_error = error;
      m_failedTask = i;
      m_nDone += m_nTasks - m_nextTask;  // the tasks not yet begun are skipped
      m_nextTask = m_nTasks;
    }
    if (++m_nDone == m_nTasks) m_idle.notify_all();
  }
}

}  // namespace vuma
