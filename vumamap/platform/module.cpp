// The chain of extension libraries and the class lists collected at their start-up.
#include "vumamap/platform/module.h"

namespace {

// Process-wide state. Plain pointers only, so that nothing depends on the order in which
// static objects are destroyed at exit.
struct ModuleState {
  CRuntimeClass* pCollecting = nullptr;  // classes registered since the last begin
  CDynLinkLibrary* pFirstDLL = nullptr;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

}  // namespace

void AfxBeginModuleRegistration() { State().pCollecting = nullptr; }

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
  pNewClass->m_pNextClass = State().pCollecting;
  State().pCollecting = pNewClass;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule) {
  if (!hModule) return FALSE;
  state.hModule = hModule;
  state.hResource = hModule;
  state.pFirstSharedClass = State().pCollecting;
  State().pCollecting = nullptr;
  state.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state) {
  CDynLinkLibrary** link = &State().pFirstDLL;
  while (*link) {
    CDynLinkLibrary* dll = *link;
    if (dll->m_pModule == &state) {
      *link = dll->m_pNextDLL;
      dll->m_pNextDLL = nullptr;
      dll->m_pModule = nullptr;
      delete dll;
    } else {
      link = &dll->m_pNextDLL;
    }
  }
  state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state)
    : m_pModule(&state), m_hResource(state.hResource), m_pFirstClass(state.pFirstSharedClass) {
  m_pNextDLL = State().pFirstDLL;
  State().pFirstDLL = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
  // A library deleted by its owner leaves the chain; AfxTermExtensionModule unlinks first.
  for (CDynLinkLibrary** link = &State().pFirstDLL; *link; link = &(*link)->m_pNextDLL) {
    if (*link == this) {
      *link = m_pNextDLL;
      break;
    }
  }
}

CDynLinkLibrary* AfxGetFirstDynLinkLibrary() { return State().pFirstDLL; }

const wchar_t* AfxFindStringResource(UINT id) {
  for (CDynLinkLibrary* dll = State().pFirstDLL; dll; dll = dll->m_pNextDLL) {
    if (dll->m_hResource && dll->m_hResource->pfnFindString) {
      if (const wchar_t* text = dll->m_hResource->pfnFindString(id)) return text;
    }
  }
  return nullptr;
}
