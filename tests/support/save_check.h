// The check of the tests that save files: a save failing anywhere loses nothing.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace vumatest {

// `save` writes `target` in `dir` and returns its result. Saved with a write failure after
// 0 bytes, half the file and all but its last byte, each save must return `failureResult`
// and show exactly `failureBoxes`, and leave the earlier file as it was and no other file in
// the folder. A failure after the file's last byte is none: that save, and one after all the
// failures, must write the whole file and show nothing.
inline void ExpectFailedSavesLoseNothing(const TempDir& dir, BoxRecorder& boxes,
                                         const std::string& target,
                                         const std::function<int()>& save,
                                         const std::vector<Box>& failureBoxes, int failureResult,
                                         int successResult) {
  ASSERT_EQ(save(), successResult);
  ASSERT_TRUE(boxes.Boxes().empty());
  const std::string complete = ReadFile(target);
  const auto size = static_cast<long long>(complete.size());
  ASSERT_GT(size, 1);
  const std::string earlier = "earlier contents\n";
  WriteFile(target, earlier);
  const std::set<std::string> entries = dir.Entries();

  for (const long long offset : {0LL, size / 2, size - 1}) {
    SCOPED_TRACE("write fails after " + std::to_string(offset) + " of " + std::to_string(size) +
                 " bytes");
    boxes.Clear();
    {
      FailingWrites failing(offset);
      EXPECT_EQ(save(), failureResult);
    }
    EXPECT_EQ(boxes.Boxes(), failureBoxes);
    EXPECT_EQ(ReadFile(target), earlier);
    EXPECT_EQ(dir.Entries(), entries);
  }

  boxes.Clear();
  {
    FailingWrites failing(size);
    EXPECT_EQ(save(), successResult);
  }
  EXPECT_EQ(ReadFile(target), complete);
  WriteFile(target, earlier);
  EXPECT_EQ(save(), successResult);
  EXPECT_EQ(ReadFile(target), complete);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(dir.Entries(), entries);
}

}  // namespace vumatest
