#pragma once

#include "resource/cache/KeyedResourceManager.h"

#include <cstdint>

class CChrAnimBinder;
class CFileDataResource;
class CFlverModelResource;

// An effect model set: the model and motions of the inner binder
// "sm%04d.bnd" of an effect model binder, keyed by the set number.
class CSfxModelSet final : public CKeyedResource
{
public:
    // Releases the model, the motions and the inner file entry.
    ~CSfxModelSet() override;

    CFlverModelResource* GetModel() const { return m_model; }
    // Null when the set has no motions.
    CChrAnimBinder* GetAnimations() const { return m_animations; }
    // Null after a transient build.
    CFileDataResource* GetFile() const { return m_file; }

private:
    friend class CSfxModelSetManager;

    bool Build(CFileDataResource* binder, int32_t number, bool transient);

    CFlverModelResource* m_model = nullptr;
    CChrAnimBinder* m_animations = nullptr;
    CFileDataResource* m_file = nullptr;
};

// The cache of effect model sets, by effect model set number.
// Number-keyed, in the game-resource heap, with the default bucket count.
// Not made at start-up: the effects make it with their effect system (then
// AllocateBuckets) and destroy it when that ends (FreeBuckets first).
class CSfxModelSetManager final : public CKeyedResourceManager
{
public:
    static constexpr int32_t kMaxSetsPerBinder = 256;

    CSfxModelSetManager();

    // The manager behind g_sfxModelSetManager (null when the heap has no room).
    static void Create();
    // Destroys it and clears g_sfxModelSetManager; nothing when there is none.
    static void Destroy();

    // The set of that number, with one more reference: the cached one, or one
    // built from the binder's entry "sm%04d.bnd". Null without a binder, for
    // a negative number, or when the binder is no binder or lacks the entry.
    // The binder must outlive the set (its inner binder is not copied).
    CSfxModelSet* Acquire(CFileDataResource* binder, int32_t number, bool transient);
    // One slot for each entry whose name contains ".bnd", in order, at most
    // 256: the set of its number "sm%04d", null when the name does not carry
    // one. A new array from the game-resource heap (free with
    // FreeToOwnerHeap); *count is written only when a binder is given. Null
    // without a binder or when the array cannot be had (nothing is kept).
    CSfxModelSet** AcquireAllFrom(CFileDataResource* binder, bool transient, int32_t* count);
};

extern CSfxModelSetManager* g_sfxModelSetManager;
