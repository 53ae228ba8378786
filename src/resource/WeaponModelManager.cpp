/*
 * Provides the weapon model cache's constructor and global pointer; g_weaponModelManager starts
 * null, and the shared resource-kind helpers handle creation and destruction.
 */
#include "resource/WeaponModelManager.h"

#include "foundation/memory/HeapManager.h"
#include "resource/ResourceKindManager.h"

CWeaponModelManager* g_weaponModelManager = nullptr;

CWeaponModelManager::CWeaponModelManager() : CResourceManager(::GetHeap(kHeapGameResource), kDefaultBucketCount) {}

void CWeaponModelManager::Create() { CreateResourceKindManager(g_weaponModelManager); }

void CWeaponModelManager::Destroy() { DestroyResourceKindManager(g_weaponModelManager); }
