#include "vumamap/util/progress_dlg.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/progress_recorder.h"

namespace {

using vumatest::ProgressObserverScope;

class RecordingObserver : public CProgressObserver {
 public:
  void OnCreate() override { events.push_back("create"); }
  void OnStatus(const CString& text) override { events.push_back("status " + text.ToUtf8()); }
  void OnRange(int lower, int upper) override {
    events.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
  }
  void OnPos(int pos) override { events.push_back("pos " + std::to_string(pos)); }
  bool IsCancelled() override {
    ++cancelAsked;
    return cancel;
  }
  void OnDestroy() override { events.push_back("destroy"); }

  std::vector<std::string> events;
  bool cancel = false;
  int cancelAsked = 0;
};

TEST(ProgressDlgTest, SetProgressObserverReturnsThePreviousOne) {
  RecordingObserver a;
  RecordingObserver b;
  CProgressObserver* original = SetProgressObserver(&a);
  EXPECT_EQ(&a, SetProgressObserver(&b));
  EXPECT_EQ(&b, SetProgressObserver(nullptr));
  EXPECT_EQ(nullptr, SetProgressObserver(original));
}

TEST(ProgressDlgTest, ForwardsToTheObserver) {
  RecordingObserver observer;
  ProgressObserverScope scope(&observer);
  {
    CProgressDlg dlg(0);
    EXPECT_FALSE(dlg.IsCreated());
    EXPECT_TRUE(dlg.Create(nullptr));
    EXPECT_TRUE(dlg.IsCreated());
    dlg.SetStatus(L"Loading usa.map");
    EXPECT_EQ(10, dlg.SetStep(1));
    dlg.SetRange(0, 250);
    EXPECT_EQ(0, dlg.SetPos(5));
    EXPECT_EQ(5, dlg.StepIt());
    EXPECT_EQ(6, dlg.GetPos());
    EXPECT_EQ(1, dlg.GetStep());
    EXPECT_EQ(0, dlg.GetLower());
    EXPECT_EQ(250, dlg.GetUpper());
    EXPECT_EQ(L"Loading usa.map", dlg.GetStatus().wstr());
    EXPECT_FALSE(dlg.CheckCancelButton());
  }
  const std::vector<std::string> expected = {"create", "status Loading usa.map", "range 0 250",
                                             "pos 5", "pos 6", "destroy"};
  EXPECT_EQ(expected, observer.events);
  EXPECT_EQ(1, observer.cancelAsked);
}

TEST(ProgressDlgTest, CancelStaysOnceSeen) {
  RecordingObserver observer;
  ProgressObserverScope scope(&observer);
  CProgressDlg dlg;
  dlg.Create();
  EXPECT_FALSE(dlg.CheckCancelButton());
  observer.cancel = true;
  EXPECT_TRUE(dlg.CheckCancelButton());
  observer.cancel = false;
  EXPECT_TRUE(dlg.CheckCancelButton());
}

TEST(ProgressDlgTest, DefaultObserverIsNeverCancelled) {
  CProgressObserver plain;
  ProgressObserverScope scope(&plain);
  CProgressDlg dlg;
  dlg.Create();
  dlg.SetStatus(L"x");
  dlg.SetRange(0, 10);
  dlg.SetPos(3);
  dlg.StepIt();
  EXPECT_FALSE(dlg.CheckCancelButton());
}

TEST(ProgressDlgTest, WorksWithoutObserver) {
  ProgressObserverScope scope(nullptr);
  CProgressDlg dlg;
  EXPECT_EQ(0, dlg.GetPos());
  EXPECT_EQ(10, dlg.GetStep());
  EXPECT_EQ(0, dlg.GetLower());
  EXPECT_EQ(100, dlg.GetUpper());
  EXPECT_TRUE(dlg.Create(nullptr));
  dlg.SetStatus(L"quiet");
  dlg.SetRange(0, 1000);
  EXPECT_EQ(0, dlg.SetPos(500));
  EXPECT_EQ(500, dlg.StepIt());
  EXPECT_EQ(510, dlg.GetPos());
  EXPECT_EQ(L"quiet", dlg.GetStatus().wstr());
  EXPECT_FALSE(dlg.CheckCancelButton());
}

TEST(ProgressDlgTest, NotCreatedIsNotDestroyed) {
  RecordingObserver observer;
  ProgressObserverScope scope(&observer);
  { CProgressDlg dlg; }
  EXPECT_TRUE(observer.events.empty());
  {
    CProgressDlg dlg;
    dlg.Create();
    dlg.Create();  // a second Create does not announce the dialog again
  }
  EXPECT_EQ((std::vector<std::string>{"create", "destroy"}), observer.events);
}

TEST(ProgressDlgTest, StepItSaturates) {
  ProgressObserverScope scope(nullptr);
  CProgressDlg dlg;
  dlg.SetPos(INT_MAX - 1);
  dlg.SetStep(10);
  dlg.StepIt();
  EXPECT_EQ(INT_MAX, dlg.GetPos());
  dlg.SetPos(INT_MIN + 1);
  dlg.SetStep(-10);
  dlg.StepIt();
  EXPECT_EQ(INT_MIN, dlg.GetPos());
}

TEST(ProgressDlgTest, ADialogTalksToTheObserverItWasMadeWith) {
  RecordingObserver first;
  RecordingObserver second;
  ProgressObserverScope scope(&first);
  {
    CProgressDlg dlg;
    dlg.Create();
    SetProgressObserver(&second);  // as another thread may do while this one loads
    dlg.SetPos(3);
    first.cancel = true;
    EXPECT_TRUE(dlg.CheckCancelButton());
    CProgressDlg later;
    later.Create();
  }
  EXPECT_EQ((std::vector<std::string>{"create", "pos 3", "destroy"}), first.events);
  EXPECT_EQ((std::vector<std::string>{"create", "destroy"}), second.events);
}

TEST(ProgressDlgTest, AThreadsOwnObserverServesThatThreadAlone) {
  RecordingObserver process;
  RecordingObserver own;
  ProgressObserverScope scope(&process);
  std::thread other([&] {
    EXPECT_EQ(nullptr, SetThreadProgressObserver(&own));
    { CProgressDlg(0).Create(); }
    EXPECT_EQ(&own, SetThreadProgressObserver(nullptr));
    { CProgressDlg(0).SetPos(1); }
  });
  other.join();
  { CProgressDlg(0).SetPos(2); }
  EXPECT_EQ((std::vector<std::string>{"create", "destroy"}), own.events);
  EXPECT_EQ((std::vector<std::string>{"pos 1", "pos 2"}), process.events);
}

}  // namespace
