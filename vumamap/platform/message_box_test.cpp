#include "vumamap/platform/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using vumatest::ScopedMessageBoxHandler;

TEST(MessageBoxTest, DefaultBoxWritesTheTextAndAgrees) {
  struct Case {
    UINT type;
    int answer;
  };
  const std::vector<Case> cases = {
      {MB_OK, IDOK},
      {MB_OK | MB_ICONEXCLAMATION, IDOK},
      {MB_OKCANCEL, IDOK},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    testing::internal::CaptureStderr();
    const int answer = AfxMessageBox(CString(L"Line 12\nZ\u00FCrich"), c.type);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(written, "Line 12\nZ\xC3\xBCrich\n");
  }
}

TEST(MessageBoxTest, HandlerIsInstalledAndRestored) {
  struct Shown {
    std::wstring text;
    UINT type;
  };
  std::vector<Shown> shown;
  std::vector<int> script = {IDNO, IDCANCEL, IDYES};
  const AfxMessageBoxHandler recorder = [&](const CString& text, UINT type) {
    shown.push_back({text.wstr(), type});
    const int answer = script.front();
    script.erase(script.begin());
    return answer;
  };

  const ScopedMessageBoxHandler guard{AfxMessageBoxHandler()};
  EXPECT_FALSE(AfxSetMessageBoxHandler(recorder));
  EXPECT_EQ(AfxMessageBox(L"Replace?", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(AfxMessageBox(L"Go on?", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(AfxMessageBox(L"Third"), IDYES);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, L"Replace?");
  EXPECT_EQ(shown[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(shown[1].text, L"Go on?");
  EXPECT_EQ(shown[1].type, MB_OKCANCEL);
  EXPECT_EQ(shown[2].type, MB_OK);

  // The handler replaced is handed back, and an empty one brings the default back.
  const AfxMessageBoxHandler returned = AfxSetMessageBoxHandler(AfxMessageBoxHandler());
  ASSERT_TRUE(returned);
  script = {IDNO};
  EXPECT_EQ(returned(L"direct", MB_YESNO), IDNO);
  EXPECT_EQ(shown.size(), 4u);

  testing::internal::CaptureStderr();
  EXPECT_EQ(AfxMessageBox(L"Default again", MB_YESNO), IDYES);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Default again\n");
  EXPECT_EQ(shown.size(), 4u);
}

TEST(MessageBoxTest, HandlerMayReplaceItselfWhileItRuns) {
  int calls = 0;
  ScopedMessageBoxHandler scoped([&](const CString&, UINT) {
    ++calls;
    AfxSetMessageBoxHandler([](const CString&, UINT) { return IDCANCEL; });
    return IDNO;
  });
  EXPECT_EQ(AfxMessageBox(L"first", MB_YESNO), IDNO);
  EXPECT_EQ(AfxMessageBox(L"second", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(calls, 1);
}

TEST(MessageBoxTest, AThreadsOwnHandlerServesThatThreadAlone) {
  std::vector<std::wstring> process;
  std::vector<std::wstring> own;
  const ScopedMessageBoxHandler scoped([&](const CString& text, UINT) {
    process.push_back(text.wstr());
    return IDOK;
  });
  std::thread other([&] {
    EXPECT_FALSE(AfxSetThreadMessageBoxHandler([&](const CString& text, UINT) {
      own.push_back(text.wstr());
      return IDNO;
    }));
    EXPECT_EQ(AfxMessageBox(L"on the thread", MB_YESNO), IDNO);
    // Emptied, the thread follows the process-wide handler again.
    EXPECT_TRUE(AfxSetThreadMessageBoxHandler(AfxMessageBoxHandler()));
    EXPECT_EQ(AfxMessageBox(L"after", MB_YESNO), IDOK);
  });
  other.join();
  EXPECT_EQ(AfxMessageBox(L"main"), IDOK);
  EXPECT_EQ(own, std::vector<std::wstring>{L"on the thread"});
  EXPECT_EQ(process, (std::vector<std::wstring>{L"after", L"main"}));
}

}  // namespace
