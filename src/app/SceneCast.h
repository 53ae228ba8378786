#pragma once

#include "foundation/memory/FixedVector.h"

#include <cstdint>

class CChrActionResource;
class CChrAnimBinder;
class CChrModelBinder;
class CFlverModelResource;
class CObjModelResource;

// The resources one kind of field scene needs, loaded by the in-game scene
// before it creates the scene and released after the scene has ended: the
// player's model and animation binders, the character action files, the
// message and talk files, the effect set and the sound-effect bank, and in
// multiplayer play the models of the visiting cats. Keeping one cast resident
// at a time is what fits a village, a quest field or a pig race into memory.
//
// Each pointer holds one reference of its resource manager; a list is
// emptied after its references are given back. A resource acquired when its
// list is full is released at once. Nothing here reports an error: a
// resource that cannot be had is skipped. Game thread only.
//
// The village cast also holds the flat shadow's object model "m2000"
// ("game:\model\obj\m2000.bnd"), acquired right after the player model binder
// and released with the player binders, so that every character's shadow
// finds it in the object-model cache.
class CSceneCast
{
public:
    static constexpr uint32_t kModelBinderCapacity = 32;
    static constexpr uint32_t kAnimBinderCapacity = 32;
    static constexpr uint32_t kPartModelCapacity = 64;
    static constexpr uint32_t kActionCapacity = 32;

    CSceneCast() = default;
    CSceneCast(const CSceneCast&) = delete;
    CSceneCast& operator=(const CSceneCast&) = delete;
    // Gives back whatever is still held (the lists only; the scene releases
    // its casts itself).
    ~CSceneCast() { ReleaseResources(); }

    // Before a map area scene: unpacking heaps, effect bank and set, player
    // binders "c0000" (and the shadow model), action files 0, 1001, 2030 and
    // 9000, the visiting cats in multiplayer play, the village message files,
    // the talk manager with its windows and the village talk set.
    void LoadVillageCast();
    void ReleaseVillageCast();
    // Message slots 116..123 and talk files 100..550; 900 and 950 stay.
    void ReleaseVillageTalkSet();

    // Before a quest field scene: player binders "c0001" (index 1 animation),
    // the JobParam rows' action files, the quest effect bank and set, two
    // message files.
    void LoadQuestCast();
    void ReleaseQuestCast();

    // Before a pig race: its effect bank and the effect scene pool.
    void LoadRaceSounds();
    void ReleaseRaceSounds();

    // The models, actions, animations and head and body parts of the cats
    // (ids of -1 and cats without a Character row skipped; each resource
    // once) into the cast's lists. True when any model binder, action file or
    // animation binder was loaded.
    bool LoadNetworkCast(const int32_t* catIds, uint32_t count);

    CChrModelBinder* GetPlayerModelBinder() const { return m_playerModel; }
    CChrAnimBinder* GetPlayerAnimBinder() const { return m_playerAnim; }
    CObjModelResource* GetShadowModel() const { return m_shadowModel; }
    const CFixedVector<CChrModelBinder*>& GetModelBinders() const { return m_modelBinders; }
    const CFixedVector<CChrAnimBinder*>& GetAnimBinders() const { return m_animBinders; }
    const CFixedVector<CFlverModelResource*>& GetPartModels() const { return m_partModels; }
    const CFixedVector<CChrActionResource*>& GetActions() const { return m_actions; }

private:
    void AcquirePlayerModel();
    void AcquirePlayerAnim(int32_t index);
    void AcquireAction(int32_t actionId);
    void ReleasePlayerModel();
    void ReleasePlayerAnim();
    void ReleaseModelBinders();
    void ReleaseAnimBinders();
    void ReleasePartModels();
    void ReleaseActions();
    void ReleaseResources();

    CInlineFixedVector<CChrModelBinder*, kModelBinderCapacity> m_modelBinders;
    CInlineFixedVector<CChrAnimBinder*, kAnimBinderCapacity> m_animBinders;
    CInlineFixedVector<CFlverModelResource*, kPartModelCapacity> m_partModels;
    CChrModelBinder* m_playerModel = nullptr;
    CChrAnimBinder* m_playerAnim = nullptr;
    CInlineFixedVector<CChrActionResource*, kActionCapacity> m_actions;
    CObjModelResource* m_shadowModel = nullptr;
    bool m_madeAnimationHeap = false;
    bool m_madeConversationHeap = false;
};
