// The library registers its classes and joins the module chain when it is loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vumamap/data/area_data.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/frame/module.h"
#include "vumamap/geometry/rect_f.h"
#include "vumamap/legend/legend.h"
#include "vumamap/map/map_ob.h"
#include "vumamap/map/polygon.h"
#include "vumamap/document/vuma_map.h"

namespace {

TEST(ModuleStartup, TheModuleHoldsItsSixClassesInRegistrationOrder) {
  const AFX_EXTENSION_MODULE& module = VumaGetExtensionModule();
  ASSERT_TRUE(module.bInitialized);
  ASSERT_NE(module.hResource, nullptr);
  std::vector<std::string> names;
  for (const CRuntimeClass* p = module.pFirstSharedClass; p; p = p->m_pNextClass)
    names.insert(names.begin(), p->m_lpszClassName);
  EXPECT_EQ(names, (std::vector<std::string>{"CAreaData", "CVUMAData", "CPolygon", "CMapOb",
                                             "CVUMAMap", "CRectF"}));
}

TEST(ModuleStartup, RuntimeRecordsOfTheSevenClasses) {
  struct Case {
    const CRuntimeClass* cls;
    const char* name;
    int size;
    UINT schema;
    const CRuntimeClass* base;
    bool creatable;
  };
  const Case cases[] = {
      {RUNTIME_CLASS(CRectF), "CRectF", sizeof(CRectF), 0, RUNTIME_CLASS(CObject), true},
      {RUNTIME_CLASS(CPolygon), "CPolygon", sizeof(CPolygon), 0, RUNTIME_CLASS(CObject), true},
      {RUNTIME_CLASS(CMapOb), "CMapOb", sizeof(CMapOb), 0, RUNTIME_CLASS(CObject), true},
      {RUNTIME_CLASS(CVUMAMap), "CVUMAMap", sizeof(CVUMAMap), 0, RUNTIME_CLASS(CMapOb), true},
      {RUNTIME_CLASS(CVUMAData), "CVUMAData", sizeof(CVUMAData), 0, RUNTIME_CLASS(CObject), true},
      {RUNTIME_CLASS(CAreaData), "CAreaData", sizeof(CAreaData), 0, RUNTIME_CLASS(CObject), true},
      {RUNTIME_CLASS(CLegend), "CLegend", sizeof(CLegend), 0xFFFF, RUNTIME_CLASS(CObject), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.cls->m_lpszClassName, c.name);
    EXPECT_EQ(c.cls->m_nObjectSize, c.size);
    EXPECT_EQ(c.cls->m_wSchema, c.schema);
    EXPECT_EQ(c.cls->GetBaseClass(), c.base);
    EXPECT_EQ(c.cls->m_pfnCreateObject != nullptr, c.creatable);
    // Only the creatable classes are registered, so only they are found by name.
    EXPECT_EQ(CRuntimeClass::FromName(c.name), c.creatable ? c.cls : nullptr);
    std::unique_ptr<CObject> obj(c.cls->CreateObject());
    if (c.creatable) {
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(obj->GetRuntimeClass(), c.cls);
      EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CObject)));
    } else {
      EXPECT_EQ(obj, nullptr);
    }
  }
}

TEST(ModuleStartup, TheDocumentIsAKindOfNodeButNotTheOtherWayRound) {
  CVUMAMap map;
  CMapOb node;
  CLegend legend;
  EXPECT_TRUE(map.IsKindOf(RUNTIME_CLASS(CMapOb)));
  EXPECT_TRUE(map.IsKindOf(RUNTIME_CLASS(CVUMAMap)));
  EXPECT_FALSE(node.IsKindOf(RUNTIME_CLASS(CVUMAMap)));
  EXPECT_EQ(legend.GetRuntimeClass(), RUNTIME_CLASS(CLegend));
  EXPECT_FALSE(legend.IsKindOf(RUNTIME_CLASS(CMapOb)));
  EXPECT_EQ(CVUMAMap::_GetBaseClass(), RUNTIME_CLASS(CMapOb));
  EXPECT_EQ(CMapOb::_GetBaseClass(), RUNTIME_CLASS(CObject));
}

TEST(ModuleStartup, ObjectsAreCreatedByClassName) {
  std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CVUMAMap"));
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CMapOb)));
  EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
}

}  // namespace
