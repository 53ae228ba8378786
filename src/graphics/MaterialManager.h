#pragma once

#include "foundation/memory/HeapIds.h"
#include "graphics/MaterialParamNameMap.h"

#include <cstdint>

class CMaterialRegistry;

// The 19 material parameter names, in the order of a kind's slot map.
constexpr int32_t kMaterialParamCount = 19;
extern const char* const kMaterialParamNames[kMaterialParamCount];

// Material kinds by ".mtd" name. A singleton made by CreateMaterialManager.
class CMaterialManager
{
public:
    explicit CMaterialManager(HeapId heap) : m_heap(heap) {}
    ~CMaterialManager();

    // Registers the built-in material kinds on the manager's heap. The kinds
    // come with the model renderer: until then nothing is registered and the
    // result is true (GetRegistry stays null).
    bool RegisterBuiltinKinds(const CMaterialParamNameMap& names);

    HeapId GetHeap() const { return m_heap; }
    CMaterialRegistry* GetRegistry() const { return m_registry; }

private:
    HeapId m_heap;
    CMaterialRegistry* m_registry = nullptr;
};

// Returns the existing manager when there is one; null when the allocation
// from `heap` fails.
CMaterialManager* CreateMaterialManager(HeapId heap);
// Destroys every kind, the registry and the manager; nothing without one.
void DestroyMaterialManager();
CMaterialManager* GetMaterialManager();
