#include "vumamap/platform/object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "vumamap/platform/cstring.h"
#include "vumamap/platform/module.h"

namespace {

// A serialisable class that can be created by class.
class CTestShape : public CObject {
  VUMA_DECLARE_SERIAL(CTestShape)
 public:
  int m_nSides = 4;
};

// A class with a runtime record only, two steps below CObject.
class CTestMarker : public CTestShape {
  VUMA_DECLARE_DYNAMIC(CTestMarker)
 public:
  double m_dWeight = 0.0;
};

VUMA_IMPLEMENT_SERIAL(CTestShape, CObject, 3)
VUMA_IMPLEMENT_DYNAMIC(CTestMarker, CTestShape)

TEST(RuntimeClassTest, RecordsOfTheClasses) {
  const CRuntimeClass* shape = RUNTIME_CLASS(CTestShape);
  EXPECT_STREQ(shape->m_lpszClassName, "CTestShape");
  EXPECT_EQ(shape->m_nObjectSize, static_cast<int>(sizeof(CTestShape)));
  EXPECT_EQ(shape->m_wSchema, 3u);
  EXPECT_EQ(shape->GetBaseClass(), RUNTIME_CLASS(CObject));
  EXPECT_EQ(CTestShape::_GetBaseClass(), RUNTIME_CLASS(CObject));

  const CRuntimeClass* marker = RUNTIME_CLASS(CTestMarker);
  EXPECT_STREQ(marker->m_lpszClassName, "CTestMarker");
  EXPECT_EQ(marker->m_nObjectSize, static_cast<int>(sizeof(CTestMarker)));
  EXPECT_EQ(marker->m_wSchema, VUMA_NO_SCHEMA);
  EXPECT_EQ(marker->GetBaseClass(), shape);

  const CRuntimeClass* object = RUNTIME_CLASS(CObject);
  EXPECT_STREQ(object->m_lpszClassName, "CObject");
  EXPECT_EQ(object->GetBaseClass(), nullptr);
}

TEST(RuntimeClassTest, KindTests) {
  const CTestShape shape;
  const CTestMarker marker;
  const CObject& asObject = marker;
  EXPECT_EQ(asObject.GetRuntimeClass(), RUNTIME_CLASS(CTestMarker));
  EXPECT_EQ(shape.GetRuntimeClass(), RUNTIME_CLASS(CTestShape));

  EXPECT_TRUE(marker.IsKindOf(RUNTIME_CLASS(CTestMarker)));
  EXPECT_TRUE(marker.IsKindOf(RUNTIME_CLASS(CTestShape)));
  EXPECT_TRUE(marker.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_TRUE(shape.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CTestMarker)));
  EXPECT_FALSE(shape.IsKindOf(nullptr));

  EXPECT_TRUE(RUNTIME_CLASS(CTestMarker)->IsDerivedFrom(RUNTIME_CLASS(CTestShape)));
  EXPECT_FALSE(RUNTIME_CLASS(CObject)->IsDerivedFrom(RUNTIME_CLASS(CTestShape)));

  EXPECT_TRUE(shape.IsSerializable());
  EXPECT_FALSE(marker.IsSerializable());
}

TEST(RuntimeClassTest, CreateObjectByClass) {
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CTestShape)->CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CTestShape));
  EXPECT_EQ(static_cast<CTestShape*>(made.get())->m_nSides, 4);

  std::unique_ptr<CObject> direct(CTestShape::CreateObject());
  ASSERT_NE(direct, nullptr);
  EXPECT_NE(direct, made);

  EXPECT_EQ(RUNTIME_CLASS(CTestMarker)->CreateObject(), nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

// String tables of two test modules.
const wchar_t* FindFirstText(UINT id) {
  switch (id) {
    case 100:
      return L"First module";
    case 101:
      return L"Only in the first module";
    default:
      return nullptr;
  }
}

const wchar_t* FindSecondText(UINT id) { return id == 100 ? L"Second module" : nullptr; }

const AFX_RESOURCES kFirstResources = {&FindFirstText};
const AFX_RESOURCES kSecondResources = {&FindSecondText};

// Every test leaves the chain as it found it, so that the order of tests does not matter.
TEST(ModuleChainTest, ClassesAndTextsAreFoundWhileTheModuleIsInTheChain) {
  AfxBeginModuleRegistration();
  const AFX_CLASSINIT shapeInit(RUNTIME_CLASS(CTestShape));
  const AFX_CLASSINIT markerInit(RUNTIME_CLASS(CTestMarker));

  AFX_EXTENSION_MODULE module;
  ASSERT_TRUE(AfxInitExtensionModule(module, &kFirstResources));
  EXPECT_TRUE(module.bInitialized);

  // Registered but not in the chain yet.
  EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), nullptr);
  EXPECT_EQ(AfxFindStringResource(100), nullptr);

  auto* library = new CDynLinkLibrary(module);
  EXPECT_EQ(AfxGetFirstDynLinkLibrary(), library);
  EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), RUNTIME_CLASS(CTestShape));
  EXPECT_EQ(CRuntimeClass::FromName("CTestMarker"), RUNTIME_CLASS(CTestMarker));
  EXPECT_EQ(CRuntimeClass::FromName("CTestSha"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("ctestshape"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

  std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CTestShape"));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CTestShape)));
  EXPECT_EQ(CRuntimeClass::CreateObject("CTestMarker"), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);

  ASSERT_NE(AfxFindStringResource(100), nullptr);
  EXPECT_STREQ(AfxFindStringResource(100), L"First module");
  EXPECT_EQ(AfxFindStringResource(999), nullptr);
  CString text(L"earlier text");
  EXPECT_TRUE(text.LoadString(101));
  EXPECT_EQ(text.wstr(), L"Only in the first module");
  EXPECT_FALSE(text.LoadString(999));
  EXPECT_TRUE(text.IsEmpty());

  AfxTermExtensionModule(module);
  EXPECT_FALSE(module.bInitialized);
  EXPECT_EQ(AfxGetFirstDynLinkLibrary(), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), nullptr);
  EXPECT_EQ(AfxFindStringResource(100), nullptr);
  EXPECT_FALSE(text.LoadString(100));
}

TEST(ModuleChainTest, InitialisationWithoutResourcesFails) {
  AfxBeginModuleRegistration();
  const AFX_CLASSINIT shapeInit(RUNTIME_CLASS(CTestShape));
  AFX_EXTENSION_MODULE module;
  EXPECT_FALSE(AfxInitExtensionModule(module, nullptr));
  EXPECT_FALSE(module.bInitialized);
  EXPECT_EQ(module.pFirstSharedClass, nullptr);
}

TEST(ModuleChainTest, LaterModulesAreSearchedFirst) {
  AfxBeginModuleRegistration();
  const AFX_CLASSINIT shapeInit(RUNTIME_CLASS(CTestShape));
  AFX_EXTENSION_MODULE first;
  ASSERT_TRUE(AfxInitExtensionModule(first, &kFirstResources));
  new CDynLinkLibrary(first);

  // The second module registers nothing: it must not take over the first one's classes.
  AfxBeginModuleRegistration();
  AFX_EXTENSION_MODULE second;
  ASSERT_TRUE(AfxInitExtensionModule(second, &kSecondResources));
  EXPECT_EQ(second.pFirstSharedClass, nullptr);
  auto* secondLibrary = new CDynLinkLibrary(second);

  EXPECT_STREQ(AfxFindStringResource(100), L"Second module");
  EXPECT_STREQ(AfxFindStringResource(101), L"Only in the first module");
  EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), RUNTIME_CLASS(CTestShape));

  // A library deleted by its owner leaves the chain too.
  delete secondLibrary;
  EXPECT_STREQ(AfxFindStringResource(100), L"First module");
  AfxTermExtensionModule(second);

  AfxTermExtensionModule(first);
  EXPECT_EQ(AfxFindStringResource(101), nullptr);
  EXPECT_EQ(AfxGetFirstDynLinkLibrary(), nullptr);
}

}  // namespace
