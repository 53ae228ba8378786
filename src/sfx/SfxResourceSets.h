#pragma once

#include <cstdint>

class CChrAnimBinder;
class CFileDataResource;
class CFlverModelResource;
class CSfxModelSet;
class CSfxTextureSet;
class CTexture;

// What each effect set (system, village, quest, map) has acquired, so that
// it can be released set by set. Effects find textures and models by number
// in the set managers; the sets decide which numbers are present. An empty
// list has a null array and a count of -1. The system set also makes the
// effect animation binder (CAniBinder) from "game:/sfx/sfx_anim.bnd", which
// stays held while the binder's motions are in use.
class CSfxResourceSets
{
public:
    enum TextureList { kSystemTextures, kVillageTextures, kQuestTextures, kTextureListCount };
    enum ModelList { kSystemModels, kVillageModels, kMapModels, kQuestModels, kModelListCount };

    CSfxResourceSets() = default;
    CSfxResourceSets(const CSfxResourceSets&) = delete;
    CSfxResourceSets& operator=(const CSfxResourceSets&) = delete;
    ~CSfxResourceSets() { ReleaseSystemSet(); }

    // Makes the texture-set manager and loads the system binders and the
    // effect animation binder.
    void LoadSystemSet();
    // Releases every list, the animation binder and its file, then destroys
    // the texture-set manager.
    void ReleaseSystemSet();
    void LoadVillageSet();
    void ReleaseVillageSet();
    void LoadQuestSet();
    void ReleaseQuestSet();
    // Only maps with their own set load one.
    void LoadMapSet(int32_t mapId);
    void ReleaseMapSet();

    int32_t GetTextureCount(TextureList list) const { return m_textureCounts[list]; }
    int32_t GetModelCount(ModelList list) const { return m_modelCounts[list]; }

private:
    void LoadTextures(const char* path, TextureList list, bool deviceMemory);
    void LoadModels(const char* path, ModelList list);
    void ReleaseTextures(TextureList list);
    void ReleaseModels(ModelList list);

    CSfxTextureSet** m_textures[kTextureListCount] = {};
    int32_t m_textureCounts[kTextureListCount] = {-1, -1, -1};
    CSfxModelSet** m_models[kModelListCount] = {};
    int32_t m_modelCounts[kModelListCount] = {-1, -1, -1, -1};
    CFileDataResource* m_animationFile = nullptr;
};

bool CreateSfxResourceSets();
void DestroySfxResourceSets();
CSfxResourceSets* GetSfxResourceSets();

// Maps 130, 200, 301, 610, 630 and 640.
bool HasMapSfxSet(int32_t mapId);
// The texture of effect texture set number, null when none is loaded.
CTexture* FindSfxTexture(int32_t number);
// The model of effect model set number, null when none is loaded.
CFlverModelResource* FindSfxModel(int32_t number);
// The motions of effect model set number, null when none is loaded or the
// set has no motions.
CChrAnimBinder* FindSfxModelMotion(int32_t number);
