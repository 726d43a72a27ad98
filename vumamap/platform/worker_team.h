// The library's worker threads, its components' too: a team that lives for one operation (a
// load, an import's validity check), started when the operation first hands it work and
// joined when it ends, so that no thread of the library outlives the call that started it. Workers compute only: message boxes, progress and cancel
// stay on the caller's thread, and every result is merged there in the order of the serial
// work, so that a run with any number of threads gives the same results as one without.
//
// The number of threads is the setting VUMAMAP_THREADS (read here and nowhere else, at every
// ThreadCount call): a whole number from 1 (no worker threads) up; unset, empty or not such a
// number, it is the number of hardware threads. Values above 256 count as 256.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "vumamap/platform/api.h"

namespace vuma {

// The threads an operation may use, the caller's own counted: at least 1.
VUMAMAP_API int ThreadCount();

class VUMAMAP_API WorkerTeam {
 public:
  // A team of nThreads threads, the caller's counted: nThreads - 1 workers.
  explicit WorkerTeam(int nThreads);
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  int Size() const { return m_nThreads; }

  // Runs task(0) to task(n - 1) on the team, the calling thread taking part, in no particular
  // order, and returns when all are done. When tasks throw, the exception of the lowest task
  // number that threw is rethrown here; tasks not yet begun by then are skipped.
  void Run(std::size_t n, const std::function<void(std::size_t)>& task);

 private:
  void Work();
  void Take();

  const int m_nThreads;
  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_wake;   // workers: a new job, or the end
  std::condition_variable m_idle;   // the caller: every task of the job is done
  const std::function<void(std::size_t)>* m_pTask = nullptr;
  std::size_t m_nTasks = 0;
  std::size_t m_nextTask = 0;
  std::size_t m_nDone = 0;
  unsigned long long m_job = 0;     // counts the jobs, so that a worker takes each one once
  bool m_bStop = false;
  std::size_t m_failedTask = 0;
  std::exception_ptr m_error;
};

}  // namespace vuma
