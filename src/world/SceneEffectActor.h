#pragma once

#include "sfx/SfxHandle.h"
#include "world/SceneActor.h"

class CEventFxSlots;

// An effect of the scene (resource kind 6). Under a character it plays in
// the character's event slots (not while the character is absent); else it
// is spawned at its attach place and, unless one-shot, kept there while its
// track plays. The track's data block: int32 effect id, int32 attach id (a
// model dummy of the character, -1 none), byte one-shot.
class CSceneEffectActor : public CSceneActor
{
public:
    using CSceneActor::CSceneActor;
    // Stops its own effect.
    ~CSceneEffectActor() override;

    void OnInit() override;
    void OnTrackBegin(MqbTrack track, const MqbSample& sample) override;
    void OnTrackEnd(MqbTrack track) override;
    void OnTrackUpdate(MqbTrack track, const MqbSample& sample, float dt, float time) override;

    SfxHandle GetEffectHandle() const { return m_effect; }
    CEventFxSlots* GetParentSlots() const { return m_parentSlots; }

private:
    // The dummy of a character parent with a model, else the parent's
    // matrix, else the sample's place.
    Matrix44 AttachMatrix(int32_t attachId, const MqbSample& sample) const;
    void StopOwn();

    SfxHandle m_effect = kSfxHandleEmpty;
    int32_t m_slotValue = 0;
    CEventFxSlots* m_parentSlots = nullptr;
    uint8_t m_absent = 0;
};
