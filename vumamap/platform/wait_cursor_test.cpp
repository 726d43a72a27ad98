#include "vumamap/platform/wait_cursor.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(WaitCursorTest, EndsAlsoWhenAnExceptionLeaves) {
  std::vector<bool> calls;
  const AfxWaitCursorHandler before =
      AfxSetWaitCursorHandler([&](bool waiting) { calls.push_back(waiting); });
  EXPECT_FALSE(before);
  {
    CWaitCursor wait;
    EXPECT_EQ(calls, std::vector<bool>{true});
  }
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  try {
    CWaitCursor wait;
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));

  EXPECT_TRUE(AfxSetWaitCursorHandler(AfxWaitCursorHandler()));
  AfxBeginWaitCursor();  // no handler: nothing happens
  AfxEndWaitCursor();
  EXPECT_EQ(calls.size(), 4u);
}

TEST(WaitCursorTest, AThreadsOwnHandlerServesThatThreadAlone) {
  std::vector<bool> process;
  std::vector<bool> own;
  const AfxWaitCursorHandler before =
      AfxSetWaitCursorHandler([&](bool waiting) { process.push_back(waiting); });
  std::thread other([&] {
    AfxSetThreadWaitCursorHandler([&](bool waiting) { own.push_back(waiting); });
    { CWaitCursor wait; }
    AfxSetThreadWaitCursorHandler(AfxWaitCursorHandler());
    AfxBeginWaitCursor();
  });
  other.join();
  EXPECT_EQ(own, (std::vector<bool>{true, false}));
  EXPECT_EQ(process, std::vector<bool>{true});
  AfxSetWaitCursorHandler(before);
}

}  // namespace
