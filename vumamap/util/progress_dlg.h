// CProgressDlg: the progress dialog of long loads. It shows nothing itself: a host installs
// a CProgressObserver that displays it and reports whether Cancel was pressed. Without an
// observer the dialog keeps its state and is never cancelled. Status, range and position
// are passed on to the observer as they are set (also before Create); the position is not
// held to the range.
//
// Threads: the observers may be set at any time from any thread, also while other threads
// load. A dialog takes the observer in place when it is constructed (the constructing
// thread's own, else the process-wide one) and talks to that one alone until it is
// destroyed, so that a host that replaces its observer must keep the old one alive until
// the loads that began before have ended. One observer may serve dialogs on several threads
// at once only if it is written for that.
#pragma once

#include "vumamap/platform/cstring.h"

class VUMAMAP_API CProgressObserver {
 public:
  virtual ~CProgressObserver();
  virtual void OnCreate();
  virtual void OnStatus(const CString& text);
  virtual void OnRange(int lower, int upper);
  virtual void OnPos(int pos);
  virtual bool IsCancelled();  // false unless the host says otherwise
  virtual void OnDestroy();
};

// Installs the process-wide `observer` (null: none) and returns the one it replaces. Not
// owned.
VUMAMAP_API CProgressObserver* SetProgressObserver(CProgressObserver* observer);
// Installs `observer` for the dialogs the calling thread constructs and returns the thread's
// earlier one; null hands the thread back to the process-wide observer. Not owned.
VUMAMAP_API CProgressObserver* SetThreadProgressObserver(CProgressObserver* observer);

class VUMAMAP_API CProgressDlg {
 public:
  explicit CProgressDlg(UINT nCaptionID = 0);
  ~CProgressDlg();  // destroys a created dialog (the observer's OnDestroy)
  CProgressDlg(const CProgressDlg&) = delete;
  CProgressDlg& operator=(const CProgressDlg&) = delete;

  BOOL Create(void* pParent = nullptr);
  void SetStatus(const CString& text);
  int SetStep(int nStep);  // returns the previous step
  void SetRange(int nLower, int nUpper);
  int SetPos(int nPos);  // returns the previous position
  int StepIt();          // advances by the step (saturating); returns the previous position
  // Non-zero once Cancel was pressed: asks the observer until it says so, then stays set.
  BOOL CheckCancelButton();

  int GetPos() const { return m_nPos; }
  int GetStep() const { return m_nStep; }
  int GetLower() const { return m_nLower; }
  int GetUpper() const { return m_nUpper; }
  const CString& GetStatus() const { return m_status; }
  BOOL IsCreated() const { return m_bCreated; }

 private:
  CProgressObserver* m_pObserver;  // the one in place at construction, or null
  bool m_bCreated = false;
  bool m_bCancelled = false;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
  int m_nStep = 10;
  CString m_status;
};
