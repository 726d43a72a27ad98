// Tests of the worker threads: the setting that sizes them, every task run once, and the
// exception that a run hands back.
#include "vumamap/platform/worker_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace {

TEST(ThreadCount, TheSettingOrTheHardware) {
  const int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  struct Case {
    const char* value;  // null: unset
    int expected;       // 0: the hardware's count
  };
  const std::vector<Case> cases = {{nullptr, 0}, {"", 0},    {"1", 1},    {"4", 4},
                                   {"0", 0},     {"-3", 0},  {"x", 0},    {"4x", 0},
                                   {" 2", 2},    {"100000", 256}, {"99999999999999999999", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    vumatest::EnvVarScope unset(std::vector<std::string>{"VUMAMAP_THREADS"});
    if (c.value) setenv("VUMAMAP_THREADS", c.value, 1);
    EXPECT_EQ(c.expected == 0 ? hardware : c.expected, vuma::ThreadCount());
  }
}

TEST(WorkerTeam, RunsEveryTaskOnceOnEveryTeamSize) {
  for (int threads : {1, 2, 3, 8}) {
    vuma::WorkerTeam team(threads);
    EXPECT_EQ(threads, team.Size());
    for (std::size_t n : {0u, 1u, 2u, 7u, 1000u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(n) + " tasks");
      std::vector<std::atomic<int>> runs(n);
      team.Run(n, [&](std::size_t i) { runs[i].fetch_add(1); });
      for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(1, runs[i].load()) << i;
    }
  }
}

TEST(WorkerTeam, TheLowestFailingTaskSaysWhy) {
  vuma::WorkerTeam team(4);
  std::atomic<int> after{0};
  try {
    team.Run(200, [&](std::size_t i) {
      if (i == 37 || i == 150) throw std::runtime_error("task " + std::to_string(i));
      after.fetch_add(1);
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("task 37", e.what());
  }
  EXPECT_GE(after.load(), 37);  // every task below it ran
  // The team works on afterwards.
  std::atomic<int> done{0};
  team.Run(50, [&](std::size_t) { done.fetch_add(1); });
  EXPECT_EQ(50, done.load());
}

}  // namespace
