#include "graphics/MaterialManager.h"

#include "foundation/memory/HeapAlloc.h"

const char* const kMaterialParamNames[kMaterialParamCount] = {
    "g_BlendMode",       "g_BlendFuncA",           "g_BlendFuncB",   "g_BlendFixValueA",   "g_BlendFixValueB",
    "g_DiffuseMapColor", "g_DiffuseMapColorPower", "g_LightingType", "g_SpecularMapColor", "g_SpecularMapColorPower",
    "g_SpecularPower",   "g_EnvSpcSlotNo",         "g_IsDummy",      "g_TexScrollType",    "g_TexScroll_0",
    "g_TexScroll_1",     "g_TexScroll_2",          "g_AmbientColor", "g_ShadeType",
};

namespace {
CMaterialManager* s_materialManager = nullptr;
}  // namespace

CMaterialManager::~CMaterialManager() = default;

bool CMaterialManager::RegisterBuiltinKinds(const CMaterialParamNameMap&)
{
    // The material kinds come with the model renderer.
    return true;
}

CMaterialManager* CreateMaterialManager(HeapId heap)
{
    if (s_materialManager == nullptr)
        s_materialManager = NewInHeap<CMaterialManager>(heap, heap);
    return s_materialManager;
}

void DestroyMaterialManager()
{
    DeleteInHeap(s_materialManager);
    s_materialManager = nullptr;
}

CMaterialManager* GetMaterialManager() { return s_materialManager; }
