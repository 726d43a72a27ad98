// CProgressDlg: progress state kept here, shown through the host's observer.
#include "vumamap/util/progress_dlg.h"

#include <atomic>
#include <climits>
#include <utility>

namespace {

std::atomic<CProgressObserver*> g_pObserver{nullptr};
thread_local CProgressObserver* t_pObserver = nullptr;

int ClampToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

CProgressObserver::~CProgressObserver() = default;
void CProgressObserver::OnCreate() {}
void CProgressObserver::OnStatus(const CString&) {}
void CProgressObserver::OnRange(int, int) {}
void CProgressObserver::OnPos(int) {}
bool CProgressObserver::IsCancelled() { return false; }
void CProgressObserver::OnDestroy() {}

CProgressObserver* SetProgressObserver(CProgressObserver* observer) {
  return g_pObserver.exchange(observer);
}

CProgressObserver* SetThreadProgressObserver(CProgressObserver* observer) {
  return std::exchange(t_pObserver, observer);
}

CProgressDlg::CProgressDlg(UINT /*nCaptionID*/)
    : m_pObserver(t_pObserver ? t_pObserver : g_pObserver.load()) {}

CProgressDlg::~CProgressDlg() {
  if (m_bCreated && m_pObserver) m_pObserver->OnDestroy();
}

BOOL CProgressDlg::Create(void* /*pParent*/) {
  if (m_bCreated) return TRUE;
  m_bCreated = true;
  if (m_pObserver) m_pObserver->OnCreate();
  return TRUE;
}

void CProgressDlg::SetStatus(const CString& text) {
  m_status = text;
  if (m_pObserver) m_pObserver->OnStatus(m_status);
}

int CProgressDlg::SetStep(int nStep) {
  const int previous = m_nStep;
  m_nStep = nStep;
  return previous;
}

void CProgressDlg::SetRange(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  if (m_pObserver) m_pObserver->OnRange(m_nLower, m_nUpper);
}

int CProgressDlg::SetPos(int nPos) {
  const int previous = m_nPos;
  m_nPos = nPos;
  if (m_pObserver) m_pObserver->OnPos(m_nPos);
  return previous;
}

int CProgressDlg::StepIt() {
  // Saturates rather than overflowing; the position is not held to the range.
  return SetPos(ClampToInt(static_cast<long long>(m_nPos) + m_nStep));
}

BOOL CProgressDlg::CheckCancelButton() {
  if (!m_bCancelled && m_pObserver && m_pObserver->IsCancelled()) m_bCancelled = true;
  return m_bCancelled ? TRUE : FALSE;
}
