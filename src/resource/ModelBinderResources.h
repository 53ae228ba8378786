#pragma once

#include "graphics/ModelResource.h"
#include "resource/cache/ResourceManager.h"

#include <cstdint>

class CChrAnimBinder;
class CFileDataResource;
class CFlverModelResource;
class CHmdModel;
class CMotionSet;

// A world HMD model out of a binder ("%s.hmd" of its name).
class CHmdModelResource final : public CResource
{
public:
    CHmdModelResource() = default;
    ~CHmdModelResource() override;
    CHmdModel* GetModel() const { return m_model; }

private:
    friend class CHmdModelManager;
    bool Build(CFileDataResource* file, const char* name, bool transient);
    CFileDataResource* m_file = nullptr;
    CHmdModel* m_model = nullptr;
};

// A map binder: one FLVER model per ".flver" entry, one HMD model per
// ".hmd" entry (both in binder order) and the motions of its ".ani" entries.
class CMapModelResource final : public CResource
{
public:
    CMapModelResource() = default;
    ~CMapModelResource() override;
    int32_t GetFlverCount() const { return m_flverCount; }
    CFlverModelResource* GetFlver(int32_t i) const { return i >= 0 && i < m_flverCount ? m_flvers[i] : nullptr; }
    int32_t GetHmdCount() const { return m_hmdCount; }
    CHmdModelResource* GetHmd(int32_t i) const { return i >= 0 && i < m_hmdCount ? m_hmds[i] : nullptr; }
    CMotionSet* GetMotionSet() const { return m_motionSet; }

private:
    friend class CMapModelManager;
    bool Load(const char* path, bool transient, CHeap* heap);
    CFileDataResource* m_file = nullptr;
    CFlverModelResource** m_flvers = nullptr;
    int32_t m_flverCount = 0;
    CMotionSet* m_motionSet = nullptr;
    CHmdModelResource** m_hmds = nullptr;
    int32_t m_hmdCount = 0;
};

// An object binder (model, animations, HMD) or a weapon binder (model,
// animations): the animations only when the model was found.
class CObjModelResource final : public CResource, public CModelResource
{
public:
    CObjModelResource() = default;
    ~CObjModelResource() override;
    // 1 once built (the build's result), 0 while the read runs.
    int32_t UpdateLoad();
    // The read is over: built, or failed (UpdateLoad then stays 0), so a
    // poller need not wait on.
    bool HasReadEnded() const;
    CFlverModelResource* GetModel() const { return m_model; }
    // The binder's model as game models take it; the references are the
    // binder's, given back to the manager that made it.
    CModelDrawData* GetModelData() const override;
    const char* GetModelName() const override;
    void AddModelReference() override { AddRef(); }
    void ReleaseModelReference() override;
    CChrAnimBinder* GetAnimations() const { return m_animations; }
    CHmdModelResource* GetHmd() const { return m_hmd; }
    // The animation binder's motion set; null without one.
    CMotionSet* GetMotionSet() const;

    // The acquisition both managers make: read now (and build) or start the
    // read, with or without the small-file cache, with or without an HMD.
    static CObjModelResource* AcquireBinder(CResourceManager* manager, const char* path, const char* name,
                                            bool transient, bool async, bool smallFileCache, bool withHmd);

private:
    bool Build(bool withHmd);
    CResourceManager* m_manager = nullptr;
    CFileDataResource* m_file = nullptr;
    CFlverModelResource* m_model = nullptr;
    CChrAnimBinder* m_animations = nullptr;
    CHmdModelResource* m_hmd = nullptr;
    uint8_t m_transient = 0;
    uint8_t m_withHmd = 0;
    uint8_t m_built = 0;
};

// Weapons are object binders without an HMD model.
using CWeaponModelResource = CObjModelResource;
