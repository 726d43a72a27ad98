// CObject and its runtime-class records: the class name, size, schema, creation function and
// base-class accessor of every platform object class, with kind tests, creation by class and
// lookup of a registered class by name.
#pragma once

#include <cstddef>

#include "vumamap/platform/types.h"

class CObject;
class CArchive;

// Schema of a class that is not serialisable.
constexpr UINT VUMA_NO_SCHEMA = 0xFFFF;

struct VUMAMAP_API CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* (*m_pfnGetBaseClass)();
  CRuntimeClass* m_pNextClass;  // link of the module's class list

  // A new object made with the class's default constructor (the caller owns it), or null
  // when the class cannot be created by class.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass ? m_pfnGetBaseClass() : nullptr; }

  // The registered class of that name, searched in every loaded module; null if none.
  static CRuntimeClass* FromName(const char* lpszClassName);
  static CObject* CreateObject(const char* lpszClassName);
};

// Diagnostic output sink of Dump; the stand-in writes nothing.
class VUMAMAP_API CDumpContext {};

class VUMAMAP_API CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject();
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const;
  virtual void Dump(CDumpContext& dc) const;

  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  BOOL IsSerializable() const;

  static CRuntimeClass classCObject;
  static CRuntimeClass* GetThisClass();

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// Declares the runtime record of a class whose objects cannot be created by class.
#define VUMA_DECLARE_DYNAMIC(class_name)                    \
 public:                                                    \
  static CRuntimeClass class##class_name;                   \
  static CRuntimeClass* GetThisClass();                     \
  static CRuntimeClass* _GetBaseClass();                    \
  CRuntimeClass* GetRuntimeClass() const override;

// Declares the runtime record of a serialisable class that can be created by class.
#define VUMA_DECLARE_SERIAL(class_name) \
  VUMA_DECLARE_DYNAMIC(class_name)      \
  static CObject* CreateObject();

#define VUMA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfnNew)            \
  CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name),     \
                                                 schema,      pfnNew,                       \
                                                 &class_name::_GetBaseClass, nullptr};      \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }     \
  CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }    \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

#define VUMA_IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  VUMA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, VUMA_NO_SCHEMA, nullptr)

#define VUMA_IMPLEMENT_SERIAL(class_name, base_class_name, schema)                  \
  CObject* class_name::CreateObject() { return new class_name; }                   \
  VUMA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, &class_name::CreateObject)
