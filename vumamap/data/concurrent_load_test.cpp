// Loads on several threads at once while another thread keeps replacing the process-wide
// message-box handler, progress observer and wait-cursor handler, and some loaders use
// handlers of their own thread. Built as a test of its own so that a ThreadSanitizer build
// can run just this one: there it fails on any data race in setting or calling the handlers.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/platform/wait_cursor.h"
#include "vumamap/util/progress_dlg.h"

namespace {

using vumatest::TempDir;

// A state without polygons of its own (its load shows the missing-polygons warning, one box)
// and two counties.
constexpr const char* kMap =
    "[Map]\nMapName=Two counties\n[AreaLevels]\nName=State\nName=County\n"
    "[GeoGroup]\nName=State\nAreaStructure=1\n"
    "[GeoUnit]\nName=West\nAreaStructure=1 1\n[Polygon]\n0 0\n1 0\n1 1\n0 1\n"
    "[GeoUnit]\nName=East\nAreaStructure=1 2\n[Polygon]\n1 0\n2 0\n2 1\n1 1\n"
    "[EndGroup]\n";

constexpr const char* kData =
    "[MapDataFile]\nVersion=Tamlo 7.0\nMapFile=counties\nAreaLevels=2\nVariables=1\n"
    "Thousands=Comma\nDecimal=Dot\nNoValue=NA\nMapLabel=~\n[Data]\n"
    "State\tCounty\tName\tPeople\n1\t1\tWest\t10\n1\t2\tEast\t20\n";

// Counts what it is shown, from any thread; every dialog that was created is destroyed again.
class CountingObserver : public CProgressObserver {
 public:
  void OnCreate() override { ++created; }
  void OnPos(int) override { ++positions; }
  void OnDestroy() override { ++destroyed; }

  std::atomic<int> created{0};
  std::atomic<int> destroyed{0};
  std::atomic<int> positions{0};
};

TEST(ConcurrentLoadTest, HandlersMayBeReplacedWhileOtherThreadsLoad) {
  TempDir textFolder;
  textFolder.Write("counties.map", kMap);
  const std::string textData = textFolder.Write("counties.mdf", kData);
  TempDir compiledFolder;
  const std::string compiled = compiledFolder.Path("counties.mpc");
  std::atomic<int> boxes{0};
  std::atomic<int> waits{0};
  {
    const AfxMessageBoxHandler quiet =
        AfxSetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    CVUMAMap map;
    ASSERT_EQ(map.Build(CString(textFolder.Path("counties.map")), 1, 0), 1);
    ASSERT_EQ(map.SaveMpc(CVUMAString(CString(compiled))), 1);
    AfxSetMessageBoxHandler(quiet);
  }

  // Every handler counts into the same totals, so that each box and each wait is seen once,
  // whichever handler was in place.
  auto countBoxes = [&boxes](int answer) {
    return AfxMessageBoxHandler([&boxes, answer](const CString&, UINT) {
      ++boxes;
      return answer;
    });
  };
  const AfxWaitCursorHandler countWaits = [&waits](bool waiting) {
    if (waiting) ++waits;
  };
  std::vector<std::unique_ptr<CountingObserver>> observers;
  for (int i = 0; i < 4; ++i) observers.push_back(std::make_unique<CountingObserver>());
  CountingObserver threadObserver;

  const AfxMessageBoxHandler previousBox = AfxSetMessageBoxHandler(countBoxes(IDOK));
  const AfxWaitCursorHandler previousWait = AfxSetWaitCursorHandler(countWaits);
  CProgressObserver* const previousObserver = SetProgressObserver(observers[0].get());

  constexpr int kLoaders = 6;
  constexpr int kRounds = 100;
  std::atomic<int> failures{0};
  std::atomic<int> loadersLeft{kLoaders};
  std::vector<std::thread> loaders;
  for (int t = 0; t < kLoaders; ++t) {
    loaders.emplace_back([&, t] {
      // Every other loader answers its own boxes and watches its own dialogs.
      const bool own = t % 2 == 1;
      if (own) {
        AfxSetThreadMessageBoxHandler(countBoxes(IDOK));
        AfxSetThreadWaitCursorHandler(countWaits);
        SetThreadProgressObserver(&threadObserver);
      }
      for (int round = 0; round < kRounds; ++round) {
        CVUMAMap map;
        CVUMAData data;
        data.m_pMap = &map;
        map.m_pMapData = &data;
        // The data file with its map file (progress, one box), then the compiled map (a wait).
        if (data.Build(CString(textData), 1, 1) != 1 || data.GetNumAreas() != 2) ++failures;
        CVUMAMap compiledMap;
        if (compiledMap.Build(CString(compiled), 1, 0) != 1 || compiledMap.GetNumChildren() != 1)
          ++failures;
      }
      if (own) {
        AfxSetThreadMessageBoxHandler(AfxMessageBoxHandler());
        AfxSetThreadWaitCursorHandler(AfxWaitCursorHandler());
        SetThreadProgressObserver(nullptr);
      }
      --loadersLeft;
    });
  }
  int swaps = 0;
  while (loadersLeft > 0) {
    AfxSetMessageBoxHandler(countBoxes(swaps % 2 == 0 ? IDOK : IDYES));
    AfxSetWaitCursorHandler(countWaits);
    SetProgressObserver(observers[static_cast<std::size_t>(swaps) % observers.size()].get());
    ++swaps;
    std::this_thread::yield();
  }
  for (std::thread& loader : loaders) loader.join();

  SetProgressObserver(previousObserver);
  AfxSetWaitCursorHandler(previousWait);
  AfxSetMessageBoxHandler(previousBox);

  constexpr int kLoads = kLoaders * kRounds;
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(boxes.load(), kLoads);
  EXPECT_EQ(waits.load(), kLoads);
  int created = threadObserver.created;
  EXPECT_EQ(threadObserver.destroyed.load(), threadObserver.created.load());
  for (const auto& observer : observers) {
    // A dialog talks to the observer it began with to the end.
    EXPECT_EQ(observer->destroyed.load(), observer->created.load());
    created += observer->created;
  }
  EXPECT_EQ(created, kLoads);
  EXPECT_EQ(threadObserver.created.load(), kLoads / 2);
  EXPECT_GT(swaps, 0);
}

}  // namespace
