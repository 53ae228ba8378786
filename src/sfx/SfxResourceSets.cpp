/*
 * Loads effect texture and model binders into per-set lists, releases them again, and looks up
 * single resources by number. A load acquires the binder file, has the set manager acquire every
 * set in it, keeps the returned array and lets the file go. A release gives each set back to its
 * manager and frees the array. The system set comes first, since it creates the texture-set
 * manager the other texture loads need, and its release clears every other list too.
 */
#include "sfx/SfxResourceSets.h"

#include "foundation/memory/HeapAlloc.h"
#include "graphics/AniBinder.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/SfxModelSetManager.h"
#include "resource/SfxTextureSetManager.h"

#include <cstdio>

namespace {

CSfxResourceSets* s_sets = nullptr;

// A map needs an entry here before LoadMapSet will try its binder.
constexpr int32_t kMapsWithSets[] = {130, 200, 301, 610, 630, 640};

CFileDataResource* AcquireBinder(const char* path)
{
    return g_fileDataManager != nullptr ? g_fileDataManager->Acquire(path, nullptr, false) : nullptr;
}

void ReleaseBinder(CFileDataResource* file)
{
    if (file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(file);
}

}  // namespace

void CSfxResourceSets::LoadTextures(const char* path, TextureList list, bool deviceMemory)
{
    // A list that is still filled is left alone, so a repeated load neither leaks the old array
    // nor acquires its sets twice.
    if (g_sfxTextureSetManager == nullptr || m_textures[list] != nullptr)
        return;
    CFileDataResource* file = AcquireBinder(path);
    if (file == nullptr)
        return;
    int32_t count = 0;
    CSfxTextureSet** sets = g_sfxTextureSetManager->AcquireAllFrom(file, deviceMemory, &count);
    for (int32_t i = 0; i < count; ++i)
        sets[i]->ReleaseFileIfFinished();
    // The array is kept only when the manager returned one; otherwise the list stays empty and a
    // later load can try again.
    if (sets != nullptr) {
        m_textures[list] = sets;
        m_textureCounts[list] = count;
    }
    // The file was needed only while the sets were being acquired, so this hold ends whether or
    // not any came back.
    ReleaseBinder(file);
}

void CSfxResourceSets::LoadModels(const char* path, ModelList list)
{
    // The model-set manager is not created in this class, so it must exist before a load; without
    // it the list stays empty.
    if (g_sfxModelSetManager == nullptr || m_models[list] != nullptr)
        return;
    CFileDataResource* file = AcquireBinder(path);
    if (file == nullptr)
        return;
    int32_t count = 0;
    CSfxModelSet** sets = g_sfxModelSetManager->AcquireAllFrom(file, true, &count);
    if (sets != nullptr) {
        m_models[list] = sets;
        m_modelCounts[list] = count;
    }
    ReleaseBinder(file);
}

void CSfxResourceSets::ReleaseTextures(TextureList list)
{
    CSfxTextureSet** sets = m_textures[list];
    // An empty list has a count of -1, so the loop does not run for it.
    for (int32_t i = 0; i < m_textureCounts[list]; ++i) {
        if (sets[i] != nullptr && g_sfxTextureSetManager != nullptr)
            g_sfxTextureSetManager->Release(sets[i]);
    }
    FreeToOwnerHeap(sets);
    // Null and -1 mark the list as empty again, which is what lets the next load pass its guard.
    m_textures[list] = nullptr;
    m_textureCounts[list] = -1;
}

void CSfxResourceSets::ReleaseModels(ModelList list)
{
    CSfxModelSet** sets = m_models[list];
    for (int32_t i = 0; i < m_modelCounts[list]; ++i) {
        if (sets[i] != nullptr && g_sfxModelSetManager != nullptr)
            g_sfxModelSetManager->Release(sets[i]);
    }
    FreeToOwnerHeap(sets);
    m_models[list] = nullptr;
    m_modelCounts[list] = -1;
}

void CSfxResourceSets::LoadSystemSet()
{
    CSfxTextureSetManager::Create();
    // The buckets are allocated once, before the first textures are acquired; a repeated call
    // finds them present.
    if (g_sfxTextureSetManager != nullptr && !g_sfxTextureSetManager->HasBuckets())
        g_sfxTextureSetManager->AllocateBuckets();
    LoadTextures("game:/sfx/sfx_texture_sys.bnd", kSystemTextures, false);
    LoadModels("game:/sfx/sfx_model_sys.bnd", kSystemModels);
    // A held animation file means the binder was already set up, so a second call stops here.
    if (m_animationFile != nullptr || !CAniBinder::Create())
        return;
    // The binder's motions are read in place: the file stays held.
    m_animationFile = AcquireBinder("game:/sfx/sfx_anim.bnd");
    if (m_animationFile != nullptr && m_animationFile->GetData() != nullptr && m_animationFile->GetSize() > 0)
        CAniBinder::Get()->Load(m_animationFile->GetData(), static_cast<uint32_t>(m_animationFile->GetSize()));
}

void CSfxResourceSets::ReleaseSystemSet()
{
    // All lists go before the texture-set manager does: once that is null, ReleaseTextures could
    // no longer hand its sets back.
    ReleaseTextures(kSystemTextures);
    ReleaseTextures(kQuestTextures);
    ReleaseTextures(kVillageTextures);
    ReleaseModels(kSystemModels);
    ReleaseModels(kQuestModels);
    ReleaseModels(kVillageModels);
    ReleaseModels(kMapModels);
    // The binder goes before its file, because its motions point into the file's data.
    if (CAniBinder::Get() != nullptr)
        CAniBinder::Destroy();
    ReleaseBinder(m_animationFile);
    m_animationFile = nullptr;
    if (g_sfxTextureSetManager != nullptr) {
        g_sfxTextureSetManager->FreeBuckets();
        CSfxTextureSetManager::Destroy();
    }
}

void CSfxResourceSets::LoadVillageSet()
{
    LoadTextures("game:/sfx/sfx_texture_vil.bnd", kVillageTextures, true);
    LoadModels("game:/sfx/sfx_model_vil_common.bnd", kVillageModels);
}

void CSfxResourceSets::ReleaseVillageSet()
{
    ReleaseTextures(kVillageTextures);
    ReleaseModels(kVillageModels);
}

void CSfxResourceSets::LoadQuestSet()
{
    LoadTextures("game:/sfx/sfx_texture_qst.bnd", kQuestTextures, true);
    LoadModels("game:/sfx/sfx_model_qst.bnd", kQuestModels);
}

void CSfxResourceSets::ReleaseQuestSet()
{
    ReleaseTextures(kQuestTextures);
    ReleaseModels(kQuestModels);
}

// LoadModels skips a filled list, so ReleaseMapSet must run before another map's models can
// replace these.
void CSfxResourceSets::LoadMapSet(int32_t mapId)
{
    if (!HasMapSfxSet(mapId))
        return;
    char path[64];
    // The number is padded to four digits: map 130 gives "game:/sfx/sfx_model_m0130.bnd".
    std::snprintf(path, sizeof path, "game:/sfx/sfx_model_m%04d.bnd", static_cast<int>(mapId));
    LoadModels(path, kMapModels);
}

void CSfxResourceSets::ReleaseMapSet() { ReleaseModels(kMapModels); }

bool CreateSfxResourceSets()
{
    // A second call keeps the existing object and its lists, and still answers true.
    if (s_sets == nullptr)
        s_sets = NewInHeap<CSfxResourceSets>(kHeapGameResource);
    return s_sets != nullptr;
}

void DestroySfxResourceSets()
{
    DeleteInHeap(s_sets);
    s_sets = nullptr;
}

CSfxResourceSets* GetSfxResourceSets() { return s_sets; }

bool HasMapSfxSet(int32_t mapId)
{
    for (int32_t id : kMapsWithSets) {
        if (id == mapId)
            return true;
    }
    return false;
}

CTexture* FindSfxTexture(int32_t number)
{
    // A negative number answers null before the cast to a key, so it is never looked up.
    if (g_sfxTextureSetManager == nullptr || number < 0)
        return nullptr;
    auto* set = static_cast<CSfxTextureSet*>(g_sfxTextureSetManager->Find(static_cast<ResourceKey>(number)));
    return set != nullptr ? set->GetTexture() : nullptr;
}

CChrAnimBinder* FindSfxModelMotion(int32_t number)
{
    if (g_sfxModelSetManager == nullptr || number < 0)
        return nullptr;
    auto* set = static_cast<CSfxModelSet*>(g_sfxModelSetManager->Find(static_cast<ResourceKey>(number)));
    return set != nullptr ? set->GetAnimations() : nullptr;
}

CFlverModelResource* FindSfxModel(int32_t number)
{
    if (g_sfxModelSetManager == nullptr || number < 0)
        return nullptr;
    auto* set = static_cast<CSfxModelSet*>(g_sfxModelSetManager->Find(static_cast<ResourceKey>(number)));
    return set != nullptr ? set->GetModel() : nullptr;
}
