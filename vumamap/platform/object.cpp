// CObject and the runtime-class records.
#include "vumamap/platform/object.h"

#include <cstring>

#include "vumamap/platform/module.h"

namespace {
CRuntimeClass* NoBaseClass() { return nullptr; }
}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), VUMA_NO_SCHEMA, nullptr,
                                       &NoBaseClass, nullptr};

CRuntimeClass* CObject::GetThisClass() { return &classCObject; }

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

CObject::~CObject() = default;

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

void CObject::Dump(CDumpContext&) const {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != VUMA_NO_SCHEMA; }

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* p = this; p; p = p->GetBaseClass()) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
  if (!lpszClassName) return nullptr;
  for (CDynLinkLibrary* dll = AfxGetFirstDynLinkLibrary(); dll; dll = dll->m_pNextDLL) {
    for (CRuntimeClass* p = dll->m_pFirstClass; p; p = p->m_pNextClass) {
      if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    }
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName) {
  const CRuntimeClass* p = FromName(lpszClassName);
  return p ? p->CreateObject() : nullptr;
}
