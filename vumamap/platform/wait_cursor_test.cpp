#include "vumamap/platform/wait_cursor.h"

#include <gtest/gtest.h>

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

}  // namespace
