#pragma once

#include "app/handle/HandleTable.h"
#include "chr/kinds/CharacterLoader.h"
#include "foundation/memory/FixedVector.h"

#include <cstdint>

class CActor;
class CHeap;
class CMsbMap;
class CNetMember;
class CStage;
class CCharacterStatus;
struct Vector4;
class MsbPartEntry;
struct CArrangeRow;
struct CCharacterSpawnParams;
class MsbPointEntry;
struct CCharacterFileIds;
struct CCharacterPlacement;
struct CSceneFileBatch;
class CChrActionResource;
class CChrAnimBinder;
class CChrModelBinder;

enum ESceneMode : uint8_t {
    kSceneModeArea = 0,
    kSceneModeQuestField = 1,
    kSceneModePigRace = 2,
};

// Installs (or, with false, drops) the AI's view of the characters; the
// manager's Create and Destroy call it.
void InstallAiCharacterAccess(bool on);
// The quest gauge's view of the characters.
void InstallQuestGaugeCharacterAccess(bool on);
// The hit areas' and the collision world's view of the characters.
void InstallCombatCharacterAccess(bool on);

// Owns every character of the running scene: spawns them, updates them in
// three passes a frame (far ones less often), draws them and finds them.
// One at a time, reached through Get.
class CCharacterManager
{
public:
    static constexpr uint32_t kPartyCapacity = 24;
    static constexpr uint32_t kOtherCapacity = 64;
    static constexpr uint32_t kQuestUpdateCapacity = 88;
    static constexpr float kHalfRateDistance = 8.0f;
    static constexpr float kFarDistance = 15.0f;
    static constexpr float kNoUpdateDistance = 20.0f;
    static constexpr float kFadeNearDistance = 1.2f;
    static constexpr float kFadeFarDistance = 1.8f;
    // The model node the fade distance is measured at.
    static constexpr int32_t kFadeNode = 50;

    // Makes a mode's characters: PrepareSpawn with its capacity, then the
    // factories through AddCharacter.
    using ModeSpawn = void (*)(CCharacterManager& manager, int32_t entryKey, int32_t startPlaceId);
    // The hook of the spawning code for a mode (null: the area mode runs
    // SpawnArea, the quest mode SpawnQuestField, the race mode makes no
    // characters; the race installs its spawn at start-up).
    static void SetModeSpawn(uint8_t mode, ModeSpawn spawn);
    static ModeSpawn GetModeSpawn(uint8_t mode);

    // The manager in the game-resource heap; the pointer is null when that
    // fails.
    static void Create();
    static void Destroy();
    static CCharacterManager* Get();

    CCharacterManager() = default;
    CCharacterManager(const CCharacterManager&) = delete;
    CCharacterManager& operator=(const CCharacterManager&) = delete;
    ~CCharacterManager();

    // Nothing for a null map. Characters of an earlier spawn are destroyed
    // first.
    void Spawn(const CMsbMap* area, int32_t areaId, uint8_t mode, int32_t entryKey, int32_t startPlaceId);
    // A fresh handle table of capacity (kind 2) and empty lists; earlier
    // characters are destroyed.
    bool PrepareSpawn(uint32_t capacity, CHeap* heap);
    // Registers a created character: its handle, and the party list when its
    // status has flag 0x4, else the other list (full lists drop it there).
    // kNoHandle when the table is full.
    EntityHandle AddCharacter(CActor* actor);
    // Puts a character into the party list (a factory's choice).
    bool AddToParty(CActor* actor) { return m_party.PushBack(actor); }
    bool AddToOthers(CActor* actor) { return m_others.PushBack(actor); }
    // The factories' common frame for a character made outside them (the
    // race's racers): actor, new on the game-resource heap, gets a handle
    // and is created; on failure it is deleted and null answered, with
    // nothing registered. It goes in no list.
    CActor* RegisterAndCreate(CActor* actor, const char* name, const struct CCharacterSpawnParams& params);

    // Factories: each makes one character on the game-resource heap and
    // registers it, or answers null (false) with nothing registered.
    // Placements are copied; the caller's may go after the call.
    CActor* CreateResident(int32_t modelNumber, const CCharacterPlacement* part, const CMsbMap* map,
                           int32_t characterId, int32_t emotionId);
    CActor* CreatePeerPlayer(int32_t nameNumber, const CCharacterPlacement* part, const CMsbMap* map, int32_t emotionId,
                             const CNetMember* member);
    CActor* CreateEnemy(int32_t pointId, int32_t enemyRowId, const CCharacterPlacement* part, int32_t startStateIndex,
                        int32_t delayedSpawnMode, float heightOffset, float delayedSpawnTime);
    CActor* CreateEnemyCopy(int32_t pointId, int32_t enemyRowId, const CCharacterPlacement* part, float heightOffset);
    // A type-2 or type-4 map part by the scene mode; in the area mode the
    // local player of a type-4 part, put at the start place when the map
    // has it.
    bool CreateFromMapPart(const MsbPartEntry& part, const CMsbMap* map, bool useEntryPoint, int32_t entryKey,
                           int32_t startPlaceId, int32_t emotionId);

    // Scene files: each acquire answers the resource with one reference for
    // the caller, or null.
    CChrModelBinder* AcquireModelBinder(int32_t modelNumber) const;
    CChrModelBinder* AcquireModelBinderForPart(const char* modelName) const;
    CChrAnimBinder* AcquireAnimBinder(int32_t modelNumber) const;
    CChrAnimBinder* AcquireAnimBinderForPart(const char* modelName) const;
    CChrActionResource* AcquireActionFile(int32_t actionId) const;
    // The player's model and animation binders into the batch; true when the
    // model binder came.
    bool PreloadPlayerFiles(CSceneFileBatch& batch) const;
    // Appends each file id of the characters' rows to its list (no
    // duplicates).
    void CollectCharacterFileIds(const CFixedVector<int32_t>& characterIds, CCharacterFileIds& ids) const;
    // Character 0 and the action files 0 and 9000 besides the ids' own;
    // true when any binder or action file came.
    bool PreloadCharacterFiles(CSceneFileBatch& batch, CFixedVector<int32_t>& characterIds) const;
    // Sorted, paired and acquired in ascending order.
    bool LoadCollectedFiles(CSceneFileBatch& batch, CCharacterFileIds& ids) const;
    // Weapon and tool models loaded for the scene's characters, attached and
    // released again (the attachments keep theirs).
    void EquipCharacters(CHeap* heap);

    // The area mode's spawn.
    void SpawnArea(int32_t entryKey, int32_t startPlaceId);
    // The quest field: with arrangement rows, the party cats at their
    // points and the enemies whose points lie in the first party point's
    // stretch; without, the map's enemy parts and party starts.
    void SpawnQuestField(int32_t entryKey, int32_t startPlaceId);
    // The same for a shared game: cats of other members become copies bound
    // to them, and a guest's enemies copies bound to the host.
    void SpawnMultiplayerQuestField(int32_t entryKey, int32_t startPlaceId);
    // The enemies of the stretch [low, high] (both ends in), with their AI
    // agents on the host.
    void SpawnSectionEnemies(float low, float high);
    // The host's move to the next stretch: the route cursor on, then, at
    // the point's part, the last stretch's enemies replaced by the next
    // one's, the party at its left edge facing in and the camera there.
    // Nothing on a guest, outside the field modes or without a stage.
    void EnterQuestSection(int32_t pointId);
    // A guest's move to the stretch at the host's x; what stopping the
    // ramble camera answers.
    int32_t EnterQuestSectionAt(float x);
    // The party cat of a slot at a part; null without its cat or row.
    CActor* CreatePartyMember(int32_t slot, const MsbPartEntry& part, float heightOffset);
    CActor* CreateRemotePartyMember(int32_t slot, const MsbPartEntry& part, float heightOffset);
    // The party's and the arranged enemies' files into the batch.
    bool PreloadQuestFiles(CSceneFileBatch& batch) const;
    // Pins the arranged enemies' files for the quest; the destructor
    // unpins them.
    void RegisterArrangeKinds();
    void UnregisterArrangeKinds();
    bool AreArrangeKindsRegistered() const { return m_arrangeKindsRegistered != 0; }
    // The map's floor code (its first type-6 event) to every hit body.
    void ApplyMapFloorCode();
    // The first type-9 part of a point id, within [*low, *high] when given.
    MsbPartEntry FindPointPart(int32_t pointId, const float* low = nullptr, const float* high = nullptr) const;
    // How many section changes went past their point lookup.
    int32_t GetSectionChangeCount() const { return m_sectionChanges; }
    // Puts the cat's character back at its post; outAreaId gets the post's
    // area id when known, else -1. False only without a spawned map, or
    // without an activity list for a post that is a part.
    bool PlaceCatAtPost(int32_t catId, int32_t* outAreaId);
    const CMsbMap* GetMap() const { return m_area; }

    void Update(float dt);
    void Draw();
    void StopCharacterSounds();
    void StopOtherCharacterSounds();
    // Removes one character from both lists and the table, and destroys it.
    void RemoveCharacter(CActor* actor);
    void RemoveAllButLocalPlayer();
    void RemoveOtherCharacters();

    int32_t FindHandleByCharacterId(int32_t id) const;
    CActor* FindEnemyByKey(int32_t key) const;
    CActor* FindCompanionBySlot(int32_t slot) const;
    int32_t GetMaxPlayers() const { return 4; }
    CActor* GetLocalPlayer() const;
    CActor* GetPlayerByNumber(int32_t n) const;
    int32_t GetAreaId() const { return m_area != nullptr ? m_areaId : 0; }
    CActor* Resolve(EntityHandle handle) const { return m_handles.LookupAs<CActor>(handle); }
    CActor* GetSlot(uint32_t index) const;
    uint32_t GetSlotCount() const { return m_handles.GetCount(); }
    EntityHandle GetSlotHandle(uint32_t index) const { return m_handles.GetSlotHandle(index); }

    uint8_t GetMode() const { return m_mode; }
    bool IsQuestMode() const { return m_mode == kSceneModeQuestField; }
    bool IsFieldMode() const { return m_mode == kSceneModeQuestField || m_mode == kSceneModePigRace; }
    void SetLocalPlayerHandle(EntityHandle handle) { m_localPlayerHandle = handle; }
    EntityHandle GetLocalPlayerHandle() const { return m_localPlayerHandle; }
    uint8_t GetFrameCounter() const { return m_frameCounter; }
    void SetFirstFrameFlags() { m_snapThisFrame = m_forceUpdateThisFrame = 1; }
    void SetForceUpdateThisFrame(bool on) { m_forceUpdateThisFrame = on ? 1 : 0; }
    bool IsSnapThisFrame() const { return m_snapThisFrame != 0; }
    // Set once when a quest ends with its gauge up and kept until the manager
    // goes: from then on the characters off the friendly side play no motion
    // sounds.
    void SetQuestOver() { m_questOver = 1; }
    bool IsQuestOver() const { return m_questOver != 0; }
    void SetAreaHeading(float heading)
    {
        m_areaHeading = heading;
        m_areaHeadingValid = 1;
    }
    bool HasAreaHeading() const { return m_areaHeadingValid != 0; }
    float GetAreaHeading() const { return m_areaHeading; }
    const CInlineFixedVector<CActor*, kPartyCapacity>& GetParty() const { return m_party; }
    const CInlineFixedVector<CActor*, kOtherCapacity>& GetOthers() const { return m_others; }
    // Spawn-effect attempts of the last spawn.
    int32_t GetSpawnEffectPasses() const { return m_spawnEffectPasses; }

private:
    // The common frame of the factories: register, create, undo on failure.
    template <typename Kind>
    CActor* Make(const char* name, const struct CCharacterSpawnParams& params);
    void AddByPartyFlag(CActor* actor);
    void SpawnPlacementEntry(const struct CResidentEntry& entry, int32_t entryKey);
    void SpawnTravelEntry(const struct CResidentEntry& entry, int32_t entryKey);
    bool PassesGate(const CActor* actor) const;
    void DistancePass();
    void AreaUpdate(float dt);
    void QuestFieldUpdate(float dt);
    void RaceUpdate(float dt);
    void SpawnEffectPass();
    void DestroyAll();
    void FollowLocalPlayer();
    template <typename Kind>
    CActor* MakePartyMember(int32_t slot, const MsbPartEntry& part, float heightOffset);
    CActor* SpawnArrangedEnemy(const CArrangeRow& row, const MsbPartEntry& part, bool host);
    void SpawnQuestFieldAs(bool multiplayer);
    void PinArrangeKinds(bool pin);
    void MovePartyToSection(float x);
    void WarpCameraToSection(CStage& stage, float x, bool sectionReady);

    CHandleTable m_handles;
    CInlineFixedVector<CActor*, kPartyCapacity> m_party;
    CInlineFixedVector<CActor*, kOtherCapacity> m_others;
    const CMsbMap* m_area = nullptr;
    int32_t m_areaId = 0;
    uint8_t m_mode = kSceneModeArea;
    EntityHandle m_localPlayerHandle = kNoHandle;
    uint8_t m_frameCounter = 0;
    uint8_t m_arrangeKindsRegistered = 0;
    uint8_t m_questOver = 0;
    uint8_t m_snapThisFrame = 0;
    uint8_t m_forceUpdateThisFrame = 0;
    uint8_t m_areaHeadingValid = 0;
    float m_areaHeading = 0.0f;
    int32_t m_spawnEffectPasses = 0;
    int32_t m_sectionChanges = 0;
    CCharacterFilePins m_arrangePins;
};
