#pragma once

#include <cstdint>

class CChrActionResource;
class CChrAnimBinder;
class CChrModelBinder;
class CCharacterStatus;
class CHeap;
class CMotionBoneMap;
class CResource;
class CResourceManager;
class CActionWorkArea;
struct CCharacterSpawnParams;

// Loader flag bits.
constexpr uint8_t kLoaderActive = 0x01;
constexpr uint8_t kLoaderNoShadow = 0x02;
constexpr uint8_t kLoaderNotTarget = 0x04;
constexpr uint8_t kLoaderExpressionOnce = 0x08;
constexpr uint8_t kLoaderNoDraw = 0x10;
constexpr uint8_t kLoaderHideAttachment = 0x20;

// Cache keys are at most 15 characters; a name that does not fit is refused
// rather than cut (a cut key could name another file). False then.
bool FormatCharacterKey(char (&out)[16], const char* format, ...) __attribute__((format(printf, 2, 3)));

// What a character was built from: references to its model, animation
// binder and action file in the caches (found there, never loaded here),
// its bone map, action work area and status record.
class CCharacterLoaderBase
{
public:
    CCharacterLoaderBase() = default;
    CCharacterLoaderBase(const CCharacterLoaderBase&) = delete;
    CCharacterLoaderBase& operator=(const CCharacterLoaderBase&) = delete;
    virtual ~CCharacterLoaderBase();

    // Status record, model, binder, (player model), bone map, work area,
    // action file; the first failure ends it with false.
    bool Load(const char* name, CHeap* heap, const CCharacterSpawnParams& params);

    virtual bool LoadModel(const char* name, CHeap* heap);
    virtual bool LoadAnimBinder(const char* name, int32_t characterId, CHeap* heap);
    bool LoadActionFile(int32_t actionId);
    bool CreateBoneMap(CHeap* heap);
    bool CreateWorkArea(CHeap* heap);
    virtual bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) = 0;
    virtual void ReleaseAll();
    virtual CChrModelBinder* GetPlayerModel() const { return nullptr; }
    virtual bool LoadPlayerModel(CHeap*) { return true; }

    CChrModelBinder* GetModel() const { return m_model; }
    CChrActionResource* GetAction() const { return m_action; }
    CChrAnimBinder* GetAnimBinder() const { return m_animBinder; }
    CMotionBoneMap* GetBoneMap() const { return m_boneMap; }
    CActionWorkArea* GetWorkArea() const { return m_workArea; }
    CCharacterStatus* GetStatus() const { return m_status; }

    int32_t expressionRequest = -1;
    uint8_t flags = kLoaderActive;
    uint8_t interactionMark = 0;
    uint8_t spawnGroup = 255;

protected:
    // The action id the kind loads; negative: none.
    virtual int32_t GetActionId(const CCharacterSpawnParams& params) const = 0;
    // Whether Load stops with true before the action file.
    virtual bool SkipsActionFile() const { return false; }
    bool SetStatus(CCharacterStatus* status, const char* name, CHeap* heap, const CCharacterSpawnParams& params);
    // Replaces the held binder by a new reference to binder.
    void HoldAnimBinder(CChrAnimBinder* binder);
    uint32_t AnimBinderSuffix() const;

    CChrModelBinder* m_model = nullptr;
    CChrActionResource* m_action = nullptr;
    CChrAnimBinder* m_animBinder = nullptr;
    CMotionBoneMap* m_boneMap = nullptr;
    CActionWorkArea* m_workArea = nullptr;
    CCharacterStatus* m_status = nullptr;
};

// The loaders of the characters that have a Character.param row.
class CCharacterLoader : public CCharacterLoaderBase
{
public:
    // The base destructor cannot reach this class's ReleaseAll.
    ~CCharacterLoader() override { ReleaseAll(); }
    bool LoadAnimBinder(const char* name, int32_t characterId, CHeap* heap) override;
    void ReleaseAll() override;
    CChrModelBinder* GetPlayerModel() const override { return m_playerModel; }
    bool LoadPlayerModel(CHeap* heap) override;

    int32_t bodyRowId = -1;
    int32_t word = 0;

private:
    CChrModelBinder* m_playerModel = nullptr;
};

class CQuestPlayerLoader : public CCharacterLoader
{
public:
    bool LoadModel(const char* name, CHeap* heap) override;
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;

protected:
    int32_t GetActionId(const CCharacterSpawnParams& params) const override;
};

class CRemoteQuestPlayerLoader final : public CQuestPlayerLoader
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
};

class CVillagePlayerLoader final : public CCharacterLoader
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;

protected:
    int32_t GetActionId(const CCharacterSpawnParams&) const override { return 0; }
};

class CRemoteVillagePlayerLoader final : public CCharacterLoader
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;

protected:
    int32_t GetActionId(const CCharacterSpawnParams&) const override { return 0; }
};

class CVillagerLoader final : public CCharacterLoader
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;

protected:
    int32_t GetActionId(const CCharacterSpawnParams& params) const override;
};

class CEnemyLoader : public CCharacterLoaderBase
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;

protected:
    int32_t GetActionId(const CCharacterSpawnParams& params) const override;
    bool SkipsActionFile() const override;
};

class CRemoteEnemyLoader final : public CEnemyLoader
{
public:
    bool CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
};

// References that keep files cached between spawns. Each pin remembers the
// resource it took a reference on, so an unpin releases only what its pin
// took (a file cached after its pin is not released by the unpin).
class CCharacterFilePins
{
public:
    static constexpr int32_t kCapacity = 64;

    ~CCharacterFilePins() { UnpinAll(); }
    // Nothing when the key is not cached, does not fit or the list is full.
    void Pin(CResourceManager* cache, const char* key);
    void Unpin(CResourceManager* cache, const char* key);
    void UnpinAll();
    int32_t GetCount() const { return m_count; }

private:
    struct Entry
    {
        CResourceManager* cache;
        CResource* resource;
    };
    Entry m_entries[kCapacity] = {};
    int32_t m_count = 0;
};
