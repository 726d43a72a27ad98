// Extension modules: the chain of loaded libraries through which runtime classes are found by
// name and string tables are found by text number. A library collects the classes it
// registers at start-up, initialises its module record and joins the chain with a
// CDynLinkLibrary; at shut-down it leaves the chain again.
#pragma once

#include "vumamap/platform/object.h"

// A module's resources. The stand-in knows one kind: a string table, asked by number.
struct VUMAMAP_API AFX_RESOURCES {
  const wchar_t* (*pfnFindString)(UINT id);  // null when the module has no such text
};
using HINSTANCE = const AFX_RESOURCES*;

struct VUMAMAP_API AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HINSTANCE hModule = nullptr;
  HINSTANCE hResource = nullptr;
  CRuntimeClass* pFirstSharedClass = nullptr;  // the classes the module registered
};

// Step one of a module's start-up, before its registration objects run: the classes
// registered from here on are collected for that module alone.
VUMAMAP_API void AfxBeginModuleRegistration();

// A registration object: constructing it adds the class to the module's class list.
struct VUMAMAP_API AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

// Takes over the classes collected since AfxBeginModuleRegistration into the module record;
// FALSE when the module has no resources.
VUMAMAP_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule);
// Removes the module's libraries from the chain.
VUMAMAP_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state);

// A library in the chain of loaded extension libraries.
class VUMAMAP_API CDynLinkLibrary : public CObject {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state);
  ~CDynLinkLibrary() override;
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

  AFX_EXTENSION_MODULE* m_pModule;
  HINSTANCE m_hResource;
  CRuntimeClass* m_pFirstClass;
  CDynLinkLibrary* m_pNextDLL = nullptr;
};

// The first library of the chain (the most recently joined), null when none is loaded.
VUMAMAP_API CDynLinkLibrary* AfxGetFirstDynLinkLibrary();

// Text `id` from the first string table of the chain that has it; null if none has it.
VUMAMAP_API const wchar_t* AfxFindStringResource(UINT id);
