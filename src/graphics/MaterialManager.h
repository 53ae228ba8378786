#pragma once

#include "foundation/memory/HeapIds.h"

#include <cstdint>

class CMaterialRegistry;

// One (name, index) pair of the material parameter names.
struct MaterialParamName {
  const char* name;
  int32_t index;
};

// The sorted name-to-index map of the material parameters, built at start-up
// from a fixed table, handed to the built-in kinds' set-up and dropped after.
class CMaterialParamNameMap
{
public:
  static constexpr int32_t kCapacity = 32;

  // Adds or replaces; false when full or the name is null.
  bool Insert(const char* name, int32_t index);
  // −1 when absent.
  int32_t Find(const char* name) const;
  int32_t GetCount() const { return m_count; }

private:
  MaterialParamName m_entries[kCapacity] = {};
  int32_t m_count = 0;
};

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
