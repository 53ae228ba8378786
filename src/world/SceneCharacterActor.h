#pragma once

#include "foundation/text/String.h"
#include "world/SceneActor.h"

class CCharacterModel;
class CEventFxSlots;
class CFlverModelResource;
class CMotionController;
class CMotionTrack;

// A character of the scene (resource kind 1): its model, from the model
// cache of the scene or built from the model binder its name or cast names,
// posed by the motion actor it hangs under and drawn while its tracks play
// (once more after the last ends). Sound and effect actors under it play
// in its event slots.
class CSceneCharacterActor : public CSceneActor
{
public:
    static constexpr int32_t kMarkEffect = 54;
    static constexpr int32_t kMarkDummy = 30;
    static constexpr int32_t kMarkSlot = 3;

    using CSceneActor::CSceneActor;
    // Deletes the event slots and the bone map; hands the model back to the
    // model cache (deleting it when the cache refuses) and releases the
    // model resource.
    ~CSceneCharacterActor() override;

    void OnInit() override;
    void OnTrackBegin(MqbTrack track, const MqbSample& sample) override;
    void OnTrackEnd(MqbTrack track) override;
    void OnTrackUpdate(MqbTrack track, const MqbSample& sample, float dt, float time) override;
    void Draw() override;
    const Matrix44* GetMatrix() const override;

    CCharacterModel* GetModel() const { return m_model; }
    CEventFxSlots* GetFxSlots() const { return m_fxSlots; }
    int32_t GetCharacterId() const { return m_characterId; }
    int32_t GetPlayerSlot() const { return m_playerSlot; }
    int32_t GetObjectRowId() const { return m_objectRowId; }
    int32_t GetMotionNumber() const { return m_motionNumber; }
    int32_t GetModelNumber() const { return m_modelNumber; }
    const char* GetBinderName() const { return m_binderName.Data(); }
    // The motion track that drives model bone i; -1 unmapped or outside.
    int32_t GetMappedTrack(int32_t bone) const;
    bool IsDrawnNext() const { return m_updated != 0; }

protected:
    int32_t OwnAbsence() const override { return m_model == nullptr ? 1 : -1; }

private:
    CCharacterModel* BuildModel(bool jobTool, int32_t variant);
    void BindSkeleton();
    void MapBoneTree(const CMotionTrack* track);
    int32_t TrackIndex(const CMotionTrack* track) const;

    CCharacterModel* m_model = nullptr;
    CFlverModelResource* m_modelResource = nullptr;
    CEventFxSlots* m_fxSlots = nullptr;
    CMotionController* m_parentController = nullptr;
    int32_t* m_boneMap = nullptr;
    int32_t m_boneCount = 0;
    int32_t m_motionNumber = -1;
    uint8_t m_updated = 0;
    uint8_t m_ended = 0;
    int8_t m_playerSlot = -1;
    CString32 m_binderName;
    int32_t m_characterId = -1;
    int32_t m_modelNumber = -1;
    int32_t m_objectRowId = -1;
    int32_t m_objectModelNumber = -1;
    int32_t m_fxEffectSlot = -1;
};
